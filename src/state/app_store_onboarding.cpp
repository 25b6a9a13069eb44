/*
 * Builds the clean starting state and turns the answers of the first-run form into records. The
 * clean state is one built-in firm, owner and godown with needsOnboarding set; completing the form
 * rewrites the firm and the first staff member, sets the opening cash and clears that flag.
 * Skipping only clears the flag. Both ways end in commit().
 */
#include "state/app_store.h"
#include "state/built_in_records.h"
#include "state/firm_slugs.h"
#include "utils/app_formatters.h"
#include "utils/clock.h"

namespace {
// A fixed id lets a later run find and replace the opening cash entry instead of adding a second
// one.
const QString kOpeningCashId = QStringLiteral("ca_opening");

QString orDefault(const QString& text, const QString& fallback) { return text.isEmpty() ? fallback : text; }
}  // namespace

DataSet AppStore::cleanDataSet() const {
    DataSet d;
    d.firms.append(std::make_shared<const FirmProfile>(BuiltInRecords::cleanFirm()));
    d.staff.append(std::make_shared<const StaffMember>(BuiltInRecords::owner()));
    d.godowns.append(std::make_shared<const Godown>(BuiltInRecords::godown()));
    d.needsOnboarding = true;
    // Everything is reset but the look the user chose.
    AppSettings settings;
    settings.activeFirmId = QStringLiteral("firm_1");
    settings.activeStaffId = QStringLiteral("staff_owner");
    settings.themeMode = data_.settings.themeMode;
    settings.lastSyncedAt = AppClock::now();
    d.settings = settings;
    return d;
}

void AppStore::completeOnboarding(const OnboardingDetails& details) {
    const QString firmName = orDefault(details.businessName.trimmed(), QStringLiteral("My Business"));
    const QString ownerName = orDefault(details.ownerName.trimmed(), QStringLiteral("Owner"));
    // Trimmed and upper-cased before the code is cut off: " 27abc " becomes "27ABC" and gives
    // "27". With fewer than two characters the picked state's name decides.
    const QString gstin = details.gstin.trimmed().toUpper();
    // The GSTIN's first two characters are its state code, whatever state was picked.
    const QString stateCode = gstin.size() >= 2 ? gstin.left(2) : AppFormatters::stateCodeForName(details.state);

    // Starts from a copy of the active firm, so fields the form does not ask for, such as the id
    // and number counters, keep their values.
    FirmProfile firm = *activeFirm();
    firm.name = firmName;
    firm.tagline = orDefault(details.tagline.trimmed(), QStringLiteral("GST Billing, Inventory & Accounting"));
    firm.phone = details.phone.trimmed();
    firm.email = details.email.trimmed();
    firm.address = details.address.trimmed();
    firm.state = details.state;
    firm.stateCode = stateCode;
    firm.gstin = gstin;
    firm.gstRegType = gstin.isEmpty() ? QStringLiteral("Unregistered") : QStringLiteral("Regular");
    firm.businessType = details.businessType;
    firm.upiId = details.upiId.trimmed();
    firm.upiPayeeName = firmName;
    firm.signatureText = QStringLiteral("For ") + firmName;
    // From the name, unless another firm's storefront already goes by that.
    firm.onlineStoreSlug = FirmSlugs::ownSlug(firm, data_.firms, *sync_);
    const QString onboardedFirmId = firm.id;
    // A stored firm is replaced where it stands; otherwise this firm becomes the whole list.
    if (data_.firms.indexOf(firm.id) >= 0) data_.firms.replaceOrAppend(firm);
    else data_.firms.assign({std::make_shared<const FirmProfile>(firm)});

    // The first staff member becomes the built-in owner but keeps its id and PIN. An empty staff
    // list stays empty.
    if (!data_.staff.empty()) {
        const StaffMember& first = *data_.staff[0];
        StaffMember owner = BuiltInRecords::owner();
        owner.id = first.id;
        owner.pin = first.pin;
        owner.name = ownerName;
        owner.phone = details.phone.trimmed();
        data_.staff.replaceAt(0, std::make_shared<const StaffMember>(owner));
    }

    // Removed before the amount is looked at: a run with 500 followed by one with 0 leaves no
    // opening entry.
    data_.cashAdjustments.removeIf([](const CashAdjustment& a) { return a.id == kOpeningCashId; });
    if (details.openingCash > 0) {  // NaN compares false and adds nothing
        CashAdjustment opening;
        opening.id = kOpeningCashId;
        opening.firmId = onboardedFirmId;
        opening.date = AppClock::now();
        opening.type = QStringLiteral("add");
        opening.amount = details.openingCash;
        opening.description = QStringLiteral("Opening Cash Balance");
        data_.cashAdjustments.append(std::make_shared<const CashAdjustment>(opening));
    }

    data_.needsOnboarding = false;
    commit();
}

void AppStore::skipOnboarding() {
    data_.needsOnboarding = false;
    commit();
}
