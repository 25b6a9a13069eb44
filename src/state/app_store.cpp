#include "state/app_store.h"

#include "state/offline_sync_service.h"

AppStore::AppStore(AppStoreServices services, QObject* parent)
    : QObject(parent),
      preferences_(std::move(services.preferences)),
      books_(services.books ? std::move(services.books) : std::make_unique<BooksDatabase>(BooksDatabase::inMemory)),
      sync_(services.sync ? std::move(services.sync) : std::make_unique<OfflineSyncService>()),
      timers_(services.timers ? std::move(services.timers) : std::make_unique<QtTimerFactory>()) {
    Q_ASSERT(preferences_);
    pushTimer_ = timers_->create();
    pullTimer_ = timers_->create();
}

AppStore::~AppStore() {
    // Closing the window while the books open: the reading stops at the next record.
    cancelOpening_ = true;
    if (opener_.joinable()) opener_.join();
    // A restore being written finishes its transaction (the books are whole either way).
    if (restorer_.joinable()) restorer_.join();
}

void AppStore::commit(bool triggerPush) {
    persist(triggerPush);
    notify();
}

bool AppStore::persist(bool triggerPush) {
    if (replacing_) {
        deferredSave_ = deferredSave_.value_or(false) || triggerPush;
        return true;
    }
    if (saveBlockedBy_) {
        saveError_ = *saveBlockedBy_;
        return false;
    }
    if (opening_ || !books_->isOpen()) {
        saveError_ = QStringLiteral("Could not save your data: the books are not open.");
        return false;
    }
    BooksDatabase::Positions positions;
    const BooksDatabase::Change change = saved_.changeTo(data_, positions);
    // Every save is one transaction, even one that finds nothing changed (it writes nothing).
    if (const auto error = books_->write(change)) {
        saveError_ = QStringLiteral("Could not save your data: %1").arg(*error);
        return false;
    }
    saved_.accept(data_, std::move(positions));
    saveError_.reset();
    if (pendingAside_) retryKeepingAside();
    if (triggerPush && loaded_ && sync_->isSignedIn()) schedulePush();
    return true;
}

void AppStore::bootstrapWithCloud(std::function<void()> done) {
    if (bootstrapStarted_) return;
    bootstrapStarted_ = true;
    bootstrapDone_ = std::move(done);
    startOpening();
    auto finished = std::make_shared<bool>(false);
    auto proceed = [this, finished] {
        if (*finished) return;
        *finished = true;
        startLimitTimer_->stop();
        cloudStarted_ = true;
        finishBootstrap();
    };
    startLimitTimer_ = timers_->create();
    startLimitTimer_->start(cloudStartLimitMs, proceed);
    sync_->ensureInitialized(proceed);
}

void AppStore::retryOpening(std::function<void()> done) {
    if (loaded_ || opening_) return;
    bootstrapDone_ = std::move(done);
    cloudStarted_ = true;
    startOpening();
}

void AppStore::startOpening() {
    if (opening_ || loaded_) return;
    opening_ = true;
    opened_.reset();
    progress_.reset();
    if (opener_.joinable()) opener_.join();
    opener_ = std::thread([this] {
        auto result = openBooks();
        progress_.enter(OpeningProgress::Stage::Done);
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                if (opener_.joinable()) opener_.join();
                opening_ = false;
                opened_ = result;
                finishBootstrap();
            },
            Qt::QueuedConnection);
    });
}

void AppStore::finishBootstrap() {
    if (!cloudStarted_ || !opened_) return;
    const auto opening = std::move(opened_);
    opened_.reset();
    takeOpening(*opening);
    if (auto done = std::move(bootstrapDone_)) {
        bootstrapDone_ = {};
        done();
    }
}
