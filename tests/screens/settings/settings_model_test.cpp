/*
 * Checks the rules behind the settings screen as plain functions on values, with no widgets and no
 * store. The functions for the profile, features and print options take a record and return a
 * changed one, so tests compare the result with a separately built expectation, often as JSON,
 * which reveals a change in any serialised field. The staff tests cover the order of permission
 * keys, the making of a member and the checks on a PIN, where the absence of a problem means the
 * PIN is accepted.
 */
#include <gtest/gtest.h>

#include "screens/settings/settings_model.h"

namespace {

TEST(SettingsProfile, FieldsAreTrimmedAndGstinAndIfscCapitalised) {
    FirmProfile firm;
    firm.id = QStringLiteral("firm_1");
    firm.stateCode = QStringLiteral("27");
    // The form fields are taken from the firm, edited, and then laid over it again. The state code
    // is not among the edited fields, so "27" has to come through from the firm.
    ProfileFields p = profileFieldsOf(firm);
    p.name = QStringLiteral("  Shree Traders ");
    p.gstin = QStringLiteral(" 27abcde1234f1z5 ");
    p.bankIfsc = QStringLiteral(" hdfc0001234");
    p.email = QString();
    const FirmProfile saved = withProfileFields(firm, p);
    EXPECT_EQ(saved.name, QStringLiteral("Shree Traders"));
    EXPECT_EQ(saved.gstin, QStringLiteral("27ABCDE1234F1Z5"));
    EXPECT_EQ(saved.bankIfsc, QStringLiteral("HDFC0001234"));
    EXPECT_EQ(saved.email, QString()) << "nothing is refused: an empty field saves empty";
    EXPECT_EQ(saved.stateCode, QStringLiteral("27")) << "fields not edited here keep their values";
}

TEST(SettingsProfile, AnUntouchedSaveChangesNothing) {
    FirmProfile firm;
    firm.id = QStringLiteral("firm_1");
    firm.name = QStringLiteral("Shree Traders");
    firm.gstin = QStringLiteral("27ABCDE1234F1Z5");
    // Reading the fields and writing them straight back must be lossless, otherwise pressing save
    // on an unchanged form would alter the firm.
    EXPECT_EQ(withProfileFields(firm, profileFieldsOf(firm)).toJson(), firm.toJson());
}

// Pairs a switch with the firm field it should control. The field is a pointer to member, so one
// loop can test them all.
struct FeatureCase {
    FeatureSwitch which;
    bool FirmProfile::*flag;
};

TEST(SettingsFeatures, EachSwitchReachesItsOwnFlagOnly) {
    const FeatureCase cases[] = {
        {FeatureSwitch::WholesalePricing, &FirmProfile::enableWholesalePricing},
        {FeatureSwitch::Godowns, &FirmProfile::enableGodowns},
        {FeatureSwitch::SecondaryUnit, &FirmProfile::enableSecondaryUnit},
        {FeatureSwitch::BatchExpiry, &FirmProfile::enableBatchExpiry},
        {FeatureSwitch::SerialImei, &FirmProfile::enableSerialImei},
        {FeatureSwitch::CreditLimit, &FirmProfile::enableCreditLimit},
        {FeatureSwitch::LoyaltyPoints, &FirmProfile::enableLoyaltyPoints},
        {FeatureSwitch::TcsTds, &FirmProfile::enableTcsTds},
    };
    // The table has eight switches and the screen nine. The extra one is the e-invoice switch,
    // which sets two flags and has its own test below. A newly added switch makes this fail until
    // it gets a row here.
    ASSERT_EQ(featureSwitchRows().size(), std::size(cases) + 1);
    const FirmProfile firm;
    for (const auto& c : cases) {
        FirmProfile expected = firm;
        // The member access binds tighter than the pointer to member, so this reads as
        // expected.*(c.flag). Clearing just this flag in the expectation means that a switch
        // touching a second flag fails the JSON comparison.
        expected.*c.flag = false;
        const FirmProfile off = withFeature(firm, c.which, false);
        EXPECT_EQ(off.toJson(), expected.toJson()) << int(c.which);
        EXPECT_FALSE(featureShown(off, c.which));
    }
}

TEST(SettingsFeatures, TheEInvoiceSwitchSetsBothFlagsAndShowsTheEInvoiceOne) {
    FirmProfile firm;
    // The two flags start out different, so the shown state can be seen to follow the e-invoice
    // flag and not the e-way bill one.
    firm.enableEInvoice = true;
    firm.enableEWayBill = false;
    EXPECT_TRUE(featureShown(firm, FeatureSwitch::EInvoice));
    const FirmProfile off = withFeature(firm, FeatureSwitch::EInvoice, false);
    EXPECT_FALSE(off.enableEInvoice);
    EXPECT_FALSE(off.enableEWayBill);
    // Switching on again sets both flags, although the e-way bill flag was false at the start: the
    // earlier mix is not remembered. Flags outside the pair keep their values.
    const FirmProfile on = withFeature(off, FeatureSwitch::EInvoice, true);
    EXPECT_TRUE(on.enableEInvoice);
    EXPECT_TRUE(on.enableEWayBill);
    EXPECT_EQ(on.enableOnlineStore, firm.enableOnlineStore);
    EXPECT_EQ(on.enableRoundOff, firm.enableRoundOff);
}

TEST(SettingsPrint, EachSwitchReachesItsOwnSetting) {
    const struct {
        PrintSwitch which;
        bool AppSettings::*flag;
    } cases[] = {{PrintSwitch::UpiQr, &AppSettings::showUpiQrOnInvoice},
                 {PrintSwitch::HsnSummary, &AppSettings::showHsnSummaryOnInvoice},
                 {PrintSwitch::BankDetails, &AppSettings::showBankOnInvoice},
                 {PrintSwitch::Signature, &AppSettings::showSignatureOnInvoice}};
    // As with the features, each switch is compared against a copy in which just its own setting
    // is off.
    const AppSettings settings;
    for (const auto& c : cases) {
        AppSettings expected = settings;
        expected.*c.flag = false;
        EXPECT_EQ(withPrintSwitch(settings, c.which, false).toJson(), expected.toJson()) << int(c.which);
    }
}

TEST(StaffKeys, StartWithTheBillerKeysAndAKeyPickedAgainGoesToTheEnd) {
    StaffKeySelection s;
    EXPECT_EQ(s.keys(), (QStringList{"create_sales", "pos_billing", "manage_parties"}));
    // The first toggle removes the key, leaving create_sales and manage_parties. The second
    // appends it, so it ends up last and not in its old middle place.
    s.toggle(QStringLiteral("pos_billing"));
    s.toggle(QStringLiteral("pos_billing"));
    EXPECT_EQ(s.keys(), (QStringList{"create_sales", "manage_parties", "pos_billing"}));
    s.toggle(QStringLiteral("view_reports"));
    EXPECT_EQ(s.keys().back(), QStringLiteral("view_reports"));
}

TEST(StaffKeys, ChipLabelsHaveBlanksForUnderscores) {
    EXPECT_EQ(permissionChipLabel(QStringLiteral("manage_settings")), QStringLiteral("manage settings"));
}

TEST(NewStaff, ABlankNameIsRefusedAndTheRestTrimmed) {
    // Three blanks trim to nothing, so no member is made. The id and the PIN are supplied by the
    // caller, which lets the test name exact values.
    EXPECT_FALSE(newStaffMember(QStringLiteral("   "), {}, QStringLiteral("Owner"), {}, QStringLiteral("staff_1"),
                                QStringLiteral("4826")));
    const auto m = newStaffMember(QStringLiteral(" Ravi "), QStringLiteral(" 98200 "), QStringLiteral("Salesman"), {},
                                  QStringLiteral("staff_17"), QStringLiteral("4826"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, QStringLiteral("staff_17"));
    EXPECT_EQ(m->name, QStringLiteral("Ravi"));
    EXPECT_EQ(m->phone, QStringLiteral("98200"));
    EXPECT_EQ(m->pin, QStringLiteral("4826"));
    EXPECT_TRUE(m->isActive);
    EXPECT_EQ(staffSubtitle(*m), QStringLiteral("98200 • 0 permissions enabled"));
    // With no phone number the separator stays, so the subtitle begins with a blank and the dot.
    StaffMember noPhone = *m;
    noPhone.phone.clear();
    EXPECT_TRUE(staffSubtitle(noPhone).startsWith(QStringLiteral(" • ")));
}

StaffMember memberWithPin(const char* id, const QString& pin) {
    StaffMember m;
    m.id = QString::fromUtf8(id);
    m.pin = pin;
    return m;
}

// One PIN typed twice and a part of the message expected for it. The name becomes the test's name,
// so it must be unique and without blanks.
struct PinCase {
    const char* name;
    const char* pin;
    const char* again;
    const char* problem;  // empty: accepted
};
class StaffPin : public ::testing::TestWithParam<PinCase> {};

TEST_P(StaffPin, FourDigitsTypedTwiceThatNoOtherMemberHas) {
    const auto& c = GetParam();
    const std::vector<StaffMember> members{memberWithPin("staff_owner", QStringLiteral("1357")),
                                           memberWithPin("staff_2", QStringLiteral("2468"))};
    // "staff_new" is not in the list, so no stored PIN is exempt as the member's own. The last
    // argument holds PINs taken but not yet stored, here 9090.
    const auto problem = staffPinProblem(QString::fromUtf8(c.pin), QString::fromUtf8(c.again), members,
                                         QStringLiteral("staff_new"), {QStringLiteral("9090")});
    if (!*c.problem) {
        EXPECT_FALSE(problem) << problem->toStdString();
        return;
    }
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->contains(QString::fromUtf8(c.problem))) << problem->toStdString();
    // What was typed is never repeated back.
    if (*c.pin) EXPECT_FALSE(problem->contains(QString::fromUtf8(c.pin)));
}

// The digits case uses Arabic-Indic numerals, which Unicode counts as digits, to pin down that
// only 0 to 9 are accepted. The mismatch swaps the last two digits, 4826 against 4862, so
// comparing length or the set of digits would not catch it. The last two rows give the same
// message from different sources: a stored member and the list passed along.
INSTANTIATE_TEST_SUITE_P(Pins, StaffPin, ::testing::Values(
    PinCase{"Accepted", "4826", "4826", ""},
    PinCase{"Empty", "", "", "four digits"},
    PinCase{"ThreeDigits", "482", "482", "four digits"},
    PinCase{"FiveDigits", "48261", "48261", "four digits"},
    PinCase{"Letters", "48a6", "48a6", "four digits"},
    PinCase{"ArabicIndicDigits", "\u0664\u0668\u0662\u0666", "\u0664\u0668\u0662\u0666", "four digits"},
    PinCase{"Mismatch", "4826", "4862", "not the same"},
    PinCase{"BuiltIn", TAMBERLO_DEFAULT_STAFF_PIN, TAMBERLO_DEFAULT_STAFF_PIN, "built-in"},
    PinCase{"AnotherMembers", "2468", "2468", "Another member"},
    PinCase{"TakenInTheSameDialog", "9090", "9090", "Another member"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StaffPinOwn, AMemberKeepingTheirOwnPinIsNotRefusedForIt) {
    const std::vector<StaffMember> members{memberWithPin("staff_owner", QStringLiteral("1357"))};
    // The PIN belongs to the member whose id is given, so it does not count as taken. The list of
    // further PINs is left out here.
    EXPECT_FALSE(staffPinProblem(QStringLiteral("1357"), QStringLiteral("1357"), members, QStringLiteral("staff_owner")));
    EXPECT_TRUE(hasBuiltInPin(memberWithPin("staff_owner", StaffMember::defaultPin())));
    EXPECT_FALSE(hasBuiltInPin(members[0]));
}

TEST(InvoiceThemeEntry, AnUnknownStoredIdIsShownAsItIs) {
    // An id that matches no known theme is returned unchanged, so the entry is not blank. A known
    // id gives a text with a dash in it.
    EXPECT_EQ(invoiceThemeEntryText(QStringLiteral("retro_9")), QStringLiteral("retro_9"));
    EXPECT_TRUE(invoiceThemeEntryText(QStringLiteral("tamberlo_signature")).contains(QStringLiteral(" — ")));
}

}  // namespace
