/*
 * Holds the application's data in memory, saves it to the books database and tells listeners which
 * records changed. A commit saves first and then notifies; the save is worked out against the last
 * accepted state, the notice against marks kept from the previous notice. At start the books open
 * on their own thread while the sync service initialises, and the data is taken over once the
 * books have reported and the sync service has either answered or used up its time limit.
 */
#include "state/app_store.h"

#include "state/offline_sync_service.h"

// Books, sync and timers fall back to defaults when they are not supplied, the books to a database
// in memory. Preferences have no default, so the caller must pass them.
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
    // The thread works on this object, and destroying a std::thread that is still joinable ends
    // the program, so the join has to come before the members go.
    if (opener_.joinable()) opener_.join();
    // A restore being written finishes its transaction (the books are whole either way).
    if (restorer_.joinable()) restorer_.join();
}

namespace {
// Pairs each list with its StoreList value. The tables differ in type, so the callback must be
// generic. A list left out here would never appear in a change notice.
template <class F>
void eachList(const DataSet& d, F&& f) {
    f(StoreList::firms, d.firms);
    f(StoreList::staff, d.staff);
    f(StoreList::godowns, d.godowns);
    f(StoreList::parties, d.parties);
    f(StoreList::items, d.items);
    f(StoreList::stockAdjustments, d.stockAdjustments);
    f(StoreList::documents, d.documents);
    f(StoreList::payments, d.payments);
    f(StoreList::bankAccounts, d.bankAccounts);
    f(StoreList::cheques, d.cheques);
    f(StoreList::loans, d.loans);
    f(StoreList::cashAdjustments, d.cashAdjustments);
    f(StoreList::bankTransfers, d.bankTransfers);
    f(StoreList::onlineOrders, d.onlineOrders);
}

// The edits of one list as ids: what was added, changed and removed, each record once.
template <class Edit>
RecordChanges changesOf(const Edit* first, const Edit* last) {
    // Gone means added and removed again since the last notice: listeners never saw the record, so
    // it is reported nowhere.
    enum class State { Added, Changed, Removed, Gone };
    // Searched from the start for each edit, which stays cheap because the caller passes at most
    // 512 edits.
    std::vector<std::pair<QString, State>> seen;  // in order of first mention
    auto find = [&](const QString& id) -> State* {
        for (auto& [s, state] : seen)
            if (s == id) return &state;
        return nullptr;
    };
    for (const Edit* e = first; e != last; ++e) {
        using Kind = typename Edit::Kind;
        switch (e->kind) {
        case Kind::Added:
            // A record removed and then added again counts as changed, since listeners still hold
            // the earlier one.
            if (State* s = find(e->after->id)) *s = *s == State::Removed ? State::Changed : State::Added;
            else seen.emplace_back(e->after->id, State::Added);
            break;
        case Kind::Replaced:
            // A replacement under a new id is a removal and an addition. If A was added and then
            // became B, A ends as Gone and B as Added.
            if (e->before->id != e->after->id) {
                if (State* s = find(e->before->id)) *s = *s == State::Added ? State::Gone : State::Removed;
                else seen.emplace_back(e->before->id, State::Removed);
                if (State* s = find(e->after->id)) *s = *s == State::Removed ? State::Changed : State::Added;
                else seen.emplace_back(e->after->id, State::Added);
            } else if (!find(e->after->id)) {
                // Only a first mention is noted: a record added and then edited stays Added.
                seen.emplace_back(e->after->id, State::Changed);
            }
            break;
        case Kind::Removed:
            if (State* s = find(e->before->id)) *s = *s == State::Added ? State::Gone : State::Removed;
            else seen.emplace_back(e->before->id, State::Removed);
            break;
        }
    }
    RecordChanges out;
    for (auto& [id, state] : seen) {
        switch (state) {
        case State::Added: out.added.push_back(id); break;
        case State::Changed: out.changed.push_back(id); break;
        case State::Removed: out.removed.push_back(id); break;
        case State::Gone: break;
        }
    }
    return out;
}
}  // namespace

// Comparing also moves the baseline, so this must run once per notice; a second call straight
// after would find nothing. Until loading is done the firm counts as empty, so the first notice
// with a loaded firm reports a switch.
StoreChange AppStore::changeSinceNotice() {
    StoreChange change;
    const QString firm = loaded_ ? firmId() : QString();
    change.firmSwitched = firm != noticedFirm_;
    // Settings are compared as JSON text, so a change to any field that is written out is noticed.
    std::string settings = JsonIo::dump(data_.settings.toJson());
    change.settings = settings != noticedSettings_ || data_.needsOnboarding != noticedOnboarding_;
    eachList(data_, [&](StoreList list, const auto& table) {
        const std::size_t i = std::size_t(list);
        auto& out = change.lists[i];
        if (change.firmSwitched) {
            out.reset = true;
        } else if (noticedRevisions_[i] != table.revision()) {
            const auto edits = table.editsSince(noticedMarks_[i]);
            // A long run of edits (a whole firm removed) is as well followed from the list.
            if (edits && edits->second - edits->first <= 512) out = changesOf(edits->first, edits->second);
            else out.reset = true;
        }
        // Stored for every list, also after a reset, so that the next notice starts from here.
        noticedMarks_[i] = table.mark();
        noticedRevisions_[i] = table.revision();
    });
    noticedFirm_ = firm;
    noticedSettings_ = std::move(settings);
    noticedOnboarding_ = data_.needsOnboarding;
    return change;
}

void AppStore::notify() {
    StoreChange change = changeSinceNotice();
    change.serial = ++noticeSerial_;
    emit recordsChanged(change);
    emit changed();
}

// Listeners are told even when the save fails, because the data in memory has changed already.
// Saving first means that they find saveError_ up to date.
void AppStore::commit(bool triggerPush) {
    persist(triggerPush);
    notify();
}

bool AppStore::persist(bool triggerPush) {
    // While the data is being replaced, the save is only noted and true is returned. A wish to
    // push is kept once made: false followed by true stays true, and an empty value means that no
    // save is waiting.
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
    // The new state is accepted only after the write succeeded. After a failure the old one stays,
    // so the next save works out the same changes again.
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
    // Shared by the timer and the sync callback, which both outlive this call; whichever comes
    // first proceeds and the other does nothing.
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
    // Comes after the timer is created, since proceed stops that timer and may be called at once.
    sync_->ensureInitialized(proceed);
}

void AppStore::retryOpening(std::function<void()> done) {
    if (loaded_ || opening_) return;
    bootstrapDone_ = std::move(done);
    // A retry does not wait for the sync service again; only the books have to open.
    cloudStarted_ = true;
    startOpening();
}

void AppStore::startOpening() {
    if (opening_ || loaded_) return;
    opening_ = true;
    opened_.reset();
    progress_.reset();
    // A std::thread may not be assigned over while it is joinable, so an earlier one is joined
    // first.
    if (opener_.joinable()) opener_.join();
    opener_ = std::thread([this] {
        auto result = openBooks();
        progress_.enter(OpeningProgress::Stage::Done);
        // The result goes back to the store's own thread through its event loop, so opening_ and
        // opened_ are never written from the worker.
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
    // Both the cloud side and the books side call this; the first to arrive returns here and the
    // second carries on.
    if (!cloudStarted_ || !opened_) return;
    const auto opening = std::move(opened_);
    opened_.reset();
    takeOpening(*opening);
    if (auto done = std::move(bootstrapDone_)) {
        // Emptied before the call, so the callback may itself start a retry and set a new one.
        bootstrapDone_ = {};
        done();
    }
}
