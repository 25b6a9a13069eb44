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
    void signOut(SyncDone done) override;
    void deleteAccount(SyncDone done) override;
    void pushSnapshot(const Json& snapshot, SyncDone done) override;
    void pullSnapshot(std::function<void(SyncResult<std::optional<Json>>)> done) override;
    void subscribeRealtime(RealtimeHandler handler, SyncDone done) override;
    void deleteRemoteRow(const QString& table, const QString& id) override;

    static SyncError notInitialized();
};
