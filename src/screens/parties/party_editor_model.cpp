/*
 * Holds the editor's values as the text the user typed and turns them into a party record only
 * when building it. The constructor fills the values from an existing party or from defaults, the
 * dialog changes them, and the save builds the record and passes it to the backend. Numbers that
 * cannot be read do not block a save: the build uses fallbacks, and the number check supplies the
 * matching message. Two flags keep a finished or running save from being repeated.
 */
#include "screens/parties/party_editor_model.h"

#include <cmath>
#include <limits>

#include "utils/app_formatters.h"
#include "utils/clock.h"
#include "utils/id_source.h"
#include "utils/number_text.h"

namespace {

// Matches the stored value exactly, case included, and not the label. Returns -1 when it is not
// listed, which the callers turn into a default entry.
int indexOf(const std::vector<PartyEditorModel::Choice>& list, const QString& value) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].value == value) return int(i);
    return -1;
}

// A whole number of days, or nothing when the text is no finite whole number in range.
std::optional<qint64> wholeNumber(const QString& text) {
    const auto value = NumberText::read(text);
    // "7.5" fails here because its truncated value is 7; NaN fails too, as it never equals itself.
    if (!value || *value != std::trunc(*value)) return std::nullopt;
    // Must come before the cast, since converting a double outside the integer's range is
    // undefined. It also turns away infinity, which passes the check above. Negative whole numbers
    // are accepted.
    if (std::abs(*value) > double(std::numeric_limits<qint32>::max())) return std::nullopt;
    return qint64(*value);
}

}  // namespace

const std::vector<PartyEditorModel::Choice>& PartyEditorModel::partyTypes() {
    static const std::vector<Choice> types = {{QStringLiteral("Customer"), QStringLiteral("customer")},
                                              {QStringLiteral("Supplier"), QStringLiteral("supplier")},
                                              {QStringLiteral("Customer & Supplier"), QStringLiteral("both")}};
    return types;
}

const QStringList& PartyEditorModel::priceGroups() {
    static const QStringList groups = {QStringLiteral("Retail"), QStringLiteral("Wholesale"), QStringLiteral("VIP"),
                                       QStringLiteral("Distributor"), QStringLiteral("Vendor")};
    return groups;
}

const std::vector<PartyEditorModel::Choice>& PartyEditorModel::states() {
    // Built once, on the first call. The state's name is the value because a party stores the
    // name; build() derives the code from it.
    static const std::vector<Choice> states = [] {
        std::vector<Choice> out;
        const auto& table = AppFormatters::gstStateCodes();
        for (auto it = table.begin(); it != table.end(); ++it)
            out.push_back({it->first + QStringLiteral(" - ") + it->second, it->second});
        return out;
    }();
    return states;
}

// Keeps a reference to the backend, which must outlive the model, but its own copy of the party.
// The firm id is read once, so the record belongs to the firm that was active when the editor
// opened.
PartyEditorModel::PartyEditorModel(PartiesBackend& backend, std::optional<Party> existing)
    : backend_(backend), existing_(std::move(existing)) {
    const FirmProfile firm = backend_.activeFirm();
    firmId_ = firm.id;
    if (existing_) {
        const Party& p = *existing_;
        name = p.name;
        phone = p.phone;
        email = p.email;
        gstin = p.gstin;
        billingAddress = p.billingAddress;
        // Shown exactly, so that saving without retyping keeps the amount as it was.
        openingBalance = NumberText::exact(p.openingBalance, 0);
        creditLimit = NumberText::exact(p.creditLimit, 0);
        creditDays = QString::number(p.creditDays);
        type = p.type;
        group = p.group;
        state = p.state;
    } else {
        openingBalance = QStringLiteral("0");
        creditLimit = QStringLiteral("25000");
        creditDays = QStringLiteral("15");
        type = QStringLiteral("customer");
        group = QStringLiteral("Retail");
        state = firm.state;
    }
}

QString PartyEditorModel::title() const {
    return existing_ ? QStringLiteral("Edit ") + existing_->name : QStringLiteral("Add New Party");
}

// An unlisted type gives -1, which becomes 0, the first entry, Customer.
int PartyEditorModel::typeIndex() const { return std::max(0, indexOf(partyTypes(), type)); }

int PartyEditorModel::groupIndex() const { return std::max(0, int(priceGroups().indexOf(group))); }

int PartyEditorModel::stateIndex() const {
    const int i = indexOf(states(), state);
    // Falls back twice: first to the default state, then to the first entry should the table lack
    // that one too.
    return i >= 0 ? i : std::max(0, indexOf(states(), defaultState));
}

bool PartyEditorModel::setGstin(const QString& text) {
    gstin = text;
    // The lookup uses a trimmed, upper-case copy while `gstin` keeps the text as typed; build()
    // applies the same clean-up to the stored value.
    const auto named = AppFormatters::stateFromGstin(text.trimmed().toUpper());
    if (!named) return false;
    state = *named;
    return true;
}

std::optional<QString> PartyEditorModel::numberProblem(const QString& text, bool whole) {
    // A blank field counts as not filled in, so it gets no message.
    if (text.trimmed().isEmpty()) return std::nullopt;
    if (whole ? wholeNumber(text).has_value() : NumberText::read(text).has_value()) return std::nullopt;
    // The 15 and 0 named in these messages must match the fallbacks in build().
    return whole ? QStringLiteral("Enter a whole number of days; this counts as 15.")
                 : QStringLiteral("Enter an amount; this counts as 0.");
}

std::optional<Party> PartyEditorModel::build() const {
    if (name.trimmed().isEmpty()) return std::nullopt;
    // Starting from the existing record carries over the values the editor has no field for.
    Party p = existing_ ? *existing_ : Party{};
    // An edited party keeps its id. A new one gets its id during the build, so save() builds once
    // and reports the id of that same record.
    p.id = existing_ ? existing_->id : IdSource::millis(QStringLiteral("p_"));
    p.firmId = firmId_;
    p.name = name.trimmed();
    p.phone = phone.trimmed();
    p.email = email.trimmed();
    p.gstin = gstin.trimmed().toUpper();
    p.billingAddress = billingAddress.trimmed();
    p.shippingAddress = p.billingAddress;
    p.state = state;
    p.stateCode = AppFormatters::stateCodeForName(state);
    p.type = type;
    p.group = group;
    p.openingBalance = NumberText::readOr(openingBalance, 0);
    p.creditLimit = NumberText::readOr(creditLimit, 0);
    p.creditDays = wholeNumber(creditDays).value_or(15);
    if (!existing_) {
        p.loyaltyPoints = 0;
        p.pan.clear();
        p.notes.clear();
        p.customFields = {};
        p.createdAt = AppClock::now();
    }
    return p;
}

PartyEditorModel::SaveResult PartyEditorModel::save() {
    if (saving_ || done_) return SaveResult::Busy;
    // Building before `saving_` is set lets a blank name return with the model still ready for
    // another try.
    const auto party = build();
    if (!party) return SaveResult::NothingToSave;
    saving_ = true;
    saveError_ = backend_.saveParty(*party);
    saving_ = false;
    // Set even when the backend reports an error: the result is then SavedNotWritten, the error
    // stays in `saveError_`, and a further call returns Busy.
    done_ = true;
    savedId_ = party->id;
    return saveError_ ? SaveResult::SavedNotWritten : SaveResult::Saved;
}
