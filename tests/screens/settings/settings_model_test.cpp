#include <gtest/gtest.h>

#include "screens/settings/settings_model.h"

namespace {

TEST(SettingsProfile, FieldsAreTrimmedAndGstinAndIfscCapitalised) {
    FirmProfile firm;
    firm.id = QStringLiteral("firm_1");
    firm.stateCode = QStringLiteral("27");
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
    EXPECT_EQ(withProfileFields(firm, profileFieldsOf(firm)).toJson(), firm.toJson());
}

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
    ASSERT_EQ(featureSwitchRows().size(), std::size(cases) + 1);
    const FirmProfile firm;
    for (const auto& c : cases) {
        FirmProfile expected = firm;
        expected.*c.flag = false;
        const FirmProfile off = withFeature(firm, c.which, false);
        EXPECT_EQ(off.toJson(), expected.toJson()) << int(c.which);
        EXPECT_FALSE(featureShown(off, c.which));
    }
}

TEST(SettingsFeatures, TheEInvoiceSwitchSetsBothFlagsAndShowsTheEInvoiceOne) {
    FirmProfile firm;
    firm.enableEInvoice = true;
    firm.enableEWayBill = false;
    EXPECT_TRUE(featureShown(firm, FeatureSwitch::EInvoice));
    const FirmProfile off = withFeature(firm, FeatureSwitch::EInvoice, false);
    EXPECT_FALSE(off.enableEInvoice);
    EXPECT_FALSE(off.enableEWayBill);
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
    EXPECT_FALSE(newStaffMember(QStringLiteral("   "), {}, QStringLiteral("Owner"), {}, QStringLiteral("staff_1")));
    const auto m = newStaffMember(QStringLiteral(" Ravi "), QStringLiteral(" 98200 "), QStringLiteral("Salesman"), {},
                                  QStringLiteral("staff_17"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, QStringLiteral("staff_17"));
    EXPECT_EQ(m->name, QStringLiteral("Ravi"));
    EXPECT_EQ(m->phone, QStringLiteral("98200"));
    EXPECT_EQ(m->pin, StaffMember::defaultPin());
    EXPECT_TRUE(m->isActive);
    EXPECT_EQ(staffSubtitle(*m), QStringLiteral("98200 • 0 permissions enabled"));
    StaffMember noPhone = *m;
    noPhone.phone.clear();
    EXPECT_TRUE(staffSubtitle(noPhone).startsWith(QStringLiteral(" • ")));
}

TEST(InvoiceThemeEntry, AnUnknownStoredIdIsShownAsItIs) {
    EXPECT_EQ(invoiceThemeEntryText(QStringLiteral("retro_9")), QStringLiteral("retro_9"));
    EXPECT_TRUE(invoiceThemeEntryText(QStringLiteral("tamberlo_signature")).contains(QStringLiteral(" — ")));
}

}  // namespace
