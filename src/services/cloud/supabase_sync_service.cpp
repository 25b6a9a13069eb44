/*
 * Talks to a Supabase backend over HTTP and a realtime socket: accounts, pushing and pulling the
 * owner's rows, and the public storefront. ensureInitialized comes first, as it makes the network
 * object and restores the kept session; before that, the other calls end without sending anything.
 * Requests for a user pass through send, which gets a token from freshToken and retries once after
 * a refusal, while sendNow does the HTTP work. session_ is shared by all of this: takeSession
 * fills it, refreshSession renews it and forgetSession drops it. Results come through callbacks,
 * some of which run before the call returns.
 */
#include "services/cloud/supabase_sync_service.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

#include "services/cloud/cloud_rows.h"
#include "utils/clock.h"

namespace {
// Upper limit of rows in one push request; a table of 450 rows goes out as 200, 200 and 50.
constexpr int kBatchSize = 200;
constexpr int kRequestTimeoutMs = 30000;
// A token this close to its end is renewed before use rather than sent and refused.
constexpr qint64 kRefreshMarginSecs = 60;

qint64 nowSecs() { return QDateTime::currentSecsSinceEpoch(); }

// A missing key, a value that is not a string and a parent that is not an object all give an empty
// string, so callers need only test for that.
QString textOf(const Json& j, const char* key) {
    if (!j.is_object()) return {};
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QByteArray body(const Json& j) { return QByteArray::fromStdString(JsonIo::dump(j)); }

// Builds an equality filter for a query string. The value is percent-encoded so that it cannot
// start another parameter: "a&b" becomes "eq.a%26b".
QString eq(const QString& value) { return QStringLiteral("eq.") + QString::fromLatin1(QUrl::toPercentEncoding(value)); }

SyncError unreadableAnswer(const QString& table) {
    return SyncError::backend(
        QStringLiteral("The cloud sent an unreadable answer for %1; nothing was changed. Try again later.").arg(table));
}

// Any type other than INSERT and DELETE counts as an update.
RealtimeChange changeKind(const QString& type) {
    if (type == QLatin1String("INSERT")) return RealtimeChange::Insert;
    if (type == QLatin1String("DELETE")) return RealtimeChange::Delete;
    return RealtimeChange::Update;
}
}  // namespace

// One push in progress: the table writes left and where in the current table it stands.
struct PushRun {
    std::vector<CloudRows::TableWrite> plan;
    std::size_t table = 0;
    // Index of the first row of the current table that the backend has not yet confirmed.
    std::size_t start = 0;
    SyncDone done;
};

// The endpoint and key are fixed when the program is built. With an empty endpoint
// ensureInitialized leaves the service switched off.
SupabaseSyncService::Options SupabaseSyncService::standardOptions() {
    Options o;
    o.url = QStringLiteral(TAMBERLO_SUPABASE_URL);
    o.key = QStringLiteral(TAMBERLO_SUPABASE_KEY);
    o.vault = makeStandardSessionVault();
    return o;
}

// Echo suppression starts at the epoch, a time long past, so changes pass until the first write.
// Slashes at the end of the endpoint are dropped because each request path brings its own:
// "host//" becomes "host".
SupabaseSyncService::SupabaseSyncService(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), echoSuppressUntil_(DateTime::fromMicrosSinceEpoch(0, true)) {
    while (options_.url.endsWith(QLatin1Char('/'))) options_.url.chop(1);
    refreshTimer_.setSingleShot(true);
    // Nobody waits for this renewal, hence the empty callback. The reply handler in refreshSession
    // starts the timer again after a renewal or when the network is away.
    connect(&refreshTimer_, &QTimer::timeout, this, [this] { refreshSession([](bool) {}); });
}

SupabaseSyncService::~SupabaseSyncService() { unsubscribeRealtime(); }

// ---------------------------------------------------------------- client and session

void SupabaseSyncService::ensureInitialized(std::function<void()> done) {
    // Repeated calls are harmless and call back at once; done may be empty in this method.
    if (initialized_) {
        if (done) done();
        return;
    }
    const QUrl url(options_.url);
    // Without a usable endpoint and key initialized_ stays false, so requireClient turns later
    // calls away. The caller still gets its callback and can go on working locally.
    if (options_.url.isEmpty() || !url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) ||
        options_.key.isEmpty()) {
        qDebug("Supabase init skipped/failed: %s", options_.url.isEmpty() ? "no cloud endpoint in this build"
                                                                           : "the cloud endpoint or key is not usable");
        if (done) done();
        return;
    }
    if (!network_) network_ = new QNetworkAccessManager(this);
    // Receives the kept text from the vault, which may answer much later than this call, so the
    // state has to be looked at again inside.
    auto finish = [this, done](std::optional<std::string> kept) {
        if (initialized_) {  // a second start overtook this one
            if (done) done();
            return;
        }
        // Set before the session is taken and announced, because currentUser() reports nobody
        // while this is false and listeners of sessionChanged may ask for it.
        initialized_ = true;
        if (kept) {
            // Text that does not parse or lacks a token or user id is ignored, and the service
            // starts signed out.
            if (auto parsed = JsonIo::parse(*kept); parsed && takeSession(*parsed)) {
                emit sessionChanged();
                // A token ending at second 1000 is due for renewal from second 940 on. In that
                // case done waits for the refresh to finish, whether it succeeds or not.
                if (session_->expiresAt - kRefreshMarginSecs <= nowSecs()) {
                    // Only an answer from the backend ends a restored session; without a network it stays.
                    refreshSession([done](bool) {
                        if (done) done();
                    });
                    return;
                }
                scheduleRefresh();
            }
        }
        if (done) done();
    };
    if (options_.vault) options_.vault->load(finish);
    else finish(std::nullopt);
}

