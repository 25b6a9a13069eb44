/*
 * This fixture starts a complete app store wired to the cloud client, so a test can create several
 * and let them sync like separate devices. The constructor returns once the startup callback has
 * run or the wait has ended. Network answers arrive in real time, whereas the store's timers move
 * only through advance.
 */
#pragma once
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "platform/memory_preferences_store.h"
#include "services/cloud/cloud_test_support.h"
#include "services/cloud/supabase_sync_service.h"
#include "state/app_store.h"
#include "state/doubles/manual_timers.h"

// A store on its own device: in-memory preferences, hand-driven timers, the real cloud client
// against the stand-in, and its own folder for the session and backups.
struct CloudDevice {
    // Declared first, so it is destroyed last and the folder outlives the store that uses it.
    QTemporaryDir dir;
    std::shared_ptr<ManualTimerFactory::State> time;
    std::unique_ptr<AppStore> store;
    // Not owned: the store holds the service, so this pointer is valid only as long as the store.
    SupabaseSyncService* cloud = nullptr;

    CloudDevice() {
        auto timers = std::make_unique<ManualTimerFactory>();
        // The shared state is taken before the factory moves into the store; it is the only handle
        // left for advancing time.
        time = timers->state();
        SupabaseSyncService::Options o;
        o.url = CloudDevEnv::get().url;
        o.key = CloudDevEnv::get().anonKey;
        o.vault = std::make_unique<FileSessionVault>(dir.filePath("session"));
        auto service = std::make_unique<SupabaseSyncService>(std::move(o));
        cloud = service.get();
        AppStoreServices services;
        services.preferences = std::make_unique<MemoryPreferencesStore>();
        services.sync = std::move(service);
        services.timers = std::move(timers);
        store = std::make_unique<AppStore>(std::move(services));
        store->setSafetyBackupFolder(dir.filePath("backups"));
        bool started = false;
        store->bootstrapWithCloud([&] { started = true; });
        waitUntil([&] { return started; });
    }
    AppStore* operator->() { return store.get(); }
    void advance(qint64 ms) { ManualTimerFactory::advance(time, ms); }

    std::optional<SyncError> signIn(const Account& a) {
        AwaitedDone done;
        store->signInSupabase(a.email, a.password, done.callback());
        const auto result = done.wait(20000);
        // Two optionals are nested: an empty outer one means no answer within 20 seconds, an empty
        // inner one means success.
        return result ? *result : std::optional(SyncError::backend("no answer"));
    }
    // Runs the pending debounced push and waits for it.
    bool pushNow() {
        // Read before time advances, since a push is recognised by this value changing.
        const auto before = store->lastCloudSync();
        advance(2000);
        return waitUntil([&] { return store->lastCloudSync() != before && !store->isSyncing(); }, 15000);
    }
};
