#pragma once
#include <QString>
#include <optional>

#include "utils/clock.h"
#include "utils/date_time.h"
#include "utils/json_io.h"

// The one settings record of the data set.
struct AppSettings {
    QString themeMode = QStringLiteral("light");  // "light", "dark" or "system"
    QString activeFirmId = QStringLiteral("firm_1");
    QString activeStaffId = QStringLiteral("staff_owner");
    QString financialYear = QStringLiteral("FY 2026-27");
    bool lockPinEnabled = false;
    QString lockPin = defaultLockPin();
    bool autoSyncEnabled = true;
    DateTime lastSyncedAt = AppClock::now();
    QString defaultCopyLabel = QStringLiteral("ORIGINAL FOR RECIPIENT");
    bool showUpiQrOnInvoice = true;
    bool showBankOnInvoice = true;
    bool showHsnSummaryOnInvoice = true;
    bool showSignatureOnInvoice = true;
    bool showTermsOnInvoice = true;
    bool showBatchSerialOnInvoice = true;
    // Placeholders {party}, {amount}, {firm} and {upi} are filled by whoever sends the reminder.
    QString whatsappReminderTemplate = defaultReminderTemplate();

    // The lock PIN a data set starts with (a build setting).
    static QString defaultLockPin();
    static QString defaultReminderTemplate();

    // What copyWith may change; anything left empty keeps its value.
    struct Changes {
        std::optional<QString> themeMode;
        std::optional<QString> activeFirmId;
        std::optional<QString> activeStaffId;
        std::optional<DateTime> lastSyncedAt;
        std::optional<bool> showUpiQrOnInvoice;
        std::optional<bool> showBankOnInvoice;
        std::optional<bool> showHsnSummaryOnInvoice;
        std::optional<bool> showSignatureOnInvoice;
    };
    AppSettings copyWith(const Changes& changes) const;

    static AppSettings fromJson(const Json& j);  // throws RecordReadError naming the key
    Json toJson() const;
};
