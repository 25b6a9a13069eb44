/*
 * Answers sync calls on the spot, without any network: a callback runs before the method that took
 * it returns. Account, snapshot and storefront operations hand back the error built by
 * notInitialized, while signing out and subscribing report no error. No state is kept, so calls
 * may come in any order.
 */
#include "state/offline_sync_service.h"

#include <QDebug>

SyncError OfflineSyncService::notInitialized() {
    return SyncError::state(QStringLiteral("Supabase is not initialized yet. Check your internet connection and restart."));
}

// An empty callback is accepted here; the other methods call theirs unchecked, so they need a
// callable one.
void OfflineSyncService::ensureInitialized(std::function<void()> done) {
    qDebug().noquote() << QStringLiteral("Supabase init skipped/failed: no cloud endpoint in this build");
    if (done) done();
}

void OfflineSyncService::signInWithEmail(const QString&, const QString&, SyncDone done) { done(notInitialized()); }

void OfflineSyncService::signUpWithEmail(const QString&, const QString&, const QString&,
                                         std::function<void(SyncResult<AuthResponse>)> done) {
    done(SyncResult<AuthResponse>::failure(notInitialized()));
}

void OfflineSyncService::sendPasswordReset(const QString&, SyncDone done) { done(notInitialized()); }

void OfflineSyncService::signOut(SyncDone done) { done(std::nullopt); }

void OfflineSyncService::deleteAccount(SyncDone done) { done(notInitialized()); }

void OfflineSyncService::pushSnapshot(const Json&, SyncDone done) { done(notInitialized()); }

void OfflineSyncService::pullSnapshot(std::function<void(SyncResult<std::optional<Json>>)> done) {
    done(SyncResult<std::optional<Json>>::failure(notInitialized()));
}

// The handler is dropped, so it never fires even though the subscription reports no error.
void OfflineSyncService::subscribeRealtime(RealtimeHandler, SyncDone done) { done(std::nullopt); }

void OfflineSyncService::deleteRemoteRow(const QString&, const QString&) {}

// Without an override an empty owner id is passed on, because currentUser never has one to offer.
QString OfflineSyncService::storeSlugFor(const FirmProfile& firm, const std::optional<QString>& ownerIdOverride) const {
    return PublicStorefront::slugFor(firm.onlineStoreSlug, firm.name, ownerIdOverride.value_or(QString()));
}

void OfflineSyncService::fetchPublicStorefront(const QString&,
                                               std::function<void(SyncResult<std::optional<PublicStorefront>>)> done) {
    done(SyncResult<std::optional<PublicStorefront>>::failure(notInitialized()));
}

void OfflineSyncService::submitPublicOnlineOrder(const OnlineOrder&, const PublicStorefront&, SyncDone done) {
    done(notInitialized());
}
