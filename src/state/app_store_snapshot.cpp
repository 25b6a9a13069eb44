#include "state/app_store.h"
#include "state/snapshot.h"
#include "utils/clock.h"

namespace {
QString timestampForKey() {
    const DateTime now = AppClock::now();
    return QStringLiteral("%1%2%3-%4%5%6-%7")
        .arg(now.year(), 4, 10, QChar('0'))
        .arg(now.month(), 2, 10, QChar('0'))
        .arg(now.day(), 2, 10, QChar('0'))
        .arg(now.hour(), 2, 10, QChar('0'))
        .arg(now.minute(), 2, 10, QChar('0'))
        .arg(now.second(), 2, 10, QChar('0'))
        .arg(now.millisecond(), 3, 10, QChar('0'));
}
}  // namespace

std::string AppStore::snapshotText() const { return encoder_.writeText(data_, AppClock::now().toLocal()); }

Json AppStore::toBackupJson() const { return Snapshot::toJson(data_, AppClock::now().toLocal()); }

void AppStore::init() {
    if (loaded_) return;
    const PreferencesRead stored = preferences_->read(snapshotKey);
    bool fromSnapshot = false;
    if (stored.status == PreferencesRead::Status::Found && !stored.text.empty()) {
        try {
            data_ = Snapshot::readDataSet(std::string_view(stored.text));
            fromSnapshot = true;
        } catch (const std::exception&) {
            keepUnreadableSnapshotAside(stored.text);
        }
    } else if (stored.status == PreferencesRead::Status::Failed) {
        // The data may be intact behind a passing fault; saving the clean state over it would lose it.
        saveBlockedBy_ = QStringLiteral("Your saved data could not be read (%1). Changes are not being saved.").arg(stored.error);
    }
    if (!fromSnapshot) {
        data_ = cleanDataSet();
        navIndex_ = 0;
        persist(false);
    }
    loaded_ = true;
    if (fromSnapshot) warmUpEncoder();
    markInSyncWithCloud();
    notify();
    if (sync_->isSignedIn()) activateSupabaseSession(false, {});
}

void AppStore::warmUpEncoder() {
    if (!warmUpTimer_) warmUpTimer_ = timers_->create();
    // Small steps keep the window responsive: a few hundred records take a few milliseconds.
    warmUpTimer_->start(0, [this] {
        if (!encoder_.warmUp(data_, 400)) warmUpEncoder();
    });
}

void AppStore::keepUnreadableSnapshotAside(const std::string& text) {
    const QString key = snapshotKey + QStringLiteral(".unreadable-") + timestampForKey();
    if (const auto error = preferences_->write(key, text)) {
        pendingAside_ = text;
        saveError_ = QStringLiteral("Your saved data could not be read and could not be kept aside (%1). "
                                    "Changes are not being saved.")
                         .arg(*error);
        return;
    }
    pendingAside_.reset();
    keptAsideKey_ = key;
}

bool AppStore::importBackupJson(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    DataSet loaded;
    try {
        loaded = Snapshot::readDataSet(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    } catch (const std::exception&) {
        return false;
    }
    data_ = std::move(loaded);
    // A save that fails keeps the import in memory and reports it through saveError.
    commit(true);
    return true;
}

void AppStore::clearAllToCleanSlate() {
    data_ = cleanDataSet();
    navIndex_ = 0;
    commit(true);
}
