#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "models/firm_profile.h"
#include "models/online_order.h"
#include "models/public_storefront.h"
#include "utils/json_io.h"

// The signed-in account of the cloud backend.
struct CloudUser {
    QString id;
    QString email;
};

// A failure of a cloud operation. The service's own precondition failures are state errors and
// print with the prefix "Bad state: "; the backend's errors print as they came.
struct SyncError {
    QString message;
    bool isStateError = false;

    static SyncError state(const QString& message) { return {message, true}; }
    static SyncError backend(const QString& message) { return {message, false}; }
    QString printed() const { return isStateError ? QStringLiteral("Bad state: ") + message : message; }
};

// A value, or the failure that stopped the operation.
template <class T>
struct SyncResult {
    std::optional<T> value;
    std::optional<SyncError> error;

    static SyncResult success(T v) { return {std::move(v), std::nullopt}; }
    static SyncResult failure(SyncError e) { return {std::nullopt, std::move(e)}; }
    bool ok() const { return !error.has_value(); }
};

// Completion of an operation without a result: the failure, or nothing on success.
using SyncDone = std::function<void(std::optional<SyncError>)>;

// What the backend answered to a sign-up: a session when the account can be used at once, none
// while the e-mail address waits for confirmation.
struct AuthResponse {
    bool hasSession = false;
    std::optional<CloudUser> user;
};

enum class RealtimeChange { Insert, Update, Delete };
// Called for a change of one row: the table, the kind of change and the new row's values.
using RealtimeHandler = std::function<void(const QString& table, RealtimeChange change, const Json& row)>;

// The store's cloud service. Every asynchronous operation completes exactly once, through its
// callback, on the event loop; none blocks. The store owns its one service for the life of the
// process.
class SyncService {
public:
    virtual ~SyncService() = default;

    // Starts the process-wide backend client once. Never fails; a failed start leaves the service
    // uninitialised (the next call tries again). May take long: the caller limits its wait.
    virtual void ensureInitialized(std::function<void()> done) = 0;
    virtual bool isInitialized() const = 0;

    // The signed-in user; none when not initialised or nobody is signed in.
    virtual std::optional<CloudUser> currentUser() const = 0;
    bool isSignedIn() const { return currentUser().has_value(); }
    QString currentEmail() const {
        const auto user = currentUser();
        return user ? user->email : QString();
    }

    virtual void signInWithEmail(const QString& email, const QString& password, SyncDone done) = 0;
    virtual void signUpWithEmail(const QString& businessName, const QString& email, const QString& password,
                                 std::function<void(SyncResult<AuthResponse>)> done) = 0;
    // Asks the backend to send its password-reset e-mail to the (trimmed) address.
    virtual void sendPasswordReset(const QString& email, SyncDone done) = 0;
    virtual void signOut(SyncDone done) = 0;
    virtual void deleteAccount(SyncDone done) = 0;

    // Upserts the settings and every record of every firm, given in the shape of the saved snapshot.
    virtual void pushSnapshot(const Json& snapshot, SyncDone done) = 0;
    // The cloud's data set in the shape of the saved snapshot, or none when the cloud holds no firm.
    virtual void pullSnapshot(std::function<void(SyncResult<std::optional<Json>>)> done) = 0;

    virtual void subscribeRealtime(RealtimeHandler handler, SyncDone done) = 0;
    // Started without waiting; failures are only logged, never reported.
    virtual void deleteRemoteRow(const QString& table, const QString& id) = 0;

    // The public slug of the firm's storefront, with the suffix of `ownerIdOverride` or else of
    // the signed-in user (none while signed out).
    virtual QString storeSlugFor(const FirmProfile& firm,
                                 const std::optional<QString>& ownerIdOverride = std::nullopt) const = 0;
    // A published storefront with its items by slug (no sign-in needed), or none when no active
    // storefront has that slug.
    virtual void fetchPublicStorefront(const QString& slug,
                                       std::function<void(SyncResult<std::optional<PublicStorefront>>)> done) = 0;
    // Inserts a customer's order into the storefront owner's orders (no sign-in needed).
    virtual void submitPublicOnlineOrder(const OnlineOrder& order, const PublicStorefront& storefront,
                                         SyncDone done) = 0;
};
