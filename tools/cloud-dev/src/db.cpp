/*
 * Runs statements on one named Qt PostgreSQL connection and turns what the database refuses into
 * SqlFailure exceptions. The object keeps only the connection's name and looks the handle up again
 * on each call, so open has to come before any statement. A caller's work goes through begin, the
 * work itself and then commit or rollback; the role and claims that begin sets last exactly as
 * long as that transaction.
 */
#include "db.h"

#include <QSqlError>
#include <QStringList>

Db::~Db() {
    // An empty name means open never ran, so there is no connection to remove.
    if (connectionName_.isEmpty()) return;
    { QSqlDatabase::database(connectionName_, false).close(); }
    // The handle above lives in its own block because Qt wants no QSqlDatabase copy left when a
    // connection is removed.
    QSqlDatabase::removeDatabase(connectionName_);
}

bool Db::open(const DbSettings& settings, const QString& connectionName, QString* error) {
    // Stored before the attempt, so the destructor also removes a connection that failed to open.
    connectionName_ = connectionName;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(settings.socketDir);  // a directory: the Unix socket, never TCP
    db.setPort(settings.port);
    db.setDatabaseName(settings.name);
    db.setUserName(settings.user);
    if (!db.open()) {
        if (error) *error = db.lastError().text();
        return false;
    }
    return true;
}

// Example: "ERROR:  duplicate key", "DETAIL:  Key exists." and a trailing "(23505)" become state
// 23505, message "duplicate key" and detail "Key exists."; the suffix is cut by its five
// characters plus two brackets.
SqlFailure sqlFailureOf(const QSqlQuery& query) {
    const QSqlError err = query.lastError();
    QString text = err.databaseText();
    const QString state = err.nativeErrorCode();
    // The driver appends "(SQLSTATE)"; the message, detail and hint are the server's own lines.
    if (!state.isEmpty() && text.endsWith(QLatin1Char('(') + state + QLatin1Char(')')))
        text.chop(state.size() + 2);
    QString message, detail, hint;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        auto after = [&](const char* prefix) { return line.mid(int(qstrlen(prefix))).trimmed(); };
        if (line.startsWith(QLatin1String("ERROR:"))) message = after("ERROR:");
        else if (line.startsWith(QLatin1String("DETAIL:"))) detail = after("DETAIL:");
        else if (line.startsWith(QLatin1String("HINT:"))) hint = after("HINT:");
        else if (message.isEmpty() && !line.isEmpty() && !line.startsWith(QLatin1String("CONTEXT:"))) message = line;
    }
    if (message.isEmpty()) message = err.text();
    return SqlFailure(state.isEmpty() ? QStringLiteral("XX000") : state, message, detail, hint);
}

QSqlQuery Db::run(const QString& sql, const QVariantList& binds) {
    QSqlQuery query(handle());
    if (!query.prepare(sql)) throw sqlFailureOf(query);
    // Values bind by position, so their order must follow the question marks in the statement.
    for (const QVariant& v : binds) query.addBindValue(v);
    if (!query.exec()) throw sqlFailureOf(query);
    return query;
}

void Db::runFixed(const QString& sql) {
    QSqlQuery query(handle());
    if (!query.exec(sql)) throw sqlFailureOf(query);
}

// The third argument of set_config, true, limits each setting to the current transaction, so the
// shared connection does not carry one caller's role into the next call.
void Db::begin(DbRole role, const QString& claimsJson) {
    QSqlDatabase db = handle();
    if (!db.transaction()) throw SqlFailure(QStringLiteral("08000"), db.lastError().text());
    try {
        QString roleName;  // only these fixed names; the server's own role stays when empty
        switch (role) {
        case DbRole::Server: break;
        case DbRole::Anon: roleName = QStringLiteral("anon"); break;
        case DbRole::Authenticated: roleName = QStringLiteral("authenticated"); break;
        }
        if (roleName.isEmpty())
            run(QStringLiteral("select set_config('request.jwt.claims', ?, true)"), {claimsJson});
        else
            run(QStringLiteral("select set_config('role', ?, true), set_config('request.jwt.claims', ?, true)"),
                {roleName, claimsJson});
    } catch (...) {
        // asCaller calls begin outside its try block, so a failure here has to end the transaction
        // itself.
        rollback();
        throw;
    }
}

void Db::commit() {
    QSqlDatabase db = handle();
    if (!db.commit()) {
        const QString text = db.lastError().text();
        db.rollback();
        throw SqlFailure(QStringLiteral("40000"), text);
    }
}

void Db::rollback() { handle().rollback(); }
