// The store's side of the cloud mirror: when to push and pull, what a pull does to the data set,
// and the account flows.
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <set>
#include <unordered_map>

#include "state/app_store.h"
#include "state/order_notice.h"
#include "state/backup_file_service.h"
#include "state/firm_slugs.h"
#include "state/snapshot.h"
#include "utils/clock.h"

namespace {
constexpr int kPushDelayMs = 2000;
constexpr int kPullDelayMs = 700;

// The text promises that nothing was changed, so a caller must use this before it touches the data
// set.
SyncError keptCopyFailed(const BackupWrite& kept) {
    return SyncError::backend(QStringLiteral("The current data could not be kept as a backup file first (") + kept.error +
                              QStringLiteral("); nothing was changed."));
}

SyncError notSignedIn() { return SyncError::state(QStringLiteral("Please sign in to your Supabase account.")); }

// What changed in one list since the data set last matched the cloud. Records are never changed
// in place, so a record that is not the very object the base holds is new or edited.
template <class T>
struct Pending {
    std::vector<RecordPtr<T>> changed;
    std::vector<QString> deleted;
    bool empty() const { return changed.empty() && deleted.empty(); }
};

// Compares record objects by address, not by content. With A and B in the base and A, an edited B
// and a new C now, `changed` gets B and C and `deleted` stays empty; if A were gone, its id would
// go to `deleted`.
template <class T>
Pending<T> pendingOf(const RecordTable<T>& base, const RecordTable<T>& now) {
    Pending<T> p;
    // Two tables on the very same rows cannot differ, so the maps are not built for a list nobody
    // touched.
    if (&base.rows() == &now.rows()) return p;
    std::unordered_map<QString, const T*> before;
    before.reserve(base.size());
    for (const auto& r : base) before.emplace(r->id, r.get());
    std::unordered_map<QString, bool> present;
    present.reserve(now.size());
    for (const auto& r : now) {
        present.emplace(r->id, true);
        const auto it = before.find(r->id);
        if (it == before.end() || it->second != r.get()) p.changed.push_back(r);
    }
    for (const auto& r : base)
        if (!present.count(r->id)) p.deleted.push_back(r->id);
    return p;
}

// Lays the pending changes of one list over another copy of it. A local edit replaces the whole
// record with the same id, not single fields. The result tells whether there was anything to lay
// over, which later decides whether a push must follow.
template <class T>
bool reapply(RecordTable<T>& onto, const Pending<T>& p) {
    if (p.empty()) return false;
    for (const auto& r : p.changed) onto.replaceOrAppend(r);
    if (!p.deleted.empty()) {
        // The ids go into a map so that one pass over the list removes them all.
        const std::unordered_map<QString, bool> gone = [&] {
            std::unordered_map<QString, bool> m;
            for (const auto& id : p.deleted) m.emplace(id, true);
            return m;
        }();
        onto.removeIf([&](const T& r) { return gone.count(r.id) > 0; });
    }
    return true;
}

// Every list of three data sets side by side.
template <class F>
void forEachList(DataSet& onto, const DataSet& base, const DataSet& local, F f) {
    // `f` must be generic, as each list has its own record type. A list left out here would lose
    // its unpushed edits in a silent pull. The settings are no list and are compared separately
    // there.
    f(onto.firms, base.firms, local.firms);
    f(onto.staff, base.staff, local.staff);
    f(onto.godowns, base.godowns, local.godowns);
    f(onto.parties, base.parties, local.parties);
    f(onto.items, base.items, local.items);
    f(onto.stockAdjustments, base.stockAdjustments, local.stockAdjustments);
    f(onto.documents, base.documents, local.documents);
    f(onto.payments, base.payments, local.payments);
    f(onto.bankAccounts, base.bankAccounts, local.bankAccounts);
    f(onto.cheques, base.cheques, local.cheques);
    f(onto.loans, base.loans, local.loans);
    f(onto.cashAdjustments, base.cashAdjustments, local.cashAdjustments);
    f(onto.bankTransfers, base.bankTransfers, local.bankTransfers);
    f(onto.onlineOrders, base.onlineOrders, local.onlineOrders);
}

// The cloud table each list of the snapshot comes from, for telling the owner which row failed.
const char* cloudTableOf(const char* key) {
    static const std::pair<const char*, const char*> tables[] = {
        {"firms", "firms"}, {"staff", "staff_members"}, {"godowns", "godowns"}, {"parties", "parties"},
        {"items", "inventory_items"}, {"stockAdjustments", "stock_adjustments"}, {"documents", "documents"},
        {"payments", "payments"}, {"bankAccounts", "bank_accounts"}, {"cheques", "cheques"}, {"loans", "loans"},
        {"cashAdjustments", "cash_adjustments"}, {"bankTransfers", "bank_transfers"}, {"onlineOrders", "online_orders"}};
    for (const auto& [list, table] : tables)
        if (qstrcmp(list, key) == 0) return table;
    return key;
}

QString recordIdOf(const Json& record) {
    // This is called for records that already failed to read, so the shape is checked at each
    // step: reading an id that is not text would throw again while the message is being built.
    return record.is_object() && record.contains("id") && record["id"].is_string()
               ? QString::fromStdString(record["id"].get<std::string>())
               : QStringLiteral("(no id)");
}

// Checks each record of one pulled list. Online orders that cannot be read are dropped and noted,
// since anyone may place one into a live storefront; any other unreadable row is the owner's own
// data, and loading the rest without it would delete the good local copy, so it fails the pull.
template <class T>
std::optional<QString> checkReadable(Json& snapshot, const char* key, QStringList& skipped) {
    // A list that is absent or not an array passes here, as there are no records to try.
    const auto it = snapshot.find(key);
    if (it == snapshot.end() || !it->is_array()) return std::nullopt;
    const bool droppable = qstrcmp(key, "onlineOrders") == 0;
    Json kept = Json::array();
    // Each record is read once as a trial and the result is thrown away; only the exception
    // matters. The readable orders are gathered in `kept` and put back after the loop, because the
    // loop is still walking the original array.
    for (const Json& record : *it) {
        try {
            (void)T::fromJson(record);
            if (droppable) kept.push_back(record);
        } catch (const std::exception& e) {
            const QString what = QStringLiteral("%1 %2 (%3)").arg(QLatin1String(cloudTableOf(key)), recordIdOf(record), QString::fromUtf8(e.what()));
            if (!droppable) return what;
            skipped << what;
        }
    }
    if (droppable) *it = std::move(kept);
    return std::nullopt;
}

// The first row of the pulled snapshot that cannot be read, if any; unreadable online orders are
// removed from it and listed in `skipped`.
std::optional<QString> firstUnreadableRow(Json& snapshot, QStringList& skipped) {
    if (const auto s = snapshot.find("settings"); s != snapshot.end()) {
        try {
            (void)AppSettings::fromJson(*s);
        } catch (const std::exception& e) {
            return QStringLiteral("user_settings (%1)").arg(QString::fromUtf8(e.what()));
        }
    }
    // The first bad row ends the checking, since the later calls then do nothing. Online orders
    // come last and never set `bad`, so `skipped` is filled only when all the other lists were
    // readable.
    std::optional<QString> bad;
    auto check = [&]<class T>(const char* key) {
        if (!bad) bad = checkReadable<T>(snapshot, key, skipped);
    };
    check.operator()<FirmProfile>("firms");
    check.operator()<StaffMember>("staff");
    check.operator()<Godown>("godowns");
    check.operator()<Party>("parties");
    check.operator()<InventoryItem>("items");
    check.operator()<StockAdjustment>("stockAdjustments");
    check.operator()<BusinessDocument>("documents");
    check.operator()<PaymentRecord>("payments");
    check.operator()<BankAccount>("bankAccounts");
    check.operator()<ChequeRecord>("cheques");
    check.operator()<LoanAccount>("loans");
    check.operator()<CashAdjustment>("cashAdjustments");
    check.operator()<BankTransfer>("bankTransfers");
    check.operator()<OnlineOrder>("onlineOrders");
    return bad;
}

}  // namespace

