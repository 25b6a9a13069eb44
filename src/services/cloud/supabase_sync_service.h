#pragma once
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "models/firm_profile.h"
#include "models/online_order.h"
#include "models/public_storefront.h"
#include "services/cloud/realtime_socket.h"
#include "services/cloud/session_vault.h"
#include "state/sync_service.h"
#include "utils/date_time.h"
#include "utils/json_io.h"

// The one client of the hosted backend: accounts, snapshot push and pull, row deletes and the
// realtime channel, over its auth, REST, realtime and function services. It keeps the session
// valid while the program runs (refreshing the access token ahead of its expiry) and across runs
// (in its session vault). Tokens, keys and passwords are never written to any log.
class SupabaseSyncService : public QObject, public SyncService {
    Q_OBJECT
public:
    struct Options {
        QString url;  // the project's base address; empty: the cloud is off in this build
        QString key;  // the publishable client key
        std::unique_ptr<SessionVault> vault;
        // Longest a request may take in all, however slowly its bytes arrive.
        int requestDeadlineMs = 60000;
        // How long a sign-in waits for the realtime channel before going on without it.
        int realtimeJoinWaitMs = 10000;
    };
    // The build's endpoint and key and the system's session vault.
    static Options standardOptions();

    explicit SupabaseSyncService(Options options, QObject* parent = nullptr);
    ~SupabaseSyncService() override;

    static inline const QString notInitializedMessage =
        QStringLiteral("Supabase is not initialized yet. Check your internet connection and restart.");

    // ---- Client and account
    void ensureInitialized(std::function<void()> done) override;
    bool isInitialized() const override { return initialized_; }
    std::optional<CloudUser> currentUser() const override;
    QString currentUserId() const;
    QString currentEmail() const;
    bool isSignedIn() const { return currentUser().has_value(); }

    void signInWithEmail(const QString& email, const QString& password, SyncDone done) override;
    void signUpWithEmail(const QString& businessName, const QString& email, const QString& password,
                         std::function<void(SyncResult<AuthResponse>)> done) override;
    void sendPasswordReset(const QString& email, SyncDone done) override;
    void signOut(SyncDone done) override;
    void deleteAccount(SyncDone done) override;
    QString storeSlugFor(const FirmProfile& firm,
                         const std::optional<QString>& ownerIdOverride = std::nullopt) const override;

    // ---- Snapshot (the saved snapshot's shape: "settings" and the fourteen lists)
    void pushSnapshot(const Json& snapshot, SyncDone done) override;
    void pullSnapshot(std::function<void(SyncResult<std::optional<Json>>)> done) override;
    // Rows the last pull left out because they could not be read, one line each.
    const QStringList& lastPullSkipped() const { return lastPullSkipped_; }

    // ---- Rows and realtime
    void deleteRemoteRow(const QString& table, const QString& id) override { deleteRemoteRow(table, id, {}); }
    void deleteRemoteRow(const QString& table, const QString& id, std::function<void()> done);
    void subscribeRealtime(RealtimeHandler handler, SyncDone done) override;
    void unsubscribeRealtime();
    bool isRealtimeJoined() const { return channel_ && channel_->isJoined(); }
    void suppressRealtimeEcho(int milliseconds = 3000);
    bool isSuppressingEcho() const;
    const DateTime& echoSuppressUntil() const { return echoSuppressUntil_; }

    // ---- Public storefront (no sign-in needed)
    void fetchPublicStorefront(const QString& slug,
                               std::function<void(SyncResult<std::optional<PublicStorefront>>)> done) override;
    void submitPublicOnlineOrder(const OnlineOrder& order, const PublicStorefront& storefront, SyncDone done) override;

signals:
    void sessionChanged();
    void realtimeJoined();

private:
    struct Session {
        QString accessToken, refreshToken;
        qint64 expiresAt = 0;  // seconds since the epoch
        CloudUser user;
    };
    struct Reply {
        int status = 0;  // 0: no answer
        QByteArray body;
        QString transportError;
        bool ok() const { return status >= 200 && status < 300; }
    };
    enum class Auth { Key, User };
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    void send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body, Auth auth,
              std::function<void(Reply)> done, const Headers& extra = {}, bool retried = false);
    void sendNow(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body, const QString& bearer,
                 const Headers& extra, std::function<void(Reply)> done);
    // The backend's message as it came; a server function's failure also names its status.
    static SyncError errorOf(const Reply& reply, bool withStatus = false);
    std::optional<SyncError> requireClient() const;

    bool takeSession(const Json& body);  // from an auth answer; false when it holds none
    void forgetSession();
    void keepSession();
    void scheduleRefresh();
    void refreshSession(std::function<void(bool ok)> done);
    void freshToken(bool force, std::function<void(QString)> done);

    void runPush(std::shared_ptr<struct PushRun> run);

    Options options_;
    QNetworkAccessManager* network_ = nullptr;
    bool initialized_ = false;
    std::optional<Session> session_;
    QTimer refreshTimer_;
    std::vector<std::function<void(bool)>> refreshWaiters_;
    RealtimeSocket* channel_ = nullptr;
    DateTime echoSuppressUntil_;
    QStringList lastPullSkipped_;
};
