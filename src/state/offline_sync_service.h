#pragma once
#include "state/sync_service.h"

// The service of a build without a cloud endpoint: it never starts, nobody is ever signed in,
// and every account operation fails with the not-initialised message.
class OfflineSyncService : public SyncService {
public:
    void ensureInitialized(std::function<void()> done) override;
    bool isInitialized() const override { return false; }
    std::optional<CloudUser> currentUser() const override { return std::nullopt; }

    void signInWithEmail(const QString& email, const QString& password, SyncDone done) override;
    void signUpWithEmail(const QString& businessName, const QString& email, const QString& password,
                         std::function<void(SyncResult<AuthResponse>)> done) override;
    void sendPasswordReset(const QString& email, SyncDone done) override;
    void signOut(SyncDone done) override;
    void deleteAccount(SyncDone done) override;
    void pushSnapshot(const Json& snapshot, SyncDone done) override;
    void pullSnapshot(std::function<void(SyncResult<std::optional<Json>>)> done) override;
    void subscribeRealtime(RealtimeHandler handler, SyncDone done) override;
    void deleteRemoteRow(const QString& table, const QString& id) override;
    // Nobody is signed in, so the slug carries only an override's suffix.
    QString storeSlugFor(const FirmProfile& firm,
                         const std::optional<QString>& ownerIdOverride = std::nullopt) const override;
    void fetchPublicStorefront(const QString& slug,
                               std::function<void(SyncResult<std::optional<PublicStorefront>>)> done) override;
    void submitPublicOnlineOrder(const OnlineOrder& order, const PublicStorefront& storefront, SyncDone done) override;

    static SyncError notInitialized();
};