QString AppStore::defaultSafetyBackupFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/backups");
}

bool AppStore::isSupabaseSignedIn() const { return sync_->currentUser().has_value(); }

QString AppStore::supabaseEmail() const { return sync_->currentEmail(); }

void AppStore::schedulePush() {
    pushTimer_->start(kPushDelayMs, [this] { pushAllToSupabase(true, {}); });
}

void AppStore::schedulePull() {
    pullTimer_->start(kPullDelayMs, [this] { pullAllFromSupabase(true, {}); });
}

// Only items, documents and parties count. A data set with a firm, a godown and a bank account but
// none of these three still counts as having no records, and may then be filled from the cloud.
bool AppStore::hasNoLocalRecords() const {
    return data_.items.empty() && data_.documents.empty() && data_.parties.empty();
}

// The copy shares the record objects with the data set, so comparing the two right afterwards
// finds nothing pending.
void AppStore::markInSyncWithCloud() { cloudBase_ = data_; }

// ---------------------------------------------------------------- push and pull

void AppStore::pushAllToSupabase(bool silent, SyncDone done) {
    if (!done) done = [](std::optional<SyncError>) {};
    // A silent push without a user ends as if it had succeeded, so background callers need no
    // check of their own.
    if (!sync_->currentUser()) return done(silent ? std::nullopt : std::optional(notSignedIn()));
    if (!silent) {
        isSyncing_ = true;
        syncError_.reset();
        notify();
    }
    // This must come before the copy below, so that the pushed data and the later base both hold
    // the corrected slugs.
    giveSharedSlugsTheirOwn();
    // The copy fixes what this push stands for. A record edited while the push runs becomes a new
    // object in `data_`, so it differs from `pushed` and is still found as pending afterwards.
    const DataSet pushed = data_;
    sync_->pushSnapshot(Snapshot::toJson(pushed, AppClock::now().toLocal()), [this, pushed, silent, done](std::optional<SyncError> error) {
        if (!error) {
            const DateTime now = AppClock::now().toLocal();
            lastCloudSync_ = now;
            data_.settings = data_.settings.copyWith({.lastSyncedAt = now});
            syncError_.reset();
            // What was pushed is now the cloud's; edits made while it ran are still pending.
            cloudBase_ = pushed;
            // The base takes the settings with the new sync time; otherwise that stamp alone would
            // look like a local settings edit at the next silent pull.
            cloudBase_.settings = data_.settings;
            // Saved without asking for a push, or each finished push would set off the next one.
            persist(false);
        } else {
            // The base stays as it was after a failure, so everything not yet pushed remains
            // pending.
            syncError_ = error->printed();
        }
        isSyncing_ = false;
        notify();
        done(silent ? std::nullopt : error);
    });
}

