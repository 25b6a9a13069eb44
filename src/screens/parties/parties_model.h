#pragma once
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "state/party_ledger.h"
#include "state/permissions.h"
#include "state/record_table.h"
#include "state/records.h"

// What the parties module shows and decides, without a widget: the filter segments, the balance
// sides, the reminder text, the credit use and the texts of a ledger row.

enum class PartySegment { All, Customers, Suppliers, ToReceive, ToPay };
inline constexpr std::array<PartySegment, 5> allPartySegments{PartySegment::All, PartySegment::Customers,
                                                              PartySegment::Suppliers, PartySegment::ToReceive,
                                                              PartySegment::ToPay};

// Which way a balance points; within a paisa either side of zero it is settled.
enum class BalanceSide { ToReceive, ToPay, Settled };

// What a user may do from the module; each is offered only when its key allows it.
enum class PartyAction { AddParty, EditParty, NewSale, NewPurchase, PaymentIn, PayOut, Reminder, Statement };

namespace PartyRules {
// The key that guards the action; none for the reminder and the statement, which change nothing.
std::optional<PermissionKey> keyFor(PartyAction action);
QString segmentLabel(PartySegment segment);  // "All" ... "To Pay"
BalanceSide sideOf(double balance);
QString sideLabel(BalanceSide side);          // "To Receive", "To Pay", "Settled"
QString sideCaption(BalanceSide side);        // "TO RECEIVE", "TO PAY", "SETTLED"
// The amount colour of a side; none for settled, which takes the muted or the text colour.
std::optional<QColor> sideColor(BalanceSide side);

// Whether a party with this balance passes the segment and the search. The query is matched,
// untrimmed and case-blind, against the name, phone, group and state.
bool passes(const Party& party, double balance, PartySegment segment, const QString& query);
// The party the detail shows: the chosen one when it is listed, else the first listed, else none.
RecordPtr<Party> shownParty(const std::vector<RecordPtr<Party>>& listed, const QString& chosenId);

// The reminder template filled for a party: "{party}", "{amount}", "{firm}", "{upi}" replaced in
// that order, the amount as the balance's magnitude and the link for it (the stored UPI id when
// the firm has no link).
QString reminderText(const QString& templ, const Party& party, double balance, const FirmProfile& firm);
QString reminderCopied(const QString& partyName);

// A party of type "supplier" alone; everyone else is dealt with as a customer.
bool supplierOnly(const Party& party);
// The share of the credit limit in use, within 0 and 1; 0 without a limit or when nothing is owed.
double creditUse(double creditLimit, double balance);
QString creditLine(const Party& party);  // "Credit Limit: ₹10,000.00 (15 days)"
QString creditUsedText(double use);      // "85% used"
bool creditUseHigh(double use);          // above 85 %

QString badgeLetter(const QString& name);  // first character upper-cased, "P" for no name
QString rowSubtitle(const Party& party);   // group • state • phone
QString contactLine(const Party& party);   // phone • billing address
// "GSTIN: … • State: … (code)", or empty without a GSTIN.
QString gstinLine(const Party& party);
QString loyaltyLabel(qint64 points);       // "120 Loyalty Pts"
}  // namespace PartyRules

// The texts of one ledger row as the detail shows it.
struct LedgerRowText {
    QString heading;  // title • ref
    QString detail;   // date • subtitle
    QString debit;    // "+₹1,000.00 Dr", empty when no debit
    QString credit;   // "-₹200.00 Cr", empty when no credit
    QString balance;  // "Bal: ₹800.00 Dr"
};

namespace PartyLedgerText {
LedgerRowText rowText(const LedgerEntry& entry);
QString heading(std::size_t rows);  // "Party Transaction Ledger (3)"
inline const QString subtitle = QStringLiteral("Chronological Dr/Cr entries with running balance");
inline const QString empty = QStringLiteral("No ledger transactions yet.");
}  // namespace PartyLedgerText
