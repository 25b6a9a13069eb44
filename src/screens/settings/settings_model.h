#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "models/app_settings.h"
#include "models/firm_profile.h"
#include "models/staff_member.h"

class AppStore;

// The twelve profile fields the settings edit, as typed.
struct ProfileFields {
    QString name, tagline, gstin, phone, email, upiId, address, bankName, bankAccountNo, bankIfsc, signatureText,
        termsAndConditions;
};

ProfileFields profileFieldsOf(const FirmProfile& firm);
// The firm with the twelve fields replaced: each trimmed, the GSTIN and IFSC code in capitals.
// Nothing is refused; an empty field saves an empty value.
FirmProfile withProfileFields(const FirmProfile& firm, const ProfileFields& fields);
// Why the profile cannot be saved as typed, or none: a firm needs a name (the firm switcher and
// every invoice show it).
std::optional<QString> profileNameProblem(const ProfileFields& fields);

// The nine feature switches of the active firm, in the order they are shown.
enum class FeatureSwitch {
    WholesalePricing,
    Godowns,
    SecondaryUnit,
    BatchExpiry,
    SerialImei,
    CreditLimit,
    LoyaltyPoints,
    TcsTds,
    EInvoice,
};
struct FeatureSwitchRow {
    FeatureSwitch which;
    QString label;
};
const std::vector<FeatureSwitchRow>& featureSwitchRows();
bool featureShown(const FirmProfile& firm, FeatureSwitch which);
// The e-invoice switch sets the e-way bill flag with it.
FirmProfile withFeature(const FirmProfile& firm, FeatureSwitch which, bool on);

// The four print switches of the settings.
enum class PrintSwitch { UpiQr, HsnSummary, BankDetails, Signature };
struct PrintSwitchRow {
    PrintSwitch which;
    QString label;
};
const std::vector<PrintSwitchRow>& printSwitchRows();
bool printShown(const AppSettings& settings, PrintSwitch which);
AppSettings withPrintSwitch(const AppSettings& settings, PrintSwitch which, bool on);

// "Display name — summary" of the theme; the firm's stored id when it is none of the ten.
QString invoiceThemeEntryText(const QString& themeId);

// The four tabs, in their order; every member sees the staff tab, where "Switch User" is.
enum class SettingsTab { Profile, Features, Staff, Data };
bool mayShowTab(const AppStore& store, SettingsTab tab);

// The roles the add-staff dialog offers, in order.
const QStringList& staffRoles();
inline const QString defaultStaffRole = QStringLiteral("POS Biller");

// The keys picked in the add-staff dialog, in the order they were picked: a key dropped and
// picked again goes to the end.
class StaffKeySelection {
public:
    StaffKeySelection();  // create_sales, pos_billing, manage_parties
    void toggle(const QString& key);
    bool holds(const QString& key) const { return keys_.contains(key); }
    const QStringList& keys() const { return keys_; }

private:
    QStringList keys_;
};

// The chip's label: the key with blanks for underscores.
QString permissionChipLabel(const QString& key);

// The member the dialog saves under `id` ("staff_" and the time in milliseconds) with its own PIN,
// none while the trimmed name is empty. The PIN is checked first with `staffPinProblem`.
std::optional<StaffMember> newStaffMember(const QString& name, const QString& phone, const QString& role,
                                          const QStringList& keys, const QString& id, const QString& pin);

// Why a PIN typed twice cannot be a member's, or none: four digits, the same both times, not the
// built-in PIN and not one that another member (any but `memberId`) or `alsoTaken` already has.
// The message never repeats the PIN.
std::optional<QString> staffPinProblem(const QString& pin, const QString& again, const std::vector<StaffMember>& members,
                                       const QString& memberId, const QStringList& alsoTaken = {});
// The member still has the built-in PIN, which anyone may know: the add-staff dialog asks them to
// choose their own before they add someone who could switch to them with it.
bool hasBuiltInPin(const StaffMember& member);

// "98xxx • 3 permissions enabled".
QString staffSubtitle(const StaffMember& member);
// The first character of the name, "?" for a name that is empty.
QString staffInitial(const StaffMember& member);