void AppStore::pullAllFromSupabase(bool silent, std::function<void(SyncResult<bool>)> done) {
    if (!done) done = [](SyncResult<bool>) {};
    if (!sync_->currentUser())
        return done(silent ? SyncResult<bool>::success(false) : SyncResult<bool>::failure(notSignedIn()));
    if (!silent) {
        isSyncing_ = true;
        syncError_.reset();
        notify();
    }
    sync_->pullSnapshot([this, silent, done](SyncResult<std::optional<Json>> result) {
        // Every failure below leaves through here before `data_` is assigned, so the local records
        // stay as they were. A silent caller gets a success of false, the same as when the cloud
        // holds no copy; only `syncError_` tells the two apart.
        auto fail = [&](const SyncError& e) {
            syncError_ = e.printed();
            isSyncing_ = false;
            notify();
            done(silent ? SyncResult<bool>::success(false) : SyncResult<bool>::failure(e));
        };
        if (!result.ok()) return fail(*result.error);
        // The account has no copy in the cloud yet. That is not an error, and neither the data set
        // nor the base is touched.
        if (!result.value->has_value()) {
            isSyncing_ = false;
            notify();
            return done(SyncResult<bool>::success(false));
        }
        Json snapshot = std::move(**result.value);
        QStringList skipped;
        if (const auto bad = firstUnreadableRow(snapshot, skipped))
            return fail(SyncError::backend(QStringLiteral("A cloud row could not be read: ") + *bad +
                                           QStringLiteral(". Nothing was loaded; the data on this device is kept.")));
        DataSet pulled;
        try {
            pulled = Snapshot::readDataSet(snapshot);
        } catch (const std::exception& e) {
            return fail(SyncError::backend(QStringLiteral("The cloud copy could not be read: ") + QString::fromUtf8(e.what())));
        }

        bool reapplied = false;
        // Taken before local edits are laid over `pulled`. It becomes the new base, so those edits
        // still differ from it and count as pending until a push carries them.
        const DataSet cloud = pulled;
        AppSettings settings = pulled.settings;
        if (!silent) {
            // The owner asked for the cloud's copy: it replaces the data here entirely, once a copy of
            // that data is kept, and the push still pending would only send back what was replaced.
            if (!(data_.needsOnboarding && hasNoLocalRecords())) {
                const BackupWrite kept = keepLocalBackup();
                if (!kept.ok()) return fail(keptCopyFailed(kept));
            }
            pushTimer_->stop();
        } else if (signInReplacing_) {
            // Nothing typed before signing in is lost: the local data set goes to a backup file first.
            keepSafetyBackup();
            // Cleared by the first pull that loads a copy. If the session's own pull did so, the
            // second pull of the sign-in takes the branch below and writes no further backup; if
            // it did not, the flag is still set for the second one.
            signInReplacing_ = false;
        } else {
            // Local edits the cloud has not had yet are laid over its copy instead of being lost.
            forEachList(pulled, cloudBase_, data_, [&](auto& onto, const auto& base, const auto& local) {
                // `reapply` stands on the left of the `||` on purpose: the other way round, the
                // first list with pending changes would keep all later lists from being laid over.
                reapplied = reapply(onto, pendingOf(base, local)) || reapplied;
            });
            // Settings are held by value and have no object to compare, so their JSON text is
            // compared. If it differs, the local settings win as a whole.
            if (JsonIo::dump(cloudBase_.settings.toJson()) != JsonIo::dump(data_.settings.toJson())) {
                settings = data_.settings;
                reapplied = true;
            }
        }

        const DateTime now = AppClock::now().toLocal();
        data_ = std::move(pulled);
        data_.needsOnboarding = false;
        data_.settings = settings.copyWith({.lastSyncedAt = now});
        cloudBase_ = cloud;
        // With nothing laid over, the base takes the new sync time too, so the stamp is not
        // mistaken for an edit. Otherwise it keeps the cloud's own settings, so that local
        // settings laid over them stay pending.
        if (!reapplied) cloudBase_.settings = data_.settings;
        lastCloudSync_ = now;
        syncError_.reset();
        // Dropped orders leave a message in `syncError_` although the pull succeeds, so callers
        // must look at the yielded value first.
        if (!skipped.isEmpty()) {
            syncError_ = QStringLiteral("Skipped %1 unreadable online order(s): %2").arg(skipped.size()).arg(skipped.join(QStringLiteral("; ")));
            qWarning("%s", qPrintable(*syncError_));
        }
        persist(false);
        isSyncing_ = false;
        notify();
        // The laid-over edits exist only on this device so far. Once that push succeeds the base
        // matches, so the next pull finds nothing pending and the two do not set each other off
        // for ever.
        if (reapplied && sync_->isSignedIn()) schedulePush();
        done(SyncResult<bool>::success(true));
    });
}