// Gives the error to pass on when the service is not initialized, and nothing when the call may
// proceed.
std::optional<SyncError> SupabaseSyncService::requireClient() const {
    if (!initialized_) return SyncError::state(notInitializedMessage);
    return std::nullopt;
}

std::optional<CloudUser> SupabaseSyncService::currentUser() const {
    if (!initialized_ || !session_) return std::nullopt;
    return session_->user;
}

QString SupabaseSyncService::currentUserId() const {
    const auto user = currentUser();
    return user ? user->id : QString();
}

QString SupabaseSyncService::currentEmail() const {
    const auto user = currentUser();
    return user ? user->email : QString();
}

// Reads a session from a backend answer or from the text keepSession wrote. It is built in a local
// first, so a refusal leaves the present session_ as it was. Saving it, starting the timer and
// emitting sessionChanged are left to the callers.
bool SupabaseSyncService::takeSession(const Json& answer) {
    const QString access = textOf(answer, "access_token");
    const QString refresh = textOf(answer, "refresh_token");
    const auto user = answer.find("user");
    if (access.isEmpty() || refresh.isEmpty() || user == answer.end() || !user->is_object()) return false;
    Session s;
    s.accessToken = access;
    s.refreshToken = refresh;
    // An absolute end time wins over a duration, and with neither an hour is assumed. At second
    // 1000 an expires_in of 3600 gives 4600.
    if (answer.contains("expires_at") && answer["expires_at"].is_number()) s.expiresAt = answer["expires_at"].get<qint64>();
    else if (answer.contains("expires_in") && answer["expires_in"].is_number())
        s.expiresAt = nowSecs() + answer["expires_in"].get<qint64>();
    else s.expiresAt = nowSecs() + 3600;
    s.user.id = textOf(*user, "id");
    s.user.email = textOf(*user, "email");
    if (s.user.id.isEmpty()) return false;
    session_ = s;
    return true;
}

// Uses the key names of the backend's own answer, so that takeSession can read the text back at
// the next start. The end is stored as an absolute time, since a duration would be wrong after a
// restart.
void SupabaseSyncService::keepSession() {
    if (!session_ || !options_.vault) return;
    Json kept = Json::object();
    kept["access_token"] = JsonIo::str(session_->accessToken);
    kept["refresh_token"] = JsonIo::str(session_->refreshToken);
    kept["expires_at"] = session_->expiresAt;
    kept["user"] = Json{{"id", JsonIo::str(session_->user.id)}, {"email", JsonIo::str(session_->user.email)}};
    options_.vault->save(JsonIo::dump(kept));
}

// Clears the vault even when no session is held in memory, as one may still be kept from an
// earlier run. The signal goes out only if there was a session, and after the reset, so listeners
// already see nobody signed in.
void SupabaseSyncService::forgetSession() {
    refreshTimer_.stop();
    const bool had = session_.has_value();
    session_.reset();
    if (options_.vault) options_.vault->clear();
    if (had) emit sessionChanged();
}

void SupabaseSyncService::scheduleRefresh() {
    if (!session_) return;
    // A token with 3600 seconds left is renewed in 3540; one already past its margin gives 0 and
    // is renewed on the next turn of the event loop.
    const qint64 inSecs = std::max<qint64>(0, session_->expiresAt - kRefreshMarginSecs - nowSecs());
    // Capped at 24 hours, which keeps the milliseconds within int. Starting the timer again
    // replaces the earlier appointment.
    refreshTimer_.start(int(std::min<qint64>(inSecs * 1000, 24LL * 3600 * 1000)));
}

