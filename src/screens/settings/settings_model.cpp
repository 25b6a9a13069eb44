/*
 * Holds the rules of the settings screen apart from its widgets: it turns firm, settings and staff
 * records into form fields, labels and switch states, and checks what was typed. Records passed in
 * are not edited; a change is collected in a Changes object and the result of copyWith() is
 * returned, which the caller has to store. The functions that look for a problem return the text
 * to show, or nothing when the input is acceptable. The fixed lists are built on first use and
 * returned by reference.
 */
#include "screens/settings/settings_model.h"

#include <algorithm>

#include "services/pdf/invoice_themes.h"
#include "state/access_rules.h"
#include "state/app_store.h"

// Values are matched by position, so the order must be the one ProfileFields expects. They are all
// text, so two swapped entries would still compile. The order differs from the assignments in
// withProfileFields().
ProfileFields profileFieldsOf(const FirmProfile& f) {
    return {f.name,    f.tagline,  f.gstin,         f.phone,    f.email,         f.upiId,
            f.address, f.bankName, f.bankAccountNo, f.bankIfsc, f.signatureText, f.termsAndConditions};
}

// Trims every field, so one holding only spaces becomes empty. The GSTIN and IFSC are also put in
// capitals: " ab12 " is stored as "AB12". An empty name is not refused here; profileNameProblem()
// is the check for that.
FirmProfile withProfileFields(const FirmProfile& firm, const ProfileFields& p) {
    FirmProfile::Changes c;
    c.name = p.name.trimmed();
    c.tagline = p.tagline.trimmed();
    c.gstin = p.gstin.trimmed().toUpper();
    c.phone = p.phone.trimmed();
    c.email = p.email.trimmed();
    c.address = p.address.trimmed();
    c.upiId = p.upiId.trimmed();
    c.bankName = p.bankName.trimmed();
    c.bankAccountNo = p.bankAccountNo.trimmed();
    c.bankIfsc = p.bankIfsc.trimmed().toUpper();
    c.termsAndConditions = p.termsAndConditions.trimmed();
    c.signatureText = p.signatureText.trimmed();
    return firm.copyWith(c);
}

const std::vector<FeatureSwitchRow>& featureSwitchRows() {
    using F = FeatureSwitch;
    static const std::vector<FeatureSwitchRow> rows{
        {F::WholesalePricing, QStringLiteral("Wholesale & VIP Pricing Tiers")},
        {F::Godowns, QStringLiteral("Godown / Rack Multi-Location Stock")},
        {F::SecondaryUnit, QStringLiteral("Secondary Unit Conversion (Box / Pcs)")},
        {F::BatchExpiry, QStringLiteral("Batch, Print Edition & Expiry Tracking")},
        {F::SerialImei, QStringLiteral("Serial / Collector Copy ID Tracking")},
        {F::CreditLimit, QStringLiteral("Party Credit Limit & Warnings")},
        {F::LoyaltyPoints, QStringLiteral("Customer Loyalty Points Program")},
        {F::TcsTds, QStringLiteral("TCS / TDS & Auto Round-Off")},
        {F::EInvoice, QStringLiteral("E-Invoice IRN & E-Way Bill Generators")},
    };
    return rows;
}

// The switch has no default, so a compiler can warn when a new enumerator is left out. The last
// case breaks to the return below, which gives every path a value.
bool featureShown(const FirmProfile& f, FeatureSwitch which) {
    switch (which) {
    case FeatureSwitch::WholesalePricing: return f.enableWholesalePricing;
    case FeatureSwitch::Godowns: return f.enableGodowns;
    case FeatureSwitch::SecondaryUnit: return f.enableSecondaryUnit;
    case FeatureSwitch::BatchExpiry: return f.enableBatchExpiry;
    case FeatureSwitch::SerialImei: return f.enableSerialImei;
    case FeatureSwitch::CreditLimit: return f.enableCreditLimit;
    case FeatureSwitch::LoyaltyPoints: return f.enableLoyaltyPoints;
    case FeatureSwitch::TcsTds: return f.enableTcsTds;
    case FeatureSwitch::EInvoice: break;
    }
    return f.enableEInvoice;
}

