/*
 * Works out one month's proposed principal and interest for a loan.
 */
#include "state/loan_emi.h"

#include <cmath>

namespace {
double wholeOrZero(double value) { return std::isfinite(value) ? std::round(value) : 0.0; }
}  // namespace

EmiProposal LoanEmi::propose(const LoanAccount& loan) {
    EmiProposal proposal;
    if (loan.tenureMonths > 0) proposal.principal = wholeOrZero(loan.principalAmount / double(loan.tenureMonths));
    // Dividing by 1200 turns a yearly percentage into a monthly fraction: 12% on 50000 owed gives
    // 500.
    proposal.interest = wholeOrZero(loan.currentOutstanding() * (loan.interestRateAnnual / 1200.0));
    return proposal;
}
