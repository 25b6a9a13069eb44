#pragma once
#include <QString>
#include <functional>
#include <optional>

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