// Storefronts are keyed by their slug, so two firms on one slug make the whole push fail. Firms
// made before every firm got a slug of its own can still share one: the first keeps it and each
// later one gets its own, saved before it is pushed.
void AppStore::giveSharedSlugsTheirOwn() {
    std::set<QString> seen;
    bool changed = false;
    for (std::size_t i = 0; i < data_.firms.size(); ++i) {
        const RecordPtr<FirmProfile> firm = data_.firms[i];
        // `insert` reports whether the slug was still free. With slugs a, a, b the first firm
        // keeps a, the second gets one of its own, which is noted as taken as well, and the third
        // keeps b.
        if (seen.insert(sync_->storeSlugFor(*firm)).second) continue;
        FirmProfile::Changes c;
        c.onlineStoreSlug = FirmSlugs::ownSlug(*firm, data_.firms, *sync_);
        const FirmProfile own = firm->copyWith(c);
        seen.insert(sync_->storeSlugFor(own));
        // Replaced at once, so that `ownSlug` sees the new slug in the list when a later firm
        // needs one.
        data_.firms.replaceAt(i, std::make_shared<const FirmProfile>(own));
        changed = true;
    }
    if (!changed) return;
    persist(false);
    notify();
}

BackupWrite AppStore::keepLocalBackup() {
    const QString folder = safetyBackupFolder_.isEmpty() ? defaultSafetyBackupFolder() : safetyBackupFolder_;
    // Written record by record: a large data set never exists as a whole document tree.
    const std::string text = Snapshot::writeIndentedText(data_, AppClock::now().toLocal());
    // The byte array only borrows the memory of `text`, which must therefore live until `keepCopy`
    // has returned.
    BackupWrite kept = BackupFileService::keepCopy(folder, activeFirm()->name,
                                                   QByteArray::fromRawData(text.data(), qsizetype(text.size())), AppClock::now());
    if (kept.ok()) lastSafetyBackup_ = kept.path;
    return kept;
}

