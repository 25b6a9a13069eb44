#pragma once
// A firm's money on a memory store for the cash and bank tests: cash, two bank accounts, parties,
// a loan and a few payments, added through the store's own operations.
#include "models/party.h"
#include "models/staff_member.h"
#include "screens/screen_test_store.h"
#include "state/app_store.h"

namespace cash_bank_fixture {
inline Party party(const char* id, const char* name) {
    Party p;
    p.id = id;
    p.name = name;
    p.type = "customer";
    return p;
}

inline BankAccount bank(const char* id, const char* name, double opening) {
    BankAccount a;
    a.id = id;
    a.accountName = name;
    a.bankName = "HDFC Bank";
    a.accountNumber = "50100234567";
    a.ifscCode = "HDFC0001234";
    a.upiId = "shop@hdfcbank";
    a.openingBalance = opening;
    return a;
}

inline LoanAccount loan(const char* id, double principal, double rate, qint64 months) {
    LoanAccount l;
    l.id = id;
    l.accountName = "Machinery Loan";
    l.lenderName = "SBI";
    l.principalAmount = principal;
    l.interestRateAnnual = rate;
    l.tenureMonths = months;
    return l;
}

// Cash in hand 5,000 and accounts at 12,000 and -2,000.
inline void seedMoney(AppStore& store) {
    store.addCashAdjustment("add", 5000 - store.cashInHand(), "Opening float");
    store.saveBankAccount(bank("bank_a", "Current A/C", 12000));
    store.saveBankAccount(bank("bank_b", "OD A/C", -2000));
}

inline void seedParties(AppStore& store) {
    store.saveParty(party("party_1", "Sharma Traders"));
    store.saveParty(party("party_2", "Gupta & Sons"));
}

// Makes a staff member without the banking key the active one.
inline void switchToBiller(AppStore& store) {
    StaffMember biller;
    biller.id = "staff_biller";
    biller.name = "Counter";
    biller.role = "POS Biller";
    biller.isActive = true;
    biller.permissions = QStringList{"pos_billing"};
    store.saveStaff(biller);
    store.switchStaff("staff_biller");
}
}  // namespace cash_bank_fixture
