#pragma once
#include "state/party_ledger.h"
#include "state/reports/report_books.h"

// The firm's current balances as the reports show them, whatever the period: from the books
// and what the payments allocated to each document.
namespace ReportBalances {
AllocationIndex allocationsOf(const ReportBooks& books);
double cashInHand(const ReportBooks& books, const AllocationIndex& allocations);
// Over the accounts as listed.
double totalBankBalance(const ReportBooks& books, const AllocationIndex& allocations);
}  // namespace ReportBalances