void AppStore::keepSafetyBackup() {
    const BackupWrite kept = keepLocalBackup();
    if (!kept.ok())
        qWarning("The local data could not be kept as %s before loading the cloud copy: %s", qPrintable(kept.path),
                 qPrintable(kept.error));
}

// ---------------------------------------------------------------- session

void AppStore::activateSupabaseSession(bool pullAlways, std::function<void()> done) {
    // The data is looked at only once the subscription has answered, and a failed subscription
    // does not stop the pull. `done` runs on every path, also when nobody is signed in.
    if (!done) done = [] {};
    if (!sync_->currentUser()) return done();
    sync_->subscribeRealtime([this](const QString& table, RealtimeChange change, const Json& row) { onRealtimeChange(table, change, row); },
                             [this, pullAlways, done](std::optional<SyncError>) {
                                 if (pullAlways || data_.needsOnboarding || hasNoLocalRecords())
                                     pullAllFromSupabase(true, [done](SyncResult<bool>) { done(); });
                                 else
                                     done();
                             });
}

// The row serves only for the notice and is never put into the data set; the records arrive with
// the scheduled pull. The lookup lets the notice code see whether the order is already stored
// here.
void AppStore::onRealtimeChange(const QString& table, RealtimeChange change, const Json& row) {
    if (table == QLatin1String("online_orders") && change == RealtimeChange::Insert && onNotice_) {
        const auto notice = noticeForNewOrder(row, [this](const QString& id) { return data_.onlineOrders.indexOf(id) >= 0; });
        if (notice) onNotice_(notice->text, notice->orderId);
    }
    schedulePull();
}

// Fills only a blank address, and only with text holding an @. The active firm can be the built-in
// one, which need not be in the list, hence the index check. This changes memory only and neither
// saves nor notifies.
void AppStore::fillEmptyFirmEmail(const QString& email) {
    const QString address = email.trimmed();
    const RecordPtr<FirmProfile> firm = activeFirm();
    if (!firm->email.trimmed().isEmpty() || !address.contains(QLatin1Char('@'))) return;
    const auto i = data_.firms.indexOf(firm->id);
    if (i < 0) return;
    FirmProfile::Changes changes;
    changes.email = address;
    data_.firms.replaceAt(std::size_t(i), std::make_shared<const FirmProfile>(firm->copyWith(changes)));
}

void AppStore::signInSupabase(const QString& email, const QString& password, SyncDone done) {
    if (!done) done = [](std::optional<SyncError>) {};
    isSyncing_ = true;
    syncError_.reset();
    notify();
    auto fail = [this, done](const SyncError& e) {
        signInReplacing_ = false;
        syncError_ = e.printed();
        isSyncing_ = false;
        notify();
        done(e);
    };
    sync_->ensureInitialized([this, email, password, done, fail] {
        sync_->signInWithEmail(email, password, [this, email, done, fail](std::optional<SyncError> error) {
            if (error) return fail(*error);
            // Both pulls of a sign-in load the account's data in place of what was here.
            signInReplacing_ = true;
            activateSupabaseSession(false, [this, email, done] {
                // Cleared so that the test after the next pull sees only what that pull reported,
                // not a message left from the session's own one.
                syncError_.reset();
                pullAllFromSupabase(true, [this, email, done](SyncResult<bool> pulled) {
                    signInReplacing_ = false;
                    // The sign-in itself has succeeded by now, so `done` gets no error even when
                    // the data could not be loaded; that message stays in `syncError_`.
                    auto finish = [this, done](bool inSync) {
                        if (inSync) markInSyncWithCloud();
                        isSyncing_ = false;
                        notify();
                        done(std::nullopt);
                    };
                    if (pulled.ok() && *pulled.value) return finish(true);
                    // The cloud holds data that could not be read: pushing this device's data now would
                    // write over the good rows there. The sync card shows what failed.
                    if (syncError_) return finish(false);
                    // Reached only when the account has no cloud copy: the data on this device is
                    // then pushed as its first one.
                    fillEmptyFirmEmail(email);
                    pushAllToSupabase(true, [finish](std::optional<SyncError>) { finish(true); });
                });
            });
        });
    });
}

