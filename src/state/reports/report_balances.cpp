#include "state/reports/report_balances.h"

#include "state/cash_and_bank.h"

namespace ReportBalances {
AllocationIndex allocationsOf(const ReportBooks& books) { return AllocationIndex(books.payments.rows()); }

double cashInHand(const ReportBooks& books, const AllocationIndex& allocations) {
    return CashAndBank::cashInHand(books.moneyRecords(), allocations);
}

double totalBankBalance(const ReportBooks& books, const AllocationIndex& allocations) {
    // Accounts as listed, so that a balance booked to an account no longer listed does not count.
    const auto balances = CashAndBank::bankBalances(books.moneyRecords(), allocations);
    double total = 0;
    for (const auto& account : books.bankAccounts) total += balances.value(account->id, 0.0);
    return total;
}
}  // namespace ReportBalances
