#pragma once
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWidget>
#include <memory>

#include "platform/memory_preferences_store.h"
#include "platform/one_shot_timer.h"
#include "state/offline_sync_service.h"
#include "state/app_store.h"

// A loaded store on memory preferences, in the clean state of a first start.
inline AppStoreServices memoryServices() {
    AppStoreServices s;
    s.preferences = std::make_unique<MemoryPreferencesStore>();
    s.books = std::make_unique<BooksDatabase>(BooksDatabase::inMemory);
    s.sync = std::make_unique<OfflineSyncService>();
    s.timers = std::make_unique<QtTimerFactory>();
    return s;
}

inline std::unique_ptr<AppStore> loadedStore(bool onboarded = true) {
    auto store = std::make_unique<AppStore>(memoryServices());
    store->init();
    if (onboarded) store->skipOnboarding();
    return store;
}

// Lets the store open its books on its worker thread and take them in (at most ten seconds).
inline bool waitUntilLoaded(const AppStore& store) {
    QElapsedTimer clock;
    clock.start();
    while (!store.isLoaded() && (store.isOpening() || !store.openError()) && clock.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return store.isLoaded();
}

// Where the pictures of screens go, to be looked at.
inline QString screenGalleryDir() {
    const QString dir = QStringLiteral(TAMBERLO_BUNDLE_DIR "/../gallery/screens");
    QDir().mkpath(dir);
    return dir;
}

inline void grabTo(QWidget& w, const QString& name) { w.grab().save(screenGalleryDir() + QLatin1Char('/') + name + ".png"); }

// Lets posted events and zero timers run.
inline void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}
