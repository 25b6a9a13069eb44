#pragma once

#include "services/pdf/pdf_layout.h"
#include "utils/app_formatters.h"

#include <QStringList>

#include <cmath>
#include <vector>

struct FirmProfile;
struct Party;

namespace pdf {

// Any table of finished cell texts as landscape A4 pages under the firm's name. The table
// continues over as many pages as it needs, its header printed once at its top; the pages
// carry no numbers. No chips are printed when `summaryCards` is empty.
QByteArray buildTableReport(const FirmProfile& firm, const QStringList& headers, const QString& title,
                            const std::vector<QStringList>& rows, const QString& subtitle,
                            const QStringList& summaryCards, const FontTheme& theme);

// The column headers, title, subtitle and chips of a party statement.
QStringList partyStatementHeaders();
QString partyStatementTitle();
QString partyStatementSubtitle(const Party& party);
QStringList partyStatementCards(const Party& party, double closingBalance);

// "₹200.00 Dr" for what the party owes (also for 0), "₹200.00 Cr" for what the firm owes.
inline QString statementBalance(double balance) {
    return AppFormatters::currency(std::fabs(balance)) + (balance >= 0 ? QStringLiteral(" Dr") : QStringLiteral(" Cr"));
}

inline QString statementAmount(double amount) {
    return amount > 0 ? AppFormatters::currency(amount) : QStringLiteral("-");
}

// Seven cells per ledger row, in the given order. Any row type with the ledger's date, ref,
// title, subtitle, debit, credit and running balance will do.
template <class Entry>
std::vector<QStringList> partyStatementRows(const std::vector<Entry>& entries) {
    std::vector<QStringList> rows;
    rows.reserve(entries.size());
    for (const Entry& e : entries)
        rows.push_back({AppFormatters::shortDate(e.date), e.ref, e.title, e.subtitle, statementAmount(e.debit),
                        statementAmount(e.credit), statementBalance(e.balance)});
    return rows;
}

template <class Entry>
QByteArray buildPartyStatement(const std::vector<Entry>& entries, const FirmProfile& firm, const Party& party,
                               double closingBalance, const FontTheme& theme) {
    return buildTableReport(firm, partyStatementHeaders(), partyStatementTitle(), partyStatementRows(entries),
                            partyStatementSubtitle(party), partyStatementCards(party, closingBalance), theme);
}

}  // namespace pdf
