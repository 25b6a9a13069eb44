/*
 * Supplies the starting PIN and reminder text, makes changed copies of the settings record, and
 * turns it into JSON and back. copyWith leaves its source untouched, so a change takes effect only
 * where the caller stores the returned record. toJson and fromJson must agree on each key, because
 * a setting written under another name would come back as its default.
 */
#include "models/app_settings.h"

using namespace JsonIo;

QString AppSettings::defaultLockPin() { return QStringLiteral(TAMBERLO_DEFAULT_LOCK_PIN); }

QString AppSettings::defaultReminderTemplate() {
    return QStringLiteral(
        "Dear {party}, a gentle reminder that {amount} is pending towards {firm}. Pay easily via UPI: {upi}. "
        "Thank you!");
}

// Each test asks whether a change was supplied, not whether it is true: showBankOnInvoice holding
// false passes the test and switches the bank block off. Settings outside Changes, such as
// financialYear and lockPin, carry over as they are.
AppSettings AppSettings::copyWith(const Changes& c) const {
    AppSettings s = *this;
    if (c.themeMode) s.themeMode = *c.themeMode;
    if (c.activeFirmId) s.activeFirmId = *c.activeFirmId;
    if (c.activeStaffId) s.activeStaffId = *c.activeStaffId;
    if (c.lastSyncedAt) s.lastSyncedAt = *c.lastSyncedAt;
    if (c.showUpiQrOnInvoice) s.showUpiQrOnInvoice = *c.showUpiQrOnInvoice;
    if (c.showBankOnInvoice) s.showBankOnInvoice = *c.showBankOnInvoice;
    if (c.showHsnSummaryOnInvoice) s.showHsnSummaryOnInvoice = *c.showHsnSummaryOnInvoice;
    if (c.showSignatureOnInvoice) s.showSignatureOnInvoice = *c.showSignatureOnInvoice;
    return s;
}

AppSettings AppSettings::fromJson(const Json& j) {
    const AppSettings d;  // the reading defaults are the constructor's
    AppSettings s;
    s.themeMode = readText(j, "themeMode", d.themeMode);
    s.activeFirmId = readText(j, "activeFirmId", d.activeFirmId);
    s.activeStaffId = readText(j, "activeStaffId", d.activeStaffId);
    s.financialYear = readText(j, "financialYear", d.financialYear);
    s.lockPinEnabled = readBool(j, "lockPinEnabled", d.lockPinEnabled);
    s.lockPin = readText(j, "lockPin", d.lockPin);
    s.autoSyncEnabled = readBool(j, "autoSyncEnabled", d.autoSyncEnabled);
    // Unlike the settings around it, this one passes no fallback from d, so the handling of a
    // missing sync time rests with readDate.
    s.lastSyncedAt = readDate(j, "lastSyncedAt");
    s.defaultCopyLabel = readText(j, "defaultCopyLabel", d.defaultCopyLabel);
    s.showUpiQrOnInvoice = readBool(j, "showUpiQrOnInvoice", d.showUpiQrOnInvoice);
    s.showBankOnInvoice = readBool(j, "showBankOnInvoice", d.showBankOnInvoice);
    s.showHsnSummaryOnInvoice = readBool(j, "showHsnSummaryOnInvoice", d.showHsnSummaryOnInvoice);
    s.showSignatureOnInvoice = readBool(j, "showSignatureOnInvoice", d.showSignatureOnInvoice);
    s.showTermsOnInvoice = readBool(j, "showTermsOnInvoice", d.showTermsOnInvoice);
    s.showBatchSerialOnInvoice = readBool(j, "showBatchSerialOnInvoice", d.showBatchSerialOnInvoice);
    s.whatsappReminderTemplate = readText(j, "whatsappReminderTemplate", d.whatsappReminderTemplate);
    return s;
}

// A new field needs a line here and one in fromJson; with only one of them, its value is lost
// between saving and loading.
Json AppSettings::toJson() const {
    Json j = Json::object();
    j["themeMode"] = str(themeMode);
    j["activeFirmId"] = str(activeFirmId);
    j["activeStaffId"] = str(activeStaffId);
    j["financialYear"] = str(financialYear);
    j["lockPinEnabled"] = lockPinEnabled;
    j["lockPin"] = str(lockPin);
    j["autoSyncEnabled"] = autoSyncEnabled;
    j["lastSyncedAt"] = str(lastSyncedAt.toIso());
    j["defaultCopyLabel"] = str(defaultCopyLabel);
    j["showUpiQrOnInvoice"] = showUpiQrOnInvoice;
    j["showBankOnInvoice"] = showBankOnInvoice;
    j["showHsnSummaryOnInvoice"] = showHsnSummaryOnInvoice;
    j["showSignatureOnInvoice"] = showSignatureOnInvoice;
    j["showTermsOnInvoice"] = showTermsOnInvoice;
    j["showBatchSerialOnInvoice"] = showBatchSerialOnInvoice;
    j["whatsappReminderTemplate"] = str(whatsappReminderTemplate);
    return j;
}
