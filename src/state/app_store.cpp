#include "state/app_store.h"

#include "state/offline_sync_service.h"

AppStore::AppStore(AppStoreServices services, QObject* parent)
    : QObject(parent),
      preferences_(std::move(services.preferences)),
      sync_(services.sync ? std::move(services.sync) : std::make_unique<OfflineSyncService>()),
      timers_(services.timers ? std::move(services.timers) : std::make_unique<QtTimerFactory>()) {
    Q_ASSERT(preferences_);
    pushTimer_ = timers_->create();
    pullTimer_ = timers_->create();
}

AppStore::~AppStore() = default;

void AppStore::commit(bool triggerPush) {
    persist(triggerPush);
    notify();
}

bool AppStore::persist(bool triggerPush) {
    if (saveBlockedBy_) {
        saveError_ = *saveBlockedBy_;
        return false;
    }
    if (pendingAside_) {
        keepUnreadableSnapshotAside(*pendingAside_);
        if (pendingAside_) return false;
    }
    const std::string text = snapshotText();
    if (const auto error = preferences_->write(snapshotKey, text)) {
        saveError_ = QStringLiteral("Could not save your data: %1").arg(*error);
        return false;
    }
    saveError_.reset();
    if (triggerPush && loaded_ && sync_->isSignedIn()) schedulePush();
    return true;
}

void AppStore::bootstrapWithCloud(std::function<void()> done) {
    if (bootstrapStarted_) return;
    bootstrapStarted_ = true;
    auto finished = std::make_shared<bool>(false);
    auto proceed = [this, finished, done = std::move(done)] {
        if (*finished) return;
        *finished = true;
        startLimitTimer_->stop();
        init();
        if (done) done();
    };
    startLimitTimer_ = timers_->create();
    startLimitTimer_->start(cloudStartLimitMs, proceed);
    sync_->ensureInitialized(proceed);
}