void SupabaseSyncService::refreshSession(std::function<void(bool ok)> done) {
    if (!session_) {
        done(false);
        return;
    }
    // Queued before the size is tested: the first entry sends the request, and later ones only
    // wait for its answer.
    refreshWaiters_.push_back(std::move(done));
    if (refreshWaiters_.size() > 1) return;  // one refresh at a time; the others wait for it
    // Remembered so that an answer arriving after a sign-out or a change of user cannot overwrite
    // the newer state. The waiters are then told false.
    const QString userId = session_->user.id;
    // The project key is the bearer here because the access token may have run out. Going through
    // send as a user would lead back into this method.
    sendNow("POST", QStringLiteral("/auth/v1/token?grant_type=refresh_token"),
            body(Json{{"refresh_token", JsonIo::str(session_->refreshToken)}}), options_.key, {},
            [this, userId](Reply reply) {
                bool ok = false;
                if (session_ && session_->user.id == userId) {
                    if (reply.ok()) {
                        if (auto parsed = JsonIo::parse(reply.body.toStdString()); parsed && takeSession(*parsed)) {
                            ok = true;
                            keepSession();
                            scheduleRefresh();
                            // An open realtime channel still holds the old token and has to be
                            // given the new one.
                            if (channel_) channel_->renewToken(session_->accessToken);
                        }
                    } else if (reply.status >= 400 && reply.status < 500) {
                        // The backend ended the session (signed out elsewhere, account gone).
                        unsubscribeRealtime();
                        forgetSession();
                    } else {
                        refreshTimer_.start(15000);  // no network: try again shortly
                    }
                }
                // The list is emptied before the callbacks run, so one that asks for another
                // refresh starts a new request instead of joining a list that is being walked.
                auto waiters = std::move(refreshWaiters_);
                refreshWaiters_.clear();
                for (auto& w : waiters) w(ok);
            });
}

// Hands out a token with more than the margin left: with 61 seconds to go it is used as it is,
// with 60 it is renewed first. With force the renewal happens regardless.
void SupabaseSyncService::freshToken(bool force, std::function<void(QString)> done) {
    if (!session_) {
        done({});
        return;
    }
    if (!force && session_->expiresAt - kRefreshMarginSecs > nowSecs()) {
        done(session_->accessToken);
        return;
    }
    // The outcome is ignored on purpose. If the refresh failed but the session survived, the old
    // token is handed out; an empty string means there is no session any more.
    refreshSession([this, done](bool) { done(session_ ? session_->accessToken : QString()); });
}

// ---------------------------------------------------------------- requests

void SupabaseSyncService::send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& payload, Auth auth,
                               std::function<void(Reply)> done, const Headers& extra, bool retried) {
    // Requests made with the project key need no signed-in user, so they skip the token check and
    // the retry.
    if (auth == Auth::Key) {
        sendNow(method, pathAndQuery, payload, options_.key, extra, std::move(done));
        return;
    }
    freshToken(false, [=, this](const QString& token) {
        if (token.isEmpty()) {
            // Answers locally in the shape of a backend refusal, so that callers handle it through
            // errorOf like any other. The callback can therefore run before send returns.
            Reply r;
            r.status = 401;
            r.body = body(Json{{"message", "Not signed in"}});
            done(r);
            return;
        }
        sendNow(method, pathAndQuery, payload, token, extra, [=, this](Reply reply) {
            // A token the backend counts as expired before its time: renew once and try again.
            const bool expired = reply.status == 401 || (reply.status == 403 && reply.body.contains("expired"));
            // The retried flag limits this to one renewal per request; a second refusal goes to
            // the caller.
            if (expired && !retried && session_) {
                refreshSession([=, this](bool ok) {
                    // Sent from the start again, so freshToken picks up the renewed token. If the
                    // renewal failed, the caller gets the first refusal.
                    if (ok) send(method, pathAndQuery, payload, auth, done, extra, true);
                    else done(reply);
                });
                return;
            }
            done(reply);
        });
    });
}

