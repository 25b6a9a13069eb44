#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

#include "cloud_dev_client.h"
#include "models/business_document.h"
#include "models/firm_profile.h"
#include "services/cloud/supabase_sync_service.h"

// Runs the event loop until `done` holds or the time is up; every wait of these tests is bounded.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Runs the event loop for a while, for checks that something does not happen.
inline void settle(int ms) {
    waitUntil([] { return false; }, ms);
}

// The outcome of an operation that completes through a callback.
template <class T>
struct Awaited {
    std::shared_ptr<std::optional<T>> slot = std::make_shared<std::optional<T>>();
    std::function<void(T)> callback() {
        return [slot = slot](T v) { *slot = std::move(v); };
    }
    std::optional<T> wait(int timeoutMs = 15000) {
        waitUntil([this] { return slot->has_value(); }, timeoutMs);
        return *slot;
    }
};

using AwaitedDone = Awaited<std::optional<SyncError>>;

// A service pointed at the stand-in, keeping its session in a file under `dir`.
inline std::unique_ptr<SupabaseSyncService> cloudService(const QTemporaryDir& dir, const QString& name = QStringLiteral("session"),
                                                         const QString& url = {}) {
    SupabaseSyncService::Options o;
    o.url = url.isEmpty() ? CloudDevEnv::get().url : url;
    o.key = CloudDevEnv::get().anonKey;
    o.vault = std::make_unique<FileSessionVault>(dir.filePath(name));
    auto service = std::make_unique<SupabaseSyncService>(std::move(o));
    bool started = false;
    service->ensureInitialized([&] { started = true; });
    waitUntil([&] { return started; });
    return service;
}

// Signs the service in to a fresh account of the stand-in; returns the account.
inline Account signedIn(SupabaseSyncService& service, const QString& tag) {
    const Account a = signUp(tag);
    AwaitedDone done;
    service.signInWithEmail(a.email, a.password, done.callback());
    const auto result = done.wait();
    if (!result || *result) ADD_FAILURE() << "sign-in failed: " << (result && *result ? (*result)->printed().toStdString() : "no answer");
    return a;
}

inline Json firmJson(const QString& id, const QString& name) {
    FirmProfile f;
    f.id = id;
    f.name = name;
    f.onlineStoreSlug.clear();
    return f.toJson();
}

inline Json documentJson(const QString& id, const DateTime& date, const QString& firmId = QStringLiteral("firm_1")) {
    BusinessDocument d;
    d.id = id;
    d.firmId = firmId;
    d.date = date;
    return d.toJson();
}

// A snapshot in the saved shape with the given firms and documents and every other list empty.
inline Json snapshotWith(Json firms, Json documents) {
    Json s = Json::object();
    s["version"] = 2;
    s["needsOnboarding"] = false;
    s["settings"] = Json{{"themeMode", "light"}, {"activeFirmId", "firm_1"}};
    s["firms"] = std::move(firms);
    for (const char* key : {"staff", "godowns", "parties", "items", "stockAdjustments"}) s[key] = Json::array();
    s["documents"] = std::move(documents);
    for (const char* key : {"payments", "bankAccounts", "cheques", "loans", "cashAdjustments", "bankTransfers", "onlineOrders"})
        s[key] = Json::array();
    return s;
}

// The stand-in's request log for one account.
inline Json requestLog(const QString& userId) {
    return hook("GET", QStringLiteral("log?user=") + userId).json();
}
