#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <stdexcept>

// A statement PostgreSQL refused, split the way REST error bodies carry it.
struct SqlFailure : std::runtime_error {
    SqlFailure(QString state, QString msg, QString detail = {}, QString hintText = {})
        : std::runtime_error(msg.toStdString()), sqlState(std::move(state)), message(std::move(msg)),
          details(std::move(detail)), hint(std::move(hintText)) {}
    QString sqlState;
    QString message;
    QString details;
    QString hint;
};

// Who a statement runs as. Only these names ever reach SET ROLE.
enum class DbRole { Server, Anon, Authenticated };

struct DbSettings {
    QString socketDir;
    int port = 5432;
    QString name;
    QString user;
};

class Db {
public:
    Db() = default;
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    bool open(const DbSettings& settings, const QString& connectionName, QString* error);
    QSqlDatabase handle() const { return QSqlDatabase::database(connectionName_, false); }

    // One statement; every value is bound, never pasted. Throws SqlFailure.
    QSqlQuery run(const QString& sql, const QVariantList& binds = {});
    // A fixed statement that cannot be prepared (TRUNCATE and the like); it takes no values at all.
    void runFixed(const QString& sql);

    // Runs `work` in one transaction as `role`, with the caller's claims visible to auth.uid().
    // Anything thrown rolls the whole transaction back and is passed on.
    template <class Work>
    auto asCaller(DbRole role, const QString& claimsJson, Work&& work) -> decltype(work()) {
        begin(role, claimsJson);
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                commit();
            } else {
                auto result = work();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

private:
    void begin(DbRole role, const QString& claimsJson);
    void commit();
    void rollback();

    QString connectionName_;
};

// The parts of a refusal as the PostgreSQL driver reports them.
SqlFailure sqlFailureOf(const QSqlQuery& query);
