/*
 * Turns party records, balances and ledger entries into the choices and wording of the parties
 * module, through free functions that keep no state. A balance's sign carries its meaning
 * throughout: above zero the party owes the firm, below zero the firm owes the party. A list is
 * narrowed by passes(), and shownParty() then picks from such a list the one party to detail. The
 * side functions build on sideOf(), whose tolerance passes() repeats for its own two balance
 * segments.
 */
#include "screens/parties/parties_model.h"

#include <algorithm>
#include <cmath>

#include "gst/gst_calculator.h"
#include "utils/app_formatters.h"
#include "utils/money.h"

namespace PartyRules {

std::optional<PermissionKey> keyFor(PartyAction action) {
    switch (action) {
        case PartyAction::AddParty:
        case PartyAction::EditParty: return PermissionKey::ManageParties;
        case PartyAction::NewSale: return PermissionKey::CreateSales;
        case PartyAction::NewPurchase: return PermissionKey::CreatePurchases;
        // Money in or out goes through the cash drawer or a bank account.
        case PartyAction::PaymentIn:
        case PartyAction::PayOut: return PermissionKey::ManageBanking;
        case PartyAction::Reminder:
        // Falls through to the empty result, which offers() takes as allowed without asking the
        // backend.
        case PartyAction::Statement: break;
    }
    return std::nullopt;
}

QString segmentLabel(PartySegment segment) {
    switch (segment) {
        case PartySegment::All: return QStringLiteral("All");
        case PartySegment::Customers: return QStringLiteral("Customers");
        case PartySegment::Suppliers: return QStringLiteral("Suppliers");
        case PartySegment::ToReceive: return QStringLiteral("To Receive");
        case PartySegment::ToPay: return QStringLiteral("To Pay");
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new segment lacks a label.
    return {};
}

BalanceSide sideOf(double balance) {
    // Both limits are strict, so 0.02 is to receive, while 0.01 and -0.005 count as settled. This
    // keeps rounding residue in a double from showing as a debt.
    if (balance > 0.01) return BalanceSide::ToReceive;
    if (balance < -0.01) return BalanceSide::ToPay;
    return BalanceSide::Settled;
}

QString sideLabel(BalanceSide side) {
    switch (side) {
        case BalanceSide::ToReceive: return QStringLiteral("To Receive");
        case BalanceSide::ToPay: return QStringLiteral("To Pay");
        case BalanceSide::Settled: break;
    }
    return QStringLiteral("Settled");
}

// Derived from the label, so a change of wording reaches both.
QString sideCaption(BalanceSide side) { return sideLabel(side).toUpper(); }

std::optional<QColor> sideColor(BalanceSide side) {
    switch (side) {
        case BalanceSide::ToReceive: return QColor::fromRgba(0xFF047857);
        case BalanceSide::ToPay: return QColor::fromRgba(0xFF0A847A);
        case BalanceSide::Settled: break;
    }
    return std::nullopt;
}

bool passes(const Party& party, double balance, PartySegment segment, const QString& query) {
    switch (segment) {
        case PartySegment::All: break;
        case PartySegment::Customers:
            if (!party.isCustomer()) return false;
            break;
        case PartySegment::Suppliers:
            if (!party.isSupplier()) return false;
            break;
        case PartySegment::ToReceive:
            // Keep these limits equal to those in sideOf(), or a party could be listed under To
            // Receive yet be labelled Settled.
            if (!(balance > 0.01)) return false;
            break;
        case PartySegment::ToPay:
            if (!(balance < -0.01)) return false;
            break;
    }
    // The segment has already been checked here, so an empty search lets through whatever it
    // admitted.
    if (query.isEmpty()) return true;
    // One matching field is enough, but the query has to lie within a single field; it is not
    // split into words.
    for (const QString* field : {&party.name, &party.phone, &party.group, &party.state})
        if (field->contains(query, Qt::CaseInsensitive)) return true;
    return false;
}

RecordPtr<Party> shownParty(const std::vector<RecordPtr<Party>>& listed, const QString& chosenId) {
    // Callers must be ready for null when nothing is listed.
    if (listed.empty()) return nullptr;
    if (!chosenId.isEmpty()) {
        const auto it = std::find_if(listed.begin(), listed.end(), [&](const auto& p) { return p->id == chosenId; });
        // A chosen party that is no longer in the list, for instance after the filter changed,
        // gives way to the first one.
        if (it != listed.end()) return *it;
    }
    return listed.front();
}

QString reminderText(const QString& templ, const Party& party, double balance, const FirmProfile& firm) {
    // The direction is dropped here: a balance of -250 gives 250 in both the text and the payment
    // link.
    const double amount = std::abs(balance);
    QString link = GstCalculator::buildUpiLink(firm, QStringLiteral("LEDGER"), amount);
    if (link.isEmpty()) link = firm.upiId;
    // Works on a copy of the template. Each replace covers the whole text, so a placeholder used
    // twice is filled twice, and one that is absent is simply skipped.
    QString text = templ;
    text.replace(QStringLiteral("{party}"), party.name);
    text.replace(QStringLiteral("{amount}"), AppFormatters::currency(amount));
    text.replace(QStringLiteral("{firm}"), firm.name);
    text.replace(QStringLiteral("{upi}"), link);
    return text;
}

QString reminderCopied(const QString& partyName) {
    return QStringLiteral("WhatsApp payment reminder copied for ") + partyName;
}

bool supplierOnly(const Party& party) { return party.isSupplier() && !party.isCustomer(); }

double creditUse(double creditLimit, double balance) {
    // Rules out division by zero and a balance in the party's favour; written as negations, the
    // tests also turn NaN into 0.
    if (!(creditLimit > 0) || !(balance > 0)) return 0;
    // With a limit of 10,000, a balance of 8,500 gives 0.85, and 12,000 gives 1 rather than 1.2.
    return std::clamp(balance / creditLimit, 0.0, 1.0);
}

QString creditLine(const Party& party) {
    return QStringLiteral("Credit Limit: ") + AppFormatters::currency(party.creditLimit) + QStringLiteral(" (") +
           QString::number(party.creditDays) + QStringLiteral(" days)");
}

// Takes the fraction from creditUse(), not a percentage.
QString creditUsedText(double use) { return Money::toFixedHalfAway(100 * use, 0) + QStringLiteral("% used"); }

// Strict, so exactly 0.85 is not yet high.
bool creditUseHigh(double use) { return use > 0.85; }

QString badgeLetter(const QString& name) { return name.isEmpty() ? QStringLiteral("P") : name.left(1).toUpper(); }

QString rowSubtitle(const Party& party) {
    const QString dot = QStringLiteral(" • ");
    return party.group + dot + party.state + dot + party.phone;
}

QString contactLine(const Party& party) { return party.phone + QStringLiteral(" • ") + party.billingAddress; }

QString gstinLine(const Party& party) {
    if (party.gstin.isEmpty()) return {};
    return QStringLiteral("GSTIN: ") + party.gstin + QStringLiteral(" • State: ") + party.state + QStringLiteral(" (") +
           party.stateCode + QStringLiteral(")");
}

QString loyaltyLabel(qint64 points) { return QString::number(points) + QStringLiteral(" Loyalty Pts"); }

}  // namespace PartyRules

namespace PartyLedgerText {

LedgerRowText rowText(const LedgerEntry& entry) {
    const QString dot = QStringLiteral(" • ");
    LedgerRowText t;
    t.heading = entry.title + dot + entry.ref;
    t.detail = AppFormatters::date(entry.date) + dot + entry.subtitle;
    // Debit and credit are tested separately, so an entry carrying both fills both texts and a
    // zero amount leaves its text empty.
    if (entry.debit > 0) t.debit = QStringLiteral("+") + AppFormatters::currency(entry.debit) + QStringLiteral(" Dr");
    if (entry.credit > 0) t.credit = QStringLiteral("-") + AppFormatters::currency(entry.credit) + QStringLiteral(" Cr");
    // The suffix takes the place of the sign: -200 reads as 200 Cr. Zero counts as Dr, and the
    // tolerance of sideOf() does not apply here.
    t.balance = QStringLiteral("Bal: ") + AppFormatters::currency(std::abs(entry.balance)) +
                (entry.balance >= 0 ? QStringLiteral(" Dr") : QStringLiteral(" Cr"));
    return t;
}

QString heading(std::size_t rows) {
    return QStringLiteral("Party Transaction Ledger (") + QString::number(rows) + QStringLiteral(")");
}

}  // namespace PartyLedgerText