// Fills in only the flag that belongs to the switch. A new feature needs a case here, one in
// featureShown() and a row in featureSwitchRows().
FirmProfile withFeature(const FirmProfile& firm, FeatureSwitch which, bool on) {
    FirmProfile::Changes c;
    switch (which) {
    case FeatureSwitch::WholesalePricing: c.enableWholesalePricing = on; break;
    case FeatureSwitch::Godowns: c.enableGodowns = on; break;
    case FeatureSwitch::SecondaryUnit: c.enableSecondaryUnit = on; break;
    case FeatureSwitch::BatchExpiry: c.enableBatchExpiry = on; break;
    case FeatureSwitch::SerialImei: c.enableSerialImei = on; break;
    case FeatureSwitch::CreditLimit: c.enableCreditLimit = on; break;
    case FeatureSwitch::LoyaltyPoints: c.enableLoyaltyPoints = on; break;
    case FeatureSwitch::TcsTds: c.enableTcsTds = on; break;
    // One row stands for both e-invoices and e-way bills, so both flags are set together;
    // featureShown() reads the e-invoice flag for the pair.
    case FeatureSwitch::EInvoice:
        c.enableEInvoice = on;
        c.enableEWayBill = on;
        break;
    }
    return firm.copyWith(c);
}

const std::vector<PrintSwitchRow>& printSwitchRows() {
    static const std::vector<PrintSwitchRow> rows{
        {PrintSwitch::UpiQr, QStringLiteral("Show Dynamic UPI QR Code on Invoices")},
        {PrintSwitch::HsnSummary, QStringLiteral("Show HSN Tax Summary Table")},
        {PrintSwitch::BankDetails, QStringLiteral("Show Bank Account Details")},
        {PrintSwitch::Signature, QStringLiteral("Show Authorized Signature Block")},
    };
    return rows;
}

bool printShown(const AppSettings& s, PrintSwitch which) {
    switch (which) {
    case PrintSwitch::UpiQr: return s.showUpiQrOnInvoice;
    case PrintSwitch::HsnSummary: return s.showHsnSummaryOnInvoice;
    case PrintSwitch::BankDetails: return s.showBankOnInvoice;
    case PrintSwitch::Signature: break;
    }
    return s.showSignatureOnInvoice;
}

// The counterpart of printShown(): each case must set the same field that function reads, or a
// toggle would appear to have no effect.
AppSettings withPrintSwitch(const AppSettings& s, PrintSwitch which, bool on) {
    AppSettings::Changes c;
    switch (which) {
    case PrintSwitch::UpiQr: c.showUpiQrOnInvoice = on; break;
    case PrintSwitch::HsnSummary: c.showHsnSummaryOnInvoice = on; break;
    case PrintSwitch::BankDetails: c.showBankOnInvoice = on; break;
    case PrintSwitch::Signature: c.showSignatureOnInvoice = on; break;
    }
    return s.copyWith(c);
}

// An id that matches no theme is returned unchanged, so the entry still shows which theme is
// stored.
QString invoiceThemeEntryText(const QString& themeId) {
    for (const InvoiceThemeOption& t : InvoiceThemeOption::all())
        if (t.themeId == themeId) return t.displayName + QStringLiteral(" — ") + t.summary;
    return themeId;
}

// The staff tab is open to everyone. The data tab needs just one of its three rights, so a member
// who may only export still sees it, and the actions inside need their own checks.
bool mayShowTab(const AppStore& store, SettingsTab tab) {
    switch (tab) {
    case SettingsTab::Profile: return mayTake(store, GuardedAction::EditBusinessProfile);
    case SettingsTab::Features: return mayTake(store, GuardedAction::ChangeFeatures);
    case SettingsTab::Staff: return true;
    case SettingsTab::Data: break;
    }
    return mayTake(store, GuardedAction::ExportData) || mayTake(store, GuardedAction::RestoreData) ||
           mayTake(store, GuardedAction::ClearData);
}

