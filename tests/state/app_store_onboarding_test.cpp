/*
 * Checks what onboarding turns the typed details into: a cleaned-up firm, an owner on the staff
 * and an opening cash entry, which also reach the saved snapshot. Each test starts a StoreRig
 * without books, calls init, then completes or skips onboarding and reads the store back.
 * Completing can be repeated on the same store, which is how the opening cash rules are tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "state/doubles/store_rig.h"

namespace {
// The padding, lower-case GSTIN and empty tagline give the cleaning something to do. The GSTIN
// starts with 36 while the state picked has code 37, which shows which of the two wins.
OnboardingDetails sriLakshmi() {
    OnboardingDetails d;
    d.businessName = "  Sri Lakshmi Traders & Co. ";
    d.ownerName = " Lakshmi ";
    d.gstin = " 36abcde1234f1z5";
    d.state = "Andhra Pradesh";
    d.phone = " 98480 12345 ";
    d.email = " accounts@srilakshmi.in ";
    d.address = " Main Road, Warangal ";
    d.tagline = "";
    d.upiId = " srilakshmi@upi ";
    d.businessType = "Retail & Wholesale Store";
    d.openingCash = 5000;
    return d;
}

// Filters by the fixed id and returns a list, so a duplicate entry would be counted.
std::vector<RecordPtr<CashAdjustment>> openingCash(const AppStore& store) {
    std::vector<RecordPtr<CashAdjustment>> out;
    for (const auto& a : store.data().cashAdjustments)
        if (a->id == "ca_opening") out.push_back(a);
    return out;
}
}  // namespace

TEST(Onboarding, CompletesTheFirmFromTheDetailsTyped) {
    StoreRig rig;
    rig->init();
    const int notes = rig.notifications;
    rig->completeOnboarding(sriLakshmi());

    EXPECT_FALSE(rig->needsOnboarding());
    // One notification covers firm, staff and cash together.
    EXPECT_EQ(rig.notifications, notes + 1);
    const auto firm = rig->activeFirm();
    EXPECT_EQ(firm->id, "firm_1");
    EXPECT_EQ(firm->name, "Sri Lakshmi Traders & Co.");
    // Lower-cased, with each run of other characters turned into one hyphen: " & " gives a single
    // one and the final dot leaves none.
    EXPECT_EQ(firm->onlineStoreSlug, "sri-lakshmi-traders-co");
    EXPECT_EQ(firm->upiPayeeName, "Sri Lakshmi Traders & Co.");
    EXPECT_EQ(firm->signatureText, "For Sri Lakshmi Traders & Co.");
    EXPECT_EQ(firm->gstin, "36ABCDE1234F1Z5");
    EXPECT_EQ(firm->stateCode, "36");          // from the GSTIN, whatever state was picked
    EXPECT_EQ(firm->state, "Andhra Pradesh");  // the state itself is kept as given
    EXPECT_EQ(firm->gstRegType, "Regular");
    EXPECT_EQ(firm->tagline, "GST Billing, Inventory & Accounting");
    EXPECT_EQ(firm->phone, "98480 12345");
    EXPECT_EQ(firm->email, "accounts@srilakshmi.in");
    EXPECT_EQ(firm->address, "Main Road, Warangal");
    EXPECT_EQ(firm->upiId, "srilakshmi@upi");
    EXPECT_EQ(firm->nextDocNumber("saleInvoice"), "INV-0001");  // counters untouched

    const auto owner = rig->activeStaff();
    EXPECT_EQ(owner->id, "staff_owner");
    EXPECT_EQ(owner->name, "Lakshmi");
    EXPECT_EQ(owner->phone, "98480 12345");
    EXPECT_EQ(owner->role, "Owner");
    EXPECT_EQ(owner->permissions.size(), 13);

    const auto cash = openingCash(*rig);
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_EQ(cash[0]->firmId, "firm_1");
    EXPECT_EQ(cash[0]->type, "add");
    EXPECT_DOUBLE_EQ(cash[0]->amount, 5000);
    EXPECT_EQ(cash[0]->description, "Opening Cash Balance");
    ASSERT_EQ(rig->cashAdjustments().size(), 1u);

    const Json saved = rig.savedJson();
    EXPECT_EQ(saved["needsOnboarding"], false);
    EXPECT_EQ(saved["firms"][0]["gstin"], "36ABCDE1234F1Z5");
    EXPECT_EQ(saved["cashAdjustments"][0]["id"], "ca_opening");
}

struct OnboardingCase {
    const char* name;
    const char* businessName;
    const char* gstin;
    const char* state;
    const char* slug;
    const char* stateCode;
    const char* regType;
};
std::ostream& operator<<(std::ostream& os, const OnboardingCase& c) { return os << c.name; }
class OnboardingFirm : public ::testing::TestWithParam<OnboardingCase> {};

TEST_P(OnboardingFirm, SlugStateCodeAndRegistration) {
    const auto& c = GetParam();
    StoreRig rig;
    rig->init();
    OnboardingDetails d;
    d.businessName = QString::fromUtf8(c.businessName);
    d.gstin = c.gstin;
    d.state = c.state;
    rig->completeOnboarding(d);
    const auto firm = rig->activeFirm();
    EXPECT_EQ(firm->onlineStoreSlug, c.slug);
    EXPECT_EQ(firm->stateCode, c.stateCode);
    EXPECT_EQ(firm->gstRegType, c.regType);
}

// A name without Latin letters falls back to the default slug, and "Café Noël" splits at its
// accented letters into caf-no-l. A GSTIN of one character is too short for a state prefix, so the
// code 29 comes from the state, yet not being empty makes the firm Regular. A two-character prefix
// is used upper-cased even if it is letters: ab123 gives AB.
INSTANTIATE_TEST_SUITE_P(
    Onboarding, OnboardingFirm,
    ::testing::Values(
        OnboardingCase{"telugu_name_gets_default_slug", "శ్రీ లక్ష్మి", "", "Telangana", "tamber-lo-store", "36", "Unregistered"},
        OnboardingCase{"accented_letters_separate", "Café Noël", "", "Goa", "caf-no-l", "30", "Unregistered"},
        OnboardingCase{"empty_gstin_takes_state_code", "Blue Books", "", "Karnataka", "blue-books", "29", "Unregistered"},
        OnboardingCase{"one_character_gstin_is_still_regular", "Blue Books", "x", "Karnataka", "blue-books", "29", "Regular"},
        OnboardingCase{"gstin_prefix_taken_as_is", "Blue Books", "ab123", "Karnataka", "blue-books", "AB", "Regular"},
        OnboardingCase{"empty_name_is_my_business", "   ", "", "Karnataka", "my-business", "29", "Unregistered"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Onboarding, OpeningCashIsReplacedNotAddedTwice) {
    StoreRig rig;
    rig->init();
    OnboardingDetails d;
    d.openingCash = 5000;
    rig->completeOnboarding(d);
    d.openingCash = 7000;
    rig->completeOnboarding(d);
    auto cash = openingCash(*rig);
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_DOUBLE_EQ(cash[0]->amount, 7000);

    // Zero, a negative amount and NaN all mean no opening cash. NaN needs its own care, since it
    // compares false with any number and a plain test for <= 0 would let it through.
    for (double none : {0.0, -10.0, std::nan("")}) {
        // Puts an entry in place first, so the empty result proves removal and not just that
        // nothing was added.
        d.openingCash = 5000;
        rig->completeOnboarding(d);
        d.openingCash = none;
        rig->completeOnboarding(d);
        EXPECT_TRUE(openingCash(*rig).empty()) << none;
    }
}

TEST(Onboarding, SkipEndsOnboardingAndKeepsTheCleanFirm) {
    StoreRig rig;
    rig->init();
    rig->skipOnboarding();
    EXPECT_FALSE(rig->needsOnboarding());
    EXPECT_EQ(rig->activeFirm()->name, "My Business");
    EXPECT_EQ(rig.savedJson()["needsOnboarding"], false);
}
