#pragma once
#include "models/banking.h"

// What the EMI dialog offers to pay for one month of a loan.
struct EmiProposal {
    double principal = 0;  // whole rupees
    double interest = 0;   // whole rupees

    bool operator==(const EmiProposal&) const = default;
};

namespace LoanEmi {
// The principal spread evenly over the tenure and one month's interest on what is still owed,
// each rounded to whole rupees. A tenure of 0 or fewer months proposes no principal, and a part
// without a finite value proposes 0, so the dialog always shows a number.
EmiProposal propose(const LoanAccount& loan);
}  // namespace LoanEmi
