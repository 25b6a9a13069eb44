#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>
#include <optional>
#include <string>

#include "platform/memory_preferences_store.h"
#include "state/app_store.h"
#include "state/snapshot.h"
#include "state/doubles/fake_sync_service.h"
#include "state/doubles/manual_timers.h"

// A store over books in memory, in-memory preferences (where a snapshot to move in is stored), a
// fake cloud and hand-driven timers, counting notifications.
struct StoreRig {
    // The export time written into `saved()`, so that two reads of the same books are equal.
    static inline const DateTime savedStamp = DateTime::utc(2026, 1, 1);

    MemoryPreferencesStore* prefs = nullptr;  // owned by the store
    BooksDatabase* books = nullptr;           // owned by the store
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
        auto database = std::make_unique<BooksDatabase>(BooksDatabase::inMemory);
        books = database.get();
        services.books = std::move(database);
        services.sync = std::make_unique<FakeSyncService>(cloud);
        services.timers = std::move(timers);
        store = std::make_unique<AppStore>(std::move(services));
        QObject::connect(store.get(), &AppStore::changed, [this] { ++notifications; });
    }

    AppStore& operator*() { return *store; }
    AppStore* operator->() { return store.get(); }

    // The books as a snapshot text; empty when they hold nothing yet.
    std::string saved() const {
        try {
            return Snapshot::writeText(books->readAll(), savedStamp);
        } catch (const std::exception&) {
            return {};
        }
    }
    int transactions() const { return books->writeLog().transactions; }
    Json savedJson() const { return Json::parse(saved()); }
    void advance(qint64 ms) { ManualTimerFactory::advance(time, ms); }
    // Lets the books open on their worker thread and the store take them in (at most ten seconds).
    bool waitLoaded() {
        QElapsedTimer clock;
        clock.start();
        while (!store->isLoaded() && (store->isOpening() || !store->openError()) && clock.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return store->isLoaded();
    }
    // Lets the worker finish and posted events run, without waiting for a load.
    void settle() {
        for (int i = 0; i < 50 && store->isOpening(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};
