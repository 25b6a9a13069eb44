/*
 * Checks how a document's status word and its overdue flag turn into a pill's label, colour and
 * icon. The table runs against lookForDocStatus(), which answers without building a widget; a last
 * test then builds real pills to see that the factory uses the same mapping and that an icon takes
 * up width. Expected colours are kept as plain ARGB numbers, so they can be constants and compare
 * exactly, alpha included.
 */
#include "widgets/status_pill.h"

#include <gtest/gtest.h>

namespace {

// The leading 0xFF is the alpha byte; rgba() returns it too, so leaving it out would make each
// comparison fail.
constexpr QRgb green = 0xFF047857, amber = 0xFFB4690E, red = 0xFFBE123C, blue = 0xFF1D4FB8;

struct StatusCase {
    const char* name;
    const char* status;
    bool overdue;
    const char* label;
    QRgb color;
    AppIcon icon;
};
std::ostream& operator<<(std::ostream& os, const StatusCase& c) { return os << c.name; }

class ForDocStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ForDocStatus, GivesLabelColourAndIcon) {
    const auto& c = GetParam();
    const StatusPillLook look = StatusPill::lookForDocStatus(QString::fromUtf8(c.status), c.overdue);
    EXPECT_EQ(look.label, QString::fromUtf8(c.label));
    EXPECT_EQ(look.color.rgba(), c.color);
    EXPECT_EQ(look.icon, c.icon);
}

// The rows fix three rules. Overdue turns a word into a red "Overdue" unless it is a settled one
// such as paid or cancelled, and that exception is case-sensitive: "paid" stays green, "Paid" does
// not. Colour and icon ignore case, so "Paid" without the flag is green. The label changes only
// the first letter, as in "unPaid" to "UnPaid", and an empty word reads "Open".
INSTANTIATE_TEST_SUITE_P(
    Words, ForDocStatus,
    ::testing::Values(
        StatusCase{"EmptyWordIsBlueOpen", "", false, "Open", blue, AppIcon::None},
        StatusCase{"OpenIsBlueOpen", "open", false, "Open", blue, AppIcon::None},
        StatusCase{"UnknownWordIsBlueAndCapitalised", "draft", false, "Draft", blue, AppIcon::None},
        StatusCase{"UnpaidOverdueIsOverdue", "unpaid", true, "Overdue", red, AppIcon::Warning},
        StatusCase{"PartialOverdueIsOverdue", "partial", true, "Overdue", red, AppIcon::Warning},
        StatusCase{"OpenOverdueIsOverdue", "open", true, "Overdue", red, AppIcon::Warning},
        StatusCase{"PaidOverdueKeepsGreen", "paid", true, "Paid", green, AppIcon::CheckCircle},
        StatusCase{"CancelledOverdueKeepsRed", "cancelled", true, "Cancelled", red, AppIcon::ErrorCircle},
        StatusCase{"CapitalPaidOverdueIsOverdueBecauseCaseIsExact", "Paid", true, "Overdue", red, AppIcon::Warning},
        StatusCase{"CapitalPaidIsGreen", "Paid", false, "Paid", green, AppIcon::CheckCircle},
        StatusCase{"ClearedInCapitalsKeepsCapitals", "CLEARED", false, "CLEARED", green, AppIcon::CheckCircle},
        StatusCase{"ConvertedIsGreen", "converted", false, "Converted", green, AppIcon::CheckCircle},
        StatusCase{"AcceptedIsGreen", "accepted", false, "Accepted", green, AppIcon::CheckCircle},
        StatusCase{"PartialIsAmber", "partial", false, "Partial", amber, AppIcon::Clock},
        StatusCase{"DepositedIsAmber", "deposited", false, "Deposited", amber, AppIcon::Clock},
        StatusCase{"PendingIsAmber", "pending", false, "Pending", amber, AppIcon::Clock},
        StatusCase{"UnpaidIsRed", "unpaid", false, "Unpaid", red, AppIcon::ErrorCircle},
        StatusCase{"BouncedIsRed", "bounced", false, "Bounced", red, AppIcon::ErrorCircle},
        StatusCase{"RejectedIsRed", "rejected", false, "Rejected", red, AppIcon::ErrorCircle},
        StatusCase{"MixedCaseUnpaidKeepsItsLetters", "unPaid", false, "UnPaid", red, AppIcon::ErrorCircle},
        StatusCase{"EmptyWordOverdueIsOverdue", "", true, "Overdue", red, AppIcon::Warning}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StatusPillWidget, ForDocStatusBuildsThePillOfTheMapping) {
    // The pill has no parent to delete it, so the test holds it in a unique_ptr. The overdue
    // argument is left out, and the amber result shows that its default is false.
    std::unique_ptr<StatusPill> pill(StatusPill::forDocStatus("partial"));
    EXPECT_EQ(pill->label(), "Partial");
    EXPECT_EQ(pill->color().rgba(), amber);
    const QSize hint = pill->sizeHint();
    EXPECT_GT(hint.width(), hint.height());
    std::unique_ptr<StatusPill> plain(new StatusPill("Live Connected", QColor::fromRgba(green), AppIcon::Sync));
    std::unique_ptr<StatusPill> bare(new StatusPill("Live Connected", QColor::fromRgba(green)));
    // Label and colour are the same in both pills, so the extra width can come only from the icon.
    EXPECT_GT(plain->sizeHint().width(), bare->sizeHint().width());
}

}  // namespace
