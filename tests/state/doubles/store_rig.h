#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/memory_preferences_store.h"
#include "state/app_store.h"
#include "state/doubles/fake_sync_service.h"
#include "state/doubles/manual_timers.h"

// A store over in-memory preferences, a fake cloud and hand-driven timers, counting notifications.
struct StoreRig {
    MemoryPreferencesStore* prefs = nullptr;  // owned by the store
    std::shared_ptr<FakeSyncService::State> cloud = std::make_shared<FakeSyncService::State>();
    std::shared_ptr<ManualTimerFactory::State> time;
    std::unique_ptr<AppStore> store;
    int notifications = 0;

    explicit StoreRig(std::optional<std::string> storedSnapshot = std::nullopt) {
        auto preferences = std::make_unique<MemoryPreferencesStore>();
        if (storedSnapshot) preferences->write(AppStore::snapshotKey, *storedSnapshot);
        prefs = preferences.get();
        auto timers = std::make_unique<ManualTimerFactory>();
        time = timers->state();
        AppStoreServices services;
        services.preferences = std::move(preferences);
        services.sync = std::make_unique<FakeSyncService>(cloud);
        services.timers = std::move(timers);
        store = std::make_unique<AppStore>(std::move(services));
        QObject::connect(store.get(), &AppStore::changed, [this] { ++notifications; });
    }

    AppStore& operator*() { return *store; }
    AppStore* operator->() { return store.get(); }

    std::string saved() const { return prefs->values().value(AppStore::snapshotKey); }
    Json savedJson() const { return Json::parse(saved()); }
    void advance(qint64 ms) { ManualTimerFactory::advance(time, ms); }
};