const QStringList& staffRoles() {
    static const QStringList roles{QStringLiteral("Owner"), QStringLiteral("Manager"), QStringLiteral("POS Biller"),
                                   QStringLiteral("Salesman"), QStringLiteral("Accountant")};
    return roles;
}

// A new member starts with these three keys ticked.
StaffKeySelection::StaffKeySelection()
    : keys_{PermissionKeys::createSales, PermissionKeys::posBilling, PermissionKeys::manageParties} {}

// removeOne() reports whether the key was there, so one call both tests and removes, and no key is
// added twice. A returning key goes to the end: from A, B, C, toggling B twice gives A, C, B.
void StaffKeySelection::toggle(const QString& key) {
    if (!keys_.removeOne(key)) keys_.append(key);
}

// Replaces in a copy, since replace() edits the string it is called on; "a_b" is shown as "a b"
// and the key itself stays intact.
QString permissionChipLabel(const QString& key) { return QString(key).replace(QLatin1Char('_'), QLatin1Char(' ')); }

// Returns nothing for a blank name. The PIN is stored as given, so staffPinProblem() has to be
// asked beforehand, and the caller supplies the id.
std::optional<StaffMember> newStaffMember(const QString& name, const QString& phone, const QString& role,
                                          const QStringList& keys, const QString& id, const QString& pin) {
    if (name.trimmed().isEmpty()) return std::nullopt;
    StaffMember m;
    m.id = id;
    m.name = name.trimmed();
    m.phone = phone.trimmed();
    m.role = role;
    m.pin = pin;
    m.isActive = true;
    m.permissions = keys;
    return m;
}

std::optional<QString> profileNameProblem(const ProfileFields& fields) {
    if (fields.name.trimmed().isEmpty()) return QStringLiteral("Enter your business name");
    return std::nullopt;
}

// Gives the first problem found, in this order: shape, repetition, built-in PIN, then a clash with
// another member.
std::optional<QString> staffPinProblem(const QString& pin, const QString& again, const std::vector<StaffMember>& members,
                                       const QString& memberId, const QStringList& alsoTaken) {
    // Compares with '0' to '9' directly because QChar::isDigit() also accepts digits of other
    // scripts. "0421" passes; "421" and "42a1" do not.
    const bool fourDigits =
        pin.size() == 4 && std::all_of(pin.begin(), pin.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!fourDigits) return QStringLiteral("A PIN is four digits (0-9).");
    if (again != pin) return QStringLiteral("The two PINs are not the same. Type the PIN again.");
    if (pin == StaffMember::defaultPin()) return QStringLiteral("Choose a PIN of your own, not the built-in one.");
    // The member being edited is skipped by id, so keeping one's own PIN is no clash. `alsoTaken`
    // brings in PINs that the member list does not hold.
    const bool taken = alsoTaken.contains(pin) || std::any_of(members.begin(), members.end(), [&](const StaffMember& m) {
                           return m.id != memberId && m.pin == pin;
                       });
    if (taken) return QStringLiteral("Another member already has this PIN. Choose a different one.");
    return std::nullopt;
}

bool hasBuiltInPin(const StaffMember& member) { return member.pin == StaffMember::defaultPin(); }

// The number is that of stored keys: a phone of "123" with three keys gives "123 • 3 permissions
// enabled".
QString staffSubtitle(const StaffMember& m) {
    return m.phone + QStringLiteral(" • ") + QString::number(m.permissions.size()) +
           QStringLiteral(" permissions enabled");
}

// The question mark stands in for an empty name, so the result is not blank.
QString staffInitial(const StaffMember& m) { return m.name.isEmpty() ? QStringLiteral("?") : m.name.left(1); }