// Sends one request and reports its outcome exactly once through done. It needs network_, which
// ensureInitialized creates. The apikey header carries the project key in every case, while the
// bearer is either that key or a user's token.
void SupabaseSyncService::sendNow(const QByteArray& method, const QString& pathAndQuery, const QByteArray& payload,
                                  const QString& bearer, const Headers& extra, std::function<void(Reply)> done) {
    QNetworkRequest request(QUrl(options_.url + pathAndQuery));
    request.setTransferTimeout(kRequestTimeoutMs);
    request.setRawHeader("apikey", options_.key.toLatin1());
    request.setRawHeader("Authorization", "Bearer " + bearer.toLatin1());
    request.setRawHeader("Accept", "application/json");
    if (!payload.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    for (const auto& [name, value] : extra) request.setRawHeader(name, value);
    QNetworkReply* reply = network_->sendCustomRequest(request, method, payload);
    // The transfer timeout only notices silence; a server that trickles bytes is cut off here.
    auto* deadline = new QTimer(reply);
    // The timer is a child of the reply and goes away with it.
    deadline->setSingleShot(true);
    deadline->setProperty("expired", false);
    connect(deadline, &QTimer::timeout, reply, [reply, deadline] {
        // Marked before the abort, because aborting makes the reply emit finished, and that
        // handler reads the mark to tell a deadline from other errors.
        deadline->setProperty("expired", true);
        reply->abort();
    });
    deadline->start(options_.requestDeadlineMs);
    // A deadline under a second, such as 500 ms, is reported as 1 second instead of 0.
    const int deadlineSecs = std::max(1, options_.requestDeadlineMs / 1000);
    connect(reply, &QNetworkReply::finished, this, [reply, deadline, deadlineSecs, done = std::move(done)] {
        reply->deleteLater();
        deadline->stop();
        Reply r;
        // Without an HTTP answer the attribute is empty and converts to 0, which stands for "no
        // answer" throughout this class.
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.body = reply->readAll();
        // Tested first, since headers with a success status may have arrived before the deadline
        // cut the body off.
        if (deadline->property("expired").toBool()) {
            r.status = 0;
            r.transportError = QStringLiteral("the cloud did not answer within %1 seconds").arg(deadlineSecs);
        } else if (reply->error() != QNetworkReply::NoError && (r.status == 0 || (r.status >= 200 && r.status < 300))) {
            // A success status whose body was cut short is no success.
            r.status = 0;
            r.transportError = reply->errorString();
        }
        // An HTTP refusal such as 404 arrives here with its own status and body, although Qt
        // reports it as an error too, so errorOf can read the backend's message.
        done(r);
    });
}

// Turns a failed reply into an error with the best text available: the first message field that is
// filled, else the start of the body, else a fixed sentence. A message "duplicate key" with code
// "23505" becomes "duplicate key (23505)", and withStatus adds " (status 409)" to it.
SyncError SupabaseSyncService::errorOf(const Reply& reply, bool withStatus) {
    if (reply.status == 0) return SyncError::backend(QStringLiteral("Could not reach the cloud: ") + reply.transportError);
    const auto parsed = JsonIo::parse(reply.body.toStdString());
    QString message;
    if (parsed && parsed->is_object()) {
        for (const char* key : {"msg", "message", "error_description", "error"}) {
            message = textOf(*parsed, key);
            if (!message.isEmpty()) break;
        }
        // Only a code sent as a string is added; a numeric one is passed over by textOf.
        const QString code = textOf(*parsed, "code");
        if (!message.isEmpty() && !code.isEmpty()) message += QStringLiteral(" (") + code + QLatin1Char(')');
    }
    if (message.isEmpty()) message = QString::fromUtf8(reply.body.left(500)).trimmed();
    if (message.isEmpty()) message = QStringLiteral("Cloud request failed");
    // The backend's message reaches the user as it came; the status is for the log.
    qWarning("Cloud request failed with status %d", reply.status);
    if (withStatus) message += QStringLiteral(" (status %1)").arg(reply.status);
    return SyncError::backend(message);
}

// ---------------------------------------------------------------- account

void SupabaseSyncService::signInWithEmail(const QString& email, const QString& password, SyncDone done) {
    if (auto e = requireClient()) return done(e);
    // The address is trimmed, but the password goes out as typed, because spaces may belong to it.
    Json request = Json{{"email", JsonIo::str(email.trimmed())}, {"password", JsonIo::str(password)}};
    send("POST", QStringLiteral("/auth/v1/token?grant_type=password"), body(request), Auth::Key, [this, done](Reply reply) {
        if (!reply.ok()) return done(errorOf(reply));
        const auto parsed = JsonIo::parse(reply.body.toStdString());
        // A success status alone does not sign anyone in; without a readable session the previous
        // state stays.
        if (!parsed || !takeSession(*parsed)) return done(SyncError::backend(QStringLiteral("The cloud gave no session.")));
        keepSession();
        scheduleRefresh();
        // Emitted before done, so listeners know the new user by the time the caller goes on.
        emit sessionChanged();
        done(std::nullopt);
    });
}

// A sign-up can succeed without signing the user in. The response then carries the user, if one
// could be read, but no session, and the vault and the timer are left alone.
void SupabaseSyncService::signUpWithEmail(const QString& businessName, const QString& email, const QString& password,
                                          std::function<void(SyncResult<AuthResponse>)> done) {
    if (auto e = requireClient()) return done(SyncResult<AuthResponse>::failure(*e));
    Json metadata = Json::object();
    if (!businessName.trimmed().isEmpty()) metadata["business_name"] = JsonIo::str(businessName.trimmed());
    Json request = Json{{"email", JsonIo::str(email.trimmed())}, {"password", JsonIo::str(password)}, {"data", metadata}};
    send("POST", QStringLiteral("/auth/v1/signup"), body(request), Auth::Key, [this, done](Reply reply) {
        if (!reply.ok()) return done(SyncResult<AuthResponse>::failure(errorOf(reply)));
        const auto parsed = JsonIo::parse(reply.body.toStdString());
        AuthResponse response;
        if (parsed && takeSession(*parsed)) {
            response.hasSession = true;
            response.user = session_->user;
            keepSession();
            scheduleRefresh();
            emit sessionChanged();
        } else if (parsed && parsed->is_object()) {
            // The user may sit under "user" or be the answer itself, so both shapes are accepted.
            const Json& user = parsed->contains("user") ? (*parsed)["user"] : *parsed;
            if (!textOf(user, "id").isEmpty()) response.user = CloudUser{textOf(user, "id"), textOf(user, "email")};
        }
        done(SyncResult<AuthResponse>::success(response));
    });
}

void SupabaseSyncService::sendPasswordReset(const QString& email, SyncDone done) {
    if (auto e = requireClient()) return done(e);
    send("POST", QStringLiteral("/auth/v1/recover"), body(Json{{"email", JsonIo::str(email.trimmed())}}), Auth::Key,
         [done](Reply reply) { done(reply.ok() ? std::nullopt : std::optional(errorOf(reply))); });
}

void SupabaseSyncService::signOut(SyncDone done) {
    unsubscribeRealtime();
    if (!initialized_ || !session_) {
        // Also reached when the service never started; a session still kept in the vault is
        // removed all the same.
        forgetSession();
        return done(std::nullopt);
    }
    // Copied now, because forgetSession destroys the session that holds it and the logout request
    // still needs it.
    const QString token = session_->accessToken;
    // The session is forgotten here at once, whatever the backend answers: this device is signed out.
    forgetSession();
    // Uses sendNow directly: send would find no session any more and answer 401 without reaching
    // the backend.
    sendNow("POST", QStringLiteral("/auth/v1/logout?scope=local"), {}, token, {}, [done](Reply reply) {
        // A token the backend no longer knows is as good as signed out.
        if (reply.ok() || reply.status == 401 || reply.status == 403 || reply.status == 404) return done(std::nullopt);
        done(errorOf(reply));
    });
}

void SupabaseSyncService::deleteAccount(SyncDone done) {
    if (auto e = requireClient()) return done(e);
    if (!session_) return done(SyncError::state(QStringLiteral("Please sign in first before deleting your account.")));
    send("POST", QStringLiteral("/functions/v1/delete-account"), {}, Auth::User, [this, done](Reply reply) {
        // On a refusal the session and the channel stay, so the user can try again.
        if (!reply.ok()) {
            const SyncError e = errorOf(reply, true);
            return done(SyncError::backend(QStringLiteral("delete-account failed: ") + e.message));
        }
        unsubscribeRealtime();
        forgetSession();
        done(std::nullopt);
    });
}

// An override is used even if it holds an empty string; only a missing one falls back to the
// signed-in user.
QString SupabaseSyncService::storeSlugFor(const FirmProfile& firm, const std::optional<QString>& ownerIdOverride) const {
    return CloudRows::storeSlug(firm.onlineStoreSlug, firm.name, ownerIdOverride ? *ownerIdOverride : currentUserId());
}

// ---------------------------------------------------------------- push and pull

void SupabaseSyncService::pushSnapshot(const Json& snapshot, SyncDone done) {
    if (auto e = requireClient()) return done(e);
    const QString owner = currentUserId();
    if (owner.isEmpty()) return done(SyncError::state(QStringLiteral("Sign in with your Supabase email account first.")));
    // The backend reports these writes back over the realtime channel, and for 4 seconds such
    // changes are not passed on.
    suppressRealtimeEcho(4000);
    // Shared, because the state must outlive this call and pass from one reply handler to the
    // next.
    auto run = std::make_shared<PushRun>();
    run->plan = CloudRows::pushPlan(snapshot, owner);
    run->done = std::move(done);
    runPush(run);
}

// Sends one batch and calls itself again from the reply, so batches go out strictly one after
// another in plan order. With tables of 450 and 0 rows it sends rows 0-199, 200-399 and 400-449,
// then skips the empty table and finishes.
void SupabaseSyncService::runPush(std::shared_ptr<PushRun> run) {
    // A loop, not a single step, since several empty tables may follow each other.
    while (run->table < run->plan.size() && run->start >= run->plan[run->table].rows.size()) {
        ++run->table;
        run->start = 0;
    }
    if (run->table >= run->plan.size()) return run->done(std::nullopt);
    const CloudRows::TableWrite& write = run->plan[run->table];
    const std::size_t end = std::min(write.rows.size(), run->start + kBatchSize);
    Json batch = Json::array();
    for (std::size_t i = run->start; i < end; ++i) batch.push_back(write.rows[i]);
    // Together with the merge-duplicates header this updates rows that already exist, so a push
    // that broke off can simply be run again.
    const QString path = QStringLiteral("/rest/v1/%1?on_conflict=%2").arg(write.table, write.onConflict);
    send("POST", path, body(batch), Auth::User,
         [this, run, end](Reply reply) {
             // The first failure ends the run. Batches confirmed before it remain in the cloud.
             if (!reply.ok()) return run->done(errorOf(reply));
             run->start = end;
             runPush(run);
         },
         {{"Prefer", "resolution=merge-duplicates,return=minimal"}});
}

void SupabaseSyncService::pullSnapshot(std::function<void(SyncResult<std::optional<Json>>)> done) {
    using Result = SyncResult<std::optional<Json>>;
    if (auto e = requireClient()) return done(Result::failure(*e));
    const QString owner = currentUserId();
    // Being signed out is not an error: the caller gets a success without a snapshot, just as for
    // an empty cloud.
    if (owner.isEmpty()) return done(Result::success(std::nullopt));

    struct Read {
        QString table;
        QString query;
        // Empty until the answer is in; finish may read it because it runs only after the last
        // one.
        std::optional<Reply> reply;
        Json rows;
    };
    struct Pull {
        std::vector<Read> reads;
        int waiting = 0;
    };
    auto pull = std::make_shared<Pull>();
    // Settings take index 0, which shifts the lists by one: list i of pulledLists() is read i + 1.
    pull->reads.push_back({QStringLiteral("user_settings"), QStringLiteral("select=settings&owner_id=%1&limit=1").arg(eq(owner)), {}});
    for (const auto& list : CloudRows::pulledLists()) {
        // The id comes along only to name a row that cannot be read.
        QString query = QStringLiteral("select=id,data&owner_id=%1").arg(eq(owner));
        if (list.orderColumn) query += QStringLiteral("&order=%1.desc.nullslast").arg(QLatin1String(list.orderColumn));
        pull->reads.push_back({QLatin1String(list.table), query, {}});
    }
    // Set to the full number before anything is sent, because send can answer at once and the
    // count must not reach zero early.
    pull->waiting = int(pull->reads.size());

    // Judges the answers only when all are in, so done runs once and never with half a snapshot.
    // Failed requests come first, then bodies that are not lists, then single rows.
    auto finish = [this, pull, done] {
        for (const Read& r : pull->reads)
            if (!r.reply->ok()) return done(Result::failure(errorOf(*r.reply)));
        // Holds the rows skipped by the latest pull only.
        lastPullSkipped_.clear();
        // A body that is not a list of rows is a broken answer, not an empty cloud: taking it for
        // one would replace the local books with nothing.
        for (Read& r : pull->reads) {
            auto parsed = JsonIo::parse(r.reply->body.toStdString());
            if (!parsed || !parsed->is_array())
                return done(Result::failure(unreadableAnswer(r.table)));
            r.rows = std::move(*parsed);
            // The raw text is no longer needed once parsed; dropping it avoids holding a large
            // table twice.
            r.reply->body.clear();
        }
        auto rowsOf = [](const Read& r) -> const Json& { return r.rows; };
        std::optional<QString> unreadable;
        // Collects the data objects of one table. A row without one is skipped if it is an online
        // order; otherwise the first such row is noted in unreadable, which the code below must
        // check before using the result.
        auto dataList = [this, &rowsOf, &unreadable](const Read& r) {
            Json out = Json::array();
            for (const Json& row : rowsOf(r)) {
                const auto data = row.is_object() ? row.find("data") : row.end();
                if (row.is_object() && data != row.end() && data->is_object()) {
                    out.push_back(*data);
                    continue;
                }
                const auto id = row.is_object() ? row.find("id") : row.end();
                const QString which = QStringLiteral("%1 %2 (its data is not a record)")
                                          .arg(r.table, id != row.end() && id->is_string() ? QString::fromStdString(id->get<std::string>())
                                                                                            : QStringLiteral("(no id)"));
                if (r.table == QLatin1String("online_orders")) {
                    // Anyone may place an order into a live storefront; one bad order must not stop every pull.
                    lastPullSkipped_ << which;
                    qWarning("Supabase pull skipped %s", qPrintable(which));
                } else if (!unreadable) {
                    // The owner's own row: loading the rest without it would delete the good copy here.
                    unreadable = which;
                }
            }
            return out;
        };
        auto unreadableFailure = [&unreadable] {
            return Result::failure(SyncError::backend(QStringLiteral("A cloud row could not be read: ") + *unreadable +
                                                      QStringLiteral(". Nothing was loaded; the data on this device is kept.")));
        };
        Json firms = dataList(pull->reads[1]);
        // Must come before the test for an empty list: if the only firm row were unreadable, the
        // cloud would look empty.
        if (unreadable) return done(unreadableFailure());
        // No firm means that nothing has been stored yet, which is a success without a snapshot.
        if (firms.empty()) return done(Result::success(std::nullopt));
        Json snapshot = Json::object();
        snapshot["version"] = 2;
        snapshot["needsOnboarding"] = false;
        const Json settingsRows = rowsOf(pull->reads[0]);
        // Missing settings do not fail the pull; the snapshot just has no "settings" entry.
        if (!settingsRows.empty() && settingsRows[0].is_object()) {
            const auto s = settingsRows[0].find("settings");
            if (s != settingsRows[0].end() && !s->is_null()) snapshot["settings"] = *s;
        }
        const auto& lists = CloudRows::pulledLists();
        // The firms were collected above and are used again, so their rows are not examined twice.
        // For i = 2 the rows come from read 3.
        for (std::size_t i = 0; i < lists.size(); ++i)
            snapshot[lists[i].key] = i == 0 ? firms : dataList(pull->reads[i + 1]);
        if (unreadable) return done(unreadableFailure());
        done(Result::success(std::move(snapshot)));
    };
    for (std::size_t i = 0; i < pull->reads.size(); ++i) {
        // Both values go into one arg call, so a percent escape inside the query is not mistaken
        // for a place marker.
        send("GET", QStringLiteral("/rest/v1/%1?%2").arg(pull->reads[i].table, pull->reads[i].query), {}, Auth::User,
             [pull, i, finish](Reply reply) {
                 pull->reads[i].reply = std::move(reply);
                 // Answers may come in any order; the index files each in its place, and the last
                 // one starts the evaluation.
                 if (--pull->waiting == 0) finish();
             });
    }
}

// ---------------------------------------------------------------- rows and realtime

void SupabaseSyncService::deleteRemoteRow(const QString& table, const QString& id, std::function<void()> done) {
    // Deletes one row as best it can: done runs on every path and carries no error, and failures
    // are only logged. Nothing is sent for an empty id or without a user.
    const QString owner = currentUserId();
    if (!initialized_ || owner.isEmpty() || id.isEmpty()) {
        if (done) done();
        return;
    }
    suppressRealtimeEcho();
    auto failed = [table, id](const Reply& reply) {
        qDebug("Supabase delete (%s/%s) deferred: %s", qPrintable(table), qPrintable(id), qPrintable(errorOf(reply).printed()));
    };
    auto deleteFrom = [this, owner, id](const QString& t, std::function<void(Reply)> then) {
        // Filters by owner as well as id, so a matching id under another owner is left alone.
        send("DELETE", QStringLiteral("/rest/v1/%1?owner_id=%2&id=%3").arg(t, eq(owner), eq(id)), {}, Auth::User, std::move(then));
    };
    deleteFrom(table, [=](Reply reply) {
        if (!reply.ok()) {
            failed(reply);
            if (done) done();
            return;
        }
        if (table != QLatin1String("inventory_items")) {
            if (done) done();
            return;
        }
        // An inventory item may also be listed in the storefront under the same id. That row is
        // removed only once the item itself is gone.
        deleteFrom(QStringLiteral("storefront_items"), [=](Reply second) {
            if (!second.ok()) failed(second);
            if (done) done();
        });
    });
}

void SupabaseSyncService::subscribeRealtime(RealtimeHandler handler, SyncDone done) {
    const QString owner = currentUserId();
    if (!initialized_ || owner.isEmpty()) return done(std::nullopt);
    // One channel at a time: the earlier one is closed before its replacement is built.
    unsubscribeRealtime();
    Json listeners = Json::array();
    for (const QString& table : CloudRows::ownerTables())
        listeners.push_back(Json{{"event", "*"}, {"schema", "public"}, {"table", JsonIo::str(table)},
                                 {"filter", JsonIo::str(QStringLiteral("owner_id=eq.") + owner)}});
    QUrl url(options_.url + QStringLiteral("/realtime/v1/websocket"));
    // The socket follows the endpoint: https becomes wss, and http becomes ws.
    url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setQuery(QStringLiteral("apikey=%1&vsn=1.0.0").arg(QString::fromLatin1(QUrl::toPercentEncoding(options_.key))));
    channel_ = new RealtimeSocket(url, QStringLiteral("realtime:tamberlo_sync_") + owner, listeners,
                                  [this](bool force, std::function<void(QString)> give) { freshToken(force, std::move(give)); }, this);
    connect(channel_, &RealtimeSocket::change, this, [this, handler](const QString& table, const QString& type, const Json& record) {
        const RealtimeChange kind = changeKind(type);
        // A customer's new order can only come from elsewhere, so it always passes.
        const bool newOrder = table == QLatin1String("online_orders") && kind == RealtimeChange::Insert;
        // Changes inside the window are dropped, not kept for later.
        if (!newOrder && isSuppressingEcho()) return;
        handler(table, kind, record);
    });
    connect(channel_, &RealtimeSocket::joined, this, &SupabaseSyncService::realtimeJoined);
    // Set up once the first join is answered, or after a bounded wait when the backend is away.
    auto once = std::make_shared<SyncDone>(std::move(done));
    // Shared by three triggers: the first join, the timeout and the end of the channel. Taking the
    // callback out before calling it makes the later ones do nothing.
    auto complete = [once] {
        if (*once) std::exchange(*once, nullptr)(std::nullopt);
    };
    connect(channel_, &RealtimeSocket::joined, this, complete, Qt::SingleShotConnection);
    // Bound to the channel, so the timer dies with it; the destroyed signal below then completes
    // the call.
    QTimer::singleShot(options_.realtimeJoinWaitMs, channel_, complete);
    connect(channel_, &QObject::destroyed, this, complete);
    // Started last, when every handler is connected, so no early signal is missed.
    channel_->start();
}

void SupabaseSyncService::unsubscribeRealtime() {
    // The member is cleared before the channel is stopped, so code run by stop() already finds no
    // channel.
    RealtimeSocket* channel = std::exchange(channel_, nullptr);
    if (!channel) return;
    channel->stop();
    // Deferred, since this may be called from within one of the channel's own signals.
    channel->deleteLater();
}

void SupabaseSyncService::suppressRealtimeEcho(int milliseconds) {
    // Counted from now in microseconds: 4000 ms adds 4,000,000.
    echoSuppressUntil_ = AppClock::now().addMicros(qint64(milliseconds) * 1000);
}

bool SupabaseSyncService::isSuppressingEcho() const { return AppClock::now() < echoSuppressUntil_; }

// ---------------------------------------------------------------- public storefront

void SupabaseSyncService::fetchPublicStorefront(const QString& slug,
                                                std::function<void(SyncResult<std::optional<PublicStorefront>>)> done) {
    using Result = SyncResult<std::optional<PublicStorefront>>;
    if (auto e = requireClient()) return done(Result::failure(*e));
    // Both reads use this form, so " My-Shop " finds the store "my-shop".
    const QString key = slug.trimmed().toLower();
    send("GET", QStringLiteral("/rest/v1/storefronts?select=*&slug=%1&is_active=eq.true&limit=1").arg(eq(key)), {}, Auth::Key,
         [this, key, done](Reply reply) {
             if (!reply.ok()) return done(Result::failure(errorOf(reply)));
             const auto rows = JsonIo::parse(reply.body.toStdString());
             if (!rows || !rows->is_array()) return done(Result::failure(unreadableAnswer(QStringLiteral("storefronts"))));
             // No active store under this name is a success without a value, so callers can tell
             // it from a failed request.
             if (rows->empty() || !(*rows)[0].is_object()) return done(Result::success(std::nullopt));
             PublicStorefront front = PublicStorefront::fromRow((*rows)[0]);
             send("GET", QStringLiteral("/rest/v1/storefront_items?select=*&store_slug=%1&order=category.desc.nullslast").arg(eq(key)),
                  {}, Auth::Key, [front, done](Reply items) mutable {
                      // A storefront is not handed out without its items: if they fail, the whole
                      // call fails.
                      if (!items.ok()) return done(Result::failure(errorOf(items)));
                      const auto rows = JsonIo::parse(items.body.toStdString());
                      if (!rows || !rows->is_array()) return done(Result::failure(unreadableAnswer(QStringLiteral("storefront_items"))));
                      for (const Json& row : *rows)
                              if (row.is_object()) front.items.push_back(PublicStoreItem::fromRow(row));
                      done(Result::success(std::move(front)));
                  });
         });
}

void SupabaseSyncService::submitPublicOnlineOrder(const OnlineOrder& order, const PublicStorefront& storefront, SyncDone done) {
    if (auto e = requireClient()) return done(e);
    // Firm and status are set here whatever the given order says, so it always arrives as pending
    // for the store's firm.
    const OnlineOrder placed = order.copyWith({.firmId = storefront.firmId, .status = QStringLiteral("pending")});
    Json row = Json::object();
    // The owner is the store's, not the person ordering, which is how the order turns up in that
    // owner's pull.
    row["owner_id"] = JsonIo::str(storefront.ownerId);
    row["id"] = JsonIo::str(placed.id);
    row["firm_id"] = JsonIo::str(storefront.firmId);
    row["store_slug"] = JsonIo::str(storefront.slug);
    row["order_number"] = JsonIo::str(placed.orderNumber);
    row["customer_name"] = JsonIo::str(placed.customerName);
    row["customer_phone"] = JsonIo::str(placed.customerPhone);
    row["customer_address"] = JsonIo::str(placed.customerAddress);
    row["subtotal"] = placed.subtotal;
    row["delivery_fee"] = placed.deliveryFee;
    row["grand_total"] = placed.grandTotal;
    row["status"] = "pending";
    row["order_date"] = JsonIo::str(placed.date.toLocal().toIso());
    // The whole order travels along as well, because pullSnapshot rebuilds orders from this column
    // alone.
    row["data"] = placed.toJson();
    send("POST", QStringLiteral("/rest/v1/online_orders"), body(Json::array({row})), Auth::Key,
         [done](Reply reply) { done(reply.ok() ? std::nullopt : std::optional(errorOf(reply))); },
         {{"Prefer", "return=minimal"}});
}
