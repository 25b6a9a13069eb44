#include "state/reports/report_books.h"

#include "state/app_store.h"

ReportBooks ReportBooks::of(const AppStore& store) {
    ReportBooks books;
    books.firm = store.activeFirm();
    books.parties = store.parties();
    books.items = store.items();
    books.money = {store.documents(),       store.payments(), store.bankAccounts(), store.bankTransfers(),
                   store.cashAdjustments(), store.loans(),    store.cheques()};
    books.allocations = AllocationIndex(books.payments());
    return books;
}

ReportBooks::Documents ReportBooks::periodDocuments(const ReportPeriod& period) const {
    Documents out;
    out.reserve(documents().size());
    for (const auto& d : documents()) {
        if (d->status == QLatin1String("cancelled")) continue;
        if (period.from && d->date < *period.from) continue;
        out.push_back(d);
    }
    return out;
}

double ReportBooks::cashInHand() const { return CashAndBank::cashInHand(money, allocations); }

double ReportBooks::totalBankBalance() const {
    // Accounts as listed, so that a balance booked to an account no longer listed does not count.
    const auto balances = CashAndBank::bankBalances(money, allocations);
    double total = 0;
    for (const auto& account : money.bankAccounts) total += balances.value(account->id, 0.0);
    return total;
}