void AppStore::signUpSupabase(const QString& businessName, const QString& email, const QString& password,
                              std::function<void(SyncResult<bool>)> done) {
    if (!done) done = [](SyncResult<bool>) {};
    isSyncing_ = true;
    syncError_.reset();
    notify();
    const QString name = businessName.isEmpty() ? activeFirm()->name : businessName;
    sync_->ensureInitialized([this, name, email, password, done] {
        sync_->signUpWithEmail(name, email, password, [this, email, done](SyncResult<AuthResponse> response) {
            if (!response.ok()) {
                syncError_ = response.error->printed();
                isSyncing_ = false;
                notify();
                return done(SyncResult<bool>::failure(*response.error));
            }
            // Without a session nothing can be pushed yet, so this ends with false and leaves the
            // local data alone.
            if (!response.value->hasSession) {
                isSyncing_ = false;
                notify();
                return done(SyncResult<bool>::success(false));
            }
            fillEmptyFirmEmail(email);
            persist(false);
            activateSupabaseSession(false, [this, done] {
                pushAllToSupabase(true, [this, done](std::optional<SyncError>) {
                    isSyncing_ = false;
                    notify();
                    done(SyncResult<bool>::success(true));
                });
            });
        });
    });
}

void AppStore::signOutSupabase(SyncDone done) {
    if (!done) done = [](std::optional<SyncError>) {};
    // Stopped first, so that no push or pull already scheduled fires while signing out. The local
    // records are kept.
    pushTimer_->stop();
    pullTimer_->stop();
    sync_->signOut([this, done](std::optional<SyncError> error) {
        if (error) return done(error);
        syncError_.reset();
        notify();
        done(std::nullopt);
    });
}

void AppStore::deleteSupabaseAccount(SyncDone done) {
    if (!done) done = [](std::optional<SyncError>) {};
    // Deleting the account also wipes the local books: a copy of them is kept first.
    if (const BackupWrite kept = keepLocalBackup(); !kept.ok()) {
        syncError_ = keptCopyFailed(kept).printed();
        notify();
        return done(keptCopyFailed(kept));
    }
    pushTimer_->stop();
    pullTimer_->stop();
    isSyncing_ = true;
    syncError_.reset();
    notify();
    sync_->deleteAccount([this, done](std::optional<SyncError> error) {
        if (error) {
            syncError_ = error->printed();
            isSyncing_ = false;
            notify();
            return done(error);
        }
        // The local data is wiped only after the account is gone. The emptied data set then
        // becomes the base, since the removed records would otherwise count as deletions still to
        // be pushed.
        clearAllToCleanSlate();
        markInSyncWithCloud();
        isSyncing_ = false;
        notify();
        done(std::nullopt);
    });
}

void AppStore::syncSupabaseNow(SyncDone done) {
    if (!done) done = [](std::optional<SyncError>) {};
    if (!sync_->currentUser()) return done(SyncError::state(QStringLiteral("Please sign in with your Email ID first.")));
    auto push = [this, done] { pushAllToSupabase(false, done); };
    // A device with nothing of its own asks the cloud first, so that its empty data set is not
    // pushed over a good copy. A failed pull ends here, a loaded copy needs no push, and only a
    // cloud without a copy leads on to one.
    if (data_.needsOnboarding || hasNoLocalRecords()) {
        pullAllFromSupabase(false, [done, push](SyncResult<bool> pulled) {
            if (!pulled.ok()) return done(pulled.error);
            if (*pulled.value) return done(std::nullopt);
            push();
        });
        return;
    }
    push();
}

void AppStore::triggerCloudSync() { updateSettings(data_.settings.copyWith({.lastSyncedAt = AppClock::now().toLocal()})); }

void AppStore::onAppResumed(std::function<void()> done) {
    if (!sync_->currentUser()) {
        if (done) done();
        return;
    }
    // Pulls even when there are local records, to fetch what changed in the cloud while the app
    // was away; being silent, that pull keeps edits not pushed yet.
    activateSupabaseSession(true, std::move(done));
}
