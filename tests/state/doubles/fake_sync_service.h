/*
 * This fake stands in for the cloud in store tests and runs its callbacks inside the call itself,
 * with no network or threads; only a start-up held back by the test finishes later. Its answers
 * and its records live in a shared State, so a test can steer and inspect the service after
 * handing it to a store. Most calls log themselves first and then consult failWith, so a failed
 * attempt still appears in the log.
 */
#pragma once
#include <QStringList>

#include "state/sync_service.h"

// A cloud service that answers from what the test set up. Calls are recorded by name.
class FakeSyncService : public SyncService {
public:
    struct State {
        bool initialized = false;
        std::optional<CloudUser> user;
        // When false, ensureInitialized keeps its callback for the test to complete (or never).
        bool initCompletesAtOnce = true;
        std::vector<std::function<void()>> pendingInit;
        QStringList calls;
        std::vector<Json> pushed;
        std::optional<Json> cloudSnapshot;
        // Stays in force until the test clears it. Start-up, sign-out and subscribing ignore it
        // and succeed regardless.
        std::optional<SyncError> failWith;
        std::optional<PublicStorefront> storefront;  // what fetchPublicStorefront finds
        bool signUpGivesSession = false;             // false: the e-mail awaits confirmation
    };

    // The default argument is evaluated at each call, so services built without a state do not
    // share one.
    explicit FakeSyncService(std::shared_ptr<State> state = std::make_shared<State>()) : state_(std::move(state)) {}
    std::shared_ptr<State> state() const { return state_; }

    // Completes the kept ensureInitialized calls, as a client start that finished.
    static void finishInit(const std::shared_ptr<State>& state) {
        // Set before the callbacks run, so that they already see an initialized service and its
        // user.
        state->initialized = true;
        // The list is moved out first because a callback may call ensureInitialized again, and
        // appending to the vector being looped over would invalidate the loop.
        auto pending = std::move(state->pendingInit);
        state->pendingInit.clear();
        for (auto& done : pending) done();
    }

    void ensureInitialized(std::function<void()> done) override {
        state_->calls << QStringLiteral("ensureInitialized");
        if (state_->initCompletesAtOnce) {
            state_->initialized = true;
            done();
        } else {
            state_->pendingInit.push_back(std::move(done));
        }
    }
    bool isInitialized() const override { return state_->initialized; }
    std::optional<CloudUser> currentUser() const override {
        // A user set up by the test stays hidden until initialization completes, like a stored
        // session that is not loaded yet.
        return state_->initialized ? state_->user : std::nullopt;
    }
    void signInWithEmail(const QString& email, const QString&, SyncDone done) override {
        state_->calls << QStringLiteral("signIn ") + email;
        // Returning here leaves the previous user in place, so a failed sign-in changes nothing
        // but the log.
        if (state_->failWith) return done(state_->failWith);
        // The user gets the trimmed address while the log keeps it as typed: \" a@b \" is logged
        // with its spaces and signed in without them.
        state_->user = CloudUser{QStringLiteral("user-1"), email.trimmed()};
        done(std::nullopt);
    }
    void signUpWithEmail(const QString&, const QString& email, const QString&,
                         std::function<void(SyncResult<AuthResponse>)> done) override {
        state_->calls << QStringLiteral("signUp ") + email;
        if (state_->failWith) return done(SyncResult<AuthResponse>::failure(*state_->failWith));
        // Not an error: the call succeeds without a session or user, and nobody becomes signed in.
        if (!state_->signUpGivesSession) return done(SyncResult<AuthResponse>::success(AuthResponse{false, std::nullopt}));
        state_->user = CloudUser{QStringLiteral("user-1"), email.trimmed()};
        done(SyncResult<AuthResponse>::success(AuthResponse{true, state_->user}));
    }
    void signOut(SyncDone done) override {
        state_->calls << QStringLiteral("signOut");
        state_->user.reset();
        done(std::nullopt);
    }
    void deleteAccount(SyncDone done) override {
        state_->calls << QStringLiteral("deleteAccount");
        // The user is left set even on success, so signing out remains a separate step.
        done(state_->failWith);
    }
    void pushSnapshot(const Json& snapshot, SyncDone done) override {
        state_->calls << QStringLiteral("push");
        if (state_->failWith) return done(state_->failWith);
        // Only successful pushes land here, so comparing its size with the \"push\" entries in the
        // log shows how many failed.
        state_->pushed.push_back(snapshot);
        done(std::nullopt);
    }
    void pullSnapshot(std::function<void(SyncResult<std::optional<Json>>)> done) override {
        state_->calls << QStringLiteral("pull");
        if (state_->failWith) return done(SyncResult<std::optional<Json>>::failure(*state_->failWith));
        // An unset snapshot is still a success, carrying an empty optional: the cloud was reached
        // and holds nothing.
        done(SyncResult<std::optional<Json>>::success(state_->cloudSnapshot));
    }
    // The handler is dropped, so no remote change ever reaches the store through this fake.
    void subscribeRealtime(RealtimeHandler, SyncDone done) override {
        state_->calls << QStringLiteral("subscribe");
        done(std::nullopt);
    }
    void deleteRemoteRow(const QString& table, const QString& id) override {
        // Logged as one entry, so table \"parties\" and id \"p_1\" give \"delete parties/p_1\".
        state_->calls << QStringLiteral("delete ") + table + QStringLiteral("/") + id;
    }
    void sendPasswordReset(const QString& email, SyncDone done) override {
        state_->calls << QStringLiteral("reset ") + email;
        done(state_->failWith);
    }
    QString storeSlugFor(const FirmProfile& firm, const std::optional<QString>& ownerIdOverride) const override {
        // An override wins even when it holds an empty string; then comes the signed-in user's id,
        // and an empty owner if there is none. The user is read directly, so initialization plays
        // no part.
        const QString owner = ownerIdOverride ? *ownerIdOverride : state_->user ? state_->user->id : QString();
        return PublicStorefront::slugFor(firm.onlineStoreSlug, firm.name, owner);
    }
    void fetchPublicStorefront(const QString& slug,
                               std::function<void(SyncResult<std::optional<PublicStorefront>>)> done) override {
        state_->calls << QStringLiteral("fetchStorefront ") + slug;
        if (state_->failWith) return done(SyncResult<std::optional<PublicStorefront>>::failure(*state_->failWith));
        // The slug is only logged, not matched: whatever the test stored is returned for any slug,
        // and an unset storefront means not found.
        done(SyncResult<std::optional<PublicStorefront>>::success(state_->storefront));
    }
    void submitPublicOnlineOrder(const OnlineOrder& order, const PublicStorefront&, SyncDone done) override {
        // Only the order's id is kept, so a test cannot check the order's contents here.
        state_->calls << QStringLiteral("submitOrder ") + order.id;
        done(state_->failWith);
    }

private:
    std::shared_ptr<State> state_;
};
