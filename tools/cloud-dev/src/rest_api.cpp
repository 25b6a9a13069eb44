// Table reads and writes: select with eq. filters, order and limit; inserts and upserts with a conflict
// target; deletes with filters. Every identifier comes from the catalogue, every value is bound, and
// every statement runs as the caller so that row-level security decides what it may touch.
#include <set>

#include "cloud_dev_server.h"
#include "request_guard.h"
#include "table_catalog.h"

namespace {
// Query keys that are instructions rather than column filters. A table column with one of these
// names therefore cannot be filtered on.
const QSet<QString> kReservedParams{"select", "order", "limit", "offset", "on_conflict", "columns"};

// One equality test. The column has been checked against the catalogue, while the value stays the
// caller's text and reaches SQL only as a bound parameter.
struct Filter {
    QString column;
    QString value;
};

// What `parseQuery` makes of a query string. Column names in it have all been found in the
// catalogue, so the SQL builders can quote them without checking again.
struct Parsed {
    std::vector<Filter> filters;
    QStringList selectColumns;
    QStringList orderBy;  // finished SQL fragments built only from catalogue names and fixed words
    std::optional<qint64> limit;
    std::optional<qint64> offset;
};

// 42703 is PostgreSQL's own code for an undefined column, given here before any SQL is run.
HttpReply noColumn(const TableSpec& table, const QString& column) {
    return Replies::restError(400, QStringLiteral("42703"),
                              QStringLiteral("column %1.%2 does not exist").arg(table.name, column));
}

HttpReply parseFailure(const QString& what, const QString& text) {
    return Replies::restError(400, QStringLiteral("PGRST100"),
                              QStringLiteral("\"failed to parse %1 (%2)\"").arg(what, text));
}

// Returns nothing on success and otherwise the finished refusal. After a refusal `out` may be
// partly filled and must not be used.
std::optional<HttpReply> parseQuery(const TableSpec& table, const QUrlQuery& query, Parsed& out) {
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (kReservedParams.contains(key)) continue;
        if (!table.hasColumn(key)) return noColumn(table, key);
        // Equality is the only operator accepted; `gt.5`, for example, is refused rather than
        // ignored, which would widen the result.
        if (!value.startsWith(QLatin1String("eq."))) return parseFailure(QStringLiteral("filter"), value);
        // Cuts just the leading `eq.`, so `eq.a.b` looks for `a.b`. Repeating a column adds a
        // second filter, and both must hold.
        out.filters.push_back({key, value.mid(3)});
    }
    const QString select = query.queryItemValue(QStringLiteral("select"), QUrl::FullyDecoded).trimmed();
    if (select.isEmpty() || select == QLatin1String("*")) {
        out.selectColumns = table.columnNames();
    } else {
        for (const QString& raw : select.split(QLatin1Char(','))) {
            const QString column = raw.trimmed();
            if (column == QLatin1String("*")) {
                // A star may stand among names. If `id` is a column, `*,id` then holds it twice
                // and is refused by the check for repeated columns below.
                out.selectColumns << table.columnNames();
                continue;
            }
            if (!table.hasColumn(column)) return noColumn(table, column);
            out.selectColumns << column;
        }
    }
    // Each column once: naming a large one again and again would only multiply the reply.
    if (QSet<QString>(out.selectColumns.begin(), out.selectColumns.end()).size() != out.selectColumns.size())
        return parseFailure(QStringLiteral("select"), select + QStringLiteral(": a column is named more than once"));
    const QString order = query.queryItemValue(QStringLiteral("order"), QUrl::FullyDecoded).trimmed();
    if (!order.isEmpty()) {
        for (const QString& term : order.split(QLatin1Char(','))) {
            // The column comes first, then its modifiers: `created.desc.nullslast` becomes the
            // quoted column followed by ` desc nulls last`. Caller text is matched against fixed
            // words and never copied into the fragment.
            const QStringList parts = term.trimmed().split(QLatin1Char('.'));
            if (!table.hasColumn(parts[0])) return noColumn(table, parts[0]);
            QString sql = TableCatalog::quoted(parts[0]);
            for (int i = 1; i < parts.size(); ++i) {
                if (parts[i] == QLatin1String("asc")) sql += QStringLiteral(" asc");
                else if (parts[i] == QLatin1String("desc")) sql += QStringLiteral(" desc");
                else if (parts[i] == QLatin1String("nullsfirst")) sql += QStringLiteral(" nulls first");
                else if (parts[i] == QLatin1String("nullslast")) sql += QStringLiteral(" nulls last");
                else return parseFailure(QStringLiteral("order"), term);
            }
            out.orderBy << sql;
        }
    }
    for (const char* name : {"limit", "offset"}) {
        const QString text = query.queryItemValue(QLatin1String(name));
        // A missing value leaves the optional unset, so no clause is written. That differs from
        // `limit=0`, which is valid and asks for no rows.
        if (text.isEmpty()) continue;
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (!ok || n < 0) return parseFailure(QLatin1String(name), text);
        (qstrcmp(name, "limit") == 0 ? out.limit : out.offset) = n;
    }
    return std::nullopt;
}

// Appends one bind for each `?` in the same order. Callers must add binds for later placeholders
// after this call, or values would land in the wrong places.
QString whereClause(const std::vector<Filter>& filters, QVariantList& binds) {
    QStringList terms;
    for (const auto& f : filters) {
        // SQL equality is not true for null, so rows with null in this column do not match,
        // whatever the value.
        terms << TableCatalog::quoted(f.column) + QStringLiteral(" = ?");
        binds << f.value;
    }
    // No filters give an empty string, and the statement then covers every row the caller may
    // touch. `deleteRows` refuses that case before it comes here.
    return terms.isEmpty() ? QString() : QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
}

QString columnList(const QStringList& columns) {
    QStringList quoted;
    for (const auto& c : columns) quoted << TableCatalog::quoted(c);
    return quoted.join(QStringLiteral(", "));
}

QString tableName(const TableSpec& table) { return QStringLiteral("public.") + TableCatalog::quoted(table.name); }

QString contentRange(qint64 offset, qint64 count) {
    return count == 0 ? QStringLiteral("*/*") : QStringLiteral("%1-%2/*").arg(offset).arg(offset + count - 1);
}

// The two parts of the Prefer header that the writes act on. Without a `return=` item, a write
// answers without the rows.
struct Preferences {
    QString resolution;  // "", "merge-duplicates", "ignore-duplicates"
    QString returning = QStringLiteral("minimal");
};

// The numbers 11 and 7 are the lengths of `resolution=` and `return=`. Other items are skipped,
// and of a repeated one the last counts.
Preferences preferencesOf(const Request& request) {
    Preferences p;
    for (const QByteArray& raw : request.header("prefer").split(',')) {
        const QString item = QString::fromLatin1(raw.trimmed());
        if (item.startsWith(QLatin1String("resolution="))) p.resolution = item.mid(11);
        else if (item.startsWith(QLatin1String("return="))) p.returning = item.mid(7);
    }
    return p;
}

bool wantsObject(const Request& request) {
    // Looks for the media type anywhere in the header, so it is also found in a list or with
    // parameters after it.
    return request.header("accept").contains("application/vnd.pgrst.object+json");
}

HttpReply singleObjectFailure(qint64 count) {
    return Replies::restError(406, QStringLiteral("PGRST116"),
                              QStringLiteral("JSON object requested, multiple (or no) rows returned"),
                              QStringLiteral("The result contains %1 rows").arg(count));
}

// Rows as JSON text with an agreed shape: the array text, its first element, and the count.
HttpReply rowsReply(int status, QSqlQuery& q, const Request& request, qint64 offset) {
    // Steps onto the only row of the aggregate, so the query must stand before its first row on
    // entry. The row is there even when no table rows matched.
    q.next();
    const QString array = q.value(0).toString();
    const QString first = q.value(1).toString();
    const qint64 count = q.value(2).toLongLong();
    HttpReply reply;
    if (wantsObject(request)) {
        // A caller asking for a single object gets it only for exactly one row; with none, `first`
        // would be empty text and not valid JSON.
        if (count != 1) return singleObjectFailure(count);
        reply = Replies::raw(status, first.toUtf8());
    } else {
        reply = Replies::raw(status, array.toUtf8());
    }
    reply.headers.append({"Content-Range", contentRange(offset, count).toLatin1()});
    return reply;
}

// To be followed by the name of a row source. `json_agg` gives null over no rows, which `coalesce`
// turns into an empty array; `-> 0` picks the first element for single-object replies.
const QString kAggregate = QStringLiteral(
    "select coalesce(json_agg(r), '[]'::json)::text, (json_agg(r) -> 0)::text, count(*) from ");

HttpReply readRows(CloudDevServer& server, const Request& request, const Caller& caller, const TableSpec& table) {
    Parsed p;
    if (auto refusal = parseQuery(table, request.query, p)) return *refusal;
    // Filled in the order the placeholders appear in the final text: filters, limit, offset, then
    // the size limit twice. Moving a clause means moving its bind.
    QVariantList binds;
    QString sql = QStringLiteral("select ") + columnList(p.selectColumns) + QStringLiteral(" from ") + tableName(table) +
                  whereClause(p.filters, binds);
    if (!p.orderBy.isEmpty()) sql += QStringLiteral(" order by ") + p.orderBy.join(QStringLiteral(", "));
    if (p.limit) {
        sql += QStringLiteral(" limit ?");
        binds << *p.limit;
    }
    if (p.offset) {
        sql += QStringLiteral(" offset ?");
        binds << *p.offset;
    }
    // The rows are measured before they are put together, so an oversized read costs one pass over
    // them and no reply of that size is ever built.
    binds << Limits::kMaxReplyBytes << Limits::kMaxReplyBytes;
    // `materialized` makes PostgreSQL evaluate the rows once, for both the measuring and the
    // aggregates. The size is each row's JSON text plus one byte, so rows of 100 and 200 bytes
    // count as 302. Above the limit both texts are null, while the count and size still come back
    // for the error message.
    const QString capped = QStringLiteral(
        "with r as materialized (%1), "
        "s as (select coalesce(sum(octet_length(row_to_json(r)::text) + 1), 0) as bytes, count(*) as n from r) "
        "select case when s.bytes > ? then null else (select coalesce(json_agg(r), '[]'::json)::text from r) end, "
        "case when s.bytes > ? then null else (select (json_agg(r) -> 0)::text from r) end, s.n, s.bytes from s")
                               .arg(sql);
    Db& db = server.db();
    return db.asCaller(caller.role, caller.claimsText(), [&] {
        QSqlQuery q = db.run(capped, binds);
        // The fourth column is the measured size. It has to be checked before `rowsReply`, which
        // knows nothing of the limit and would take the null texts for a result.
        if (q.first() && q.value(3).toLongLong() > Limits::kMaxReplyBytes) {
            server.noteRows(q.value(2).toLongLong());
            return Replies::restError(400, QStringLiteral("54000"),
                                      QStringLiteral("The rows asked for come to more than %1 MB").arg(Limits::kMaxReplyBytes >> 20),
                                      QStringLiteral("%1 rows, %2 bytes").arg(q.value(2).toLongLong()).arg(q.value(3).toLongLong()),
                                      QStringLiteral("Ask for fewer rows at a time (limit and offset) or fewer columns."));
        }
        // Back to before the first row, because `rowsReply` calls `next()`, which would otherwise
        // step past the single row.
        q.seek(-1);
        HttpReply reply = rowsReply(200, q, request, p.offset.value_or(0));
        q.first();
        server.noteRows(q.value(2).toLongLong());
        // HEAD runs the same query as GET, so status and Content-Range agree; only the body is
        // dropped.
        if (request.method == "HEAD") reply.body.clear();
        return reply;
    });
}

// Column names of a `columns=` parameter: "a","b" or a,b.
QStringList columnsParam(const QString& text) {
    QStringList out;
    for (QString part : text.split(QLatin1Char(','))) {
        part = part.trimmed();
        // The length check keeps a lone quote mark from counting as both the opening and the
        // closing one.
        if (part.size() >= 2 && part.startsWith(QLatin1Char('"')) && part.endsWith(QLatin1Char('"'))) part = part.mid(1, part.size() - 2);
        if (!part.isEmpty()) out << part;
    }
    return out;
}

// Settles the column list first, then the conflict clause, then sends all rows in one statement,
// so a batch is a single insert however many rows it has. Anything wrong with the body or the
// column names is answered before the database is asked.
HttpReply insertRows(CloudDevServer& server, const Request& request, const Caller& caller, const TableSpec& table) {
    const auto body = JsonIo::parse(request.body.toStdString());
    const bool isArray = body && body->is_array();
    if (!body || !(body->is_object() || isArray))
        return Replies::restError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
    QStringList columns;
    std::set<QString> seen;
    if (isArray) {
        // Checked before the keys are gathered, because `it.key()` works only on objects and
        // throws for an array or a number.
        for (const auto& element : *body)
            if (!element.is_object())
                return Replies::restError(400, QStringLiteral("PGRST102"), QStringLiteral("All object keys must match"));
    }
    const QString columnsText = request.query.queryItemValue(QStringLiteral("columns"), QUrl::FullyDecoded);
    if (!columnsText.isEmpty()) {
        // With an explicit list the rows' keys are not compared. Keys outside the list are
        // ignored, and a listed column that a row lacks is inserted as null.
        columns = columnsParam(columnsText);
    } else {
        std::optional<std::set<std::string>> firstKeys;
        // Records the keys of one row and tells whether they equal those of the first.
        // `[{"a":1,"b":2},{"b":3,"a":4}]` passes, while `[{"a":1},{"b":2}]` is refused at the
        // second row.
        auto take = [&](const Json& o) -> bool {
            std::set<std::string> keys;
            for (auto it = o.begin(); it != o.end(); ++it) {
                keys.insert(it.key());
                const QString k = QString::fromStdString(it.key());
                if (seen.insert(k).second) columns << k;
            }
            if (!firstKeys) firstKeys = keys;
            return *firstKeys == keys;
        };
        if (isArray) {
            for (const auto& element : *body)
                if (!take(element))
                    return Replies::restError(400, QStringLiteral("PGRST102"), QStringLiteral("All object keys must match"));
        } else {
            // The result is not needed, since a single object has no other row to differ from.
            take(*body);
        }
    }
    // Both sources of names, the `columns` parameter and the JSON keys, are the caller's text.
    // This check is what allows them to be used as identifiers further down.
    for (const auto& c : columns)
        if (!table.hasColumn(c))
            return Replies::restError(400, QStringLiteral("PGRST204"),
                                      QStringLiteral("Could not find the '%1' column of '%2' in the schema cache").arg(c, table.name));

    const Preferences prefs = preferencesOf(request);
    const bool rowsGiven = isArray ? !body->empty() : true;
    // An empty array, `{}` and a batch of empty objects all end here as a successful write of no
    // rows. An insert with an empty column list would not be valid SQL.
    if (!rowsGiven || columns.isEmpty()) {
        server.noteRows(0);
        return prefs.returning == QLatin1String("representation") ? Replies::raw(201, "[]") : Replies::empty(201);
    }

    QString conflict;
    if (prefs.resolution == QLatin1String("merge-duplicates") || prefs.resolution == QLatin1String("ignore-duplicates")) {
        // Conflicts are judged on the primary key unless `on_conflict` names other columns, which
        // then replace it entirely.
        QStringList target = table.primaryKey;
        const QString onConflict = request.query.queryItemValue(QStringLiteral("on_conflict"), QUrl::FullyDecoded);
        if (!onConflict.isEmpty()) {
            target.clear();
            for (const QString& raw : onConflict.split(QLatin1Char(','))) {
                const QString c = raw.trimmed();
                if (!table.hasColumn(c)) return noColumn(table, c);
                target << c;
            }
        }
        conflict = QStringLiteral(" on conflict (") + columnList(target) + QStringLiteral(")");
        if (prefs.resolution == QLatin1String("ignore-duplicates")) {
            // An existing row stays as it is and the new one is skipped without an error.
            conflict += QStringLiteral(" do nothing");
        } else {
            // `excluded` is PostgreSQL's name for the row that could not be inserted. For columns
            // `id` and `data` with target `id`, only `data` is set, as the key already matches.
            QStringList sets;
            for (const auto& c : columns)
                if (!target.contains(c)) sets << TableCatalog::quoted(c) + QStringLiteral(" = excluded.") + TableCatalog::quoted(c);
            // Nothing but the key was sent: still an update, so the owner check applies to the existing row.
            if (sets.isEmpty()) sets << TableCatalog::quoted(target[0]) + QStringLiteral(" = excluded.") + TableCatalog::quoted(target[0]);
            conflict += QStringLiteral(" do update set ") + sets.join(QStringLiteral(", "));
        }
    }
    // The body goes to PostgreSQL as one bound json value; json (not jsonb) keeps each `data` object's text.
    const QString rowsText = isArray ? QString::fromUtf8(request.body) : QStringLiteral("[") + QString::fromUtf8(request.body) + QStringLiteral("]");
    // The same list names the insert's columns and the select's, so values line up by name and not
    // by their order in the JSON. The null cast to the table's row type carries only the column
    // types, by which `json_populate_recordset` converts each value.
    const QString insert = QStringLiteral("insert into ") + tableName(table) + QStringLiteral(" (") + columnList(columns) +
                           QStringLiteral(") select ") + columnList(columns) + QStringLiteral(" from json_populate_recordset(null::") +
                           tableName(table) + QStringLiteral(", ?::json)") + conflict;
    Db& db = server.db();
    HttpReply reply = db.asCaller(caller.role, caller.claimsText(), [&] {
        if (prefs.returning == QLatin1String("representation")) {
            // Wrapping the insert in a `with` lets the written rows be aggregated in the same
            // statement. All the table's columns are returned, including those the caller did not
            // send.
            QSqlQuery q = db.run(QStringLiteral("with r as (") + insert + QStringLiteral(" returning ") + columnList(table.columnNames()) +
                                     QStringLiteral(") ") + kAggregate + QStringLiteral("r"),
                                 {rowsText});
            HttpReply r = rowsReply(201, q, request, 0);
            q.first();
            server.noteRows(q.value(2).toLongLong());
            return r;
        }
        QSqlQuery q = db.run(insert, {rowsText});
        // Counts rows inserted or updated; those skipped by `do nothing` are not among them.
        server.noteRows(q.numRowsAffected());
        HttpReply r = Replies::empty(201);
        r.headers.append(qMakePair(QByteArray("Content-Range"), QByteArray("*/*")));
        return r;
    });
    if (!prefs.resolution.isEmpty()) reply.headers.append(qMakePair(QByteArray("Preference-Applied"), "resolution=" + prefs.resolution.toLatin1()));
    return reply;
}

HttpReply deleteRows(CloudDevServer& server, const Request& request, const Caller& caller, const TableSpec& table) {
    Parsed p;
    if (auto refusal = parseQuery(table, request.query, p)) return *refusal;
    // Counts only column filters, so a request with nothing but reserved parameters such as
    // `limit` is refused too.
    if (p.filters.empty())
        return Replies::restError(400, QStringLiteral("21000"), QStringLiteral("DELETE requires a WHERE clause"));
    QVariantList binds;
    const QString del = QStringLiteral("delete from ") + tableName(table) + whereClause(p.filters, binds);
    const Preferences prefs = preferencesOf(request);
    Db& db = server.db();
    return db.asCaller(caller.role, caller.claimsText(), [&] {
        if (prefs.returning == QLatin1String("representation")) {
            // Returns the columns named in `select`, or all of them by default, unlike the insert,
            // which returns the whole row.
            QSqlQuery q = db.run(QStringLiteral("with r as (") + del + QStringLiteral(" returning ") + columnList(p.selectColumns) +
                                     QStringLiteral(") ") + kAggregate + QStringLiteral("r"),
                                 binds);
            HttpReply r = rowsReply(200, q, request, 0);
            q.first();
            server.noteRows(q.value(2).toLongLong());
            return r;
        }
        QSqlQuery q = db.run(del, binds);
        server.noteRows(q.numRowsAffected());
        // The answer is the same when no row matched; only the noted row count shows the
        // difference.
        return Replies::empty(204);
    });
}
}  // namespace

// Expects a path that begins with `/rest/v1/`; all that follows is taken as the table name. The
// name must be in the catalogue, and from there on the catalogue's entry is used instead of the
// caller's text.
HttpReply handleRest(CloudDevServer& server, const Request& request, const Caller& caller) {
    const QString name = request.path.mid(int(qstrlen("/rest/v1/")));
    const TableSpec* table = TableCatalog::find(name);
    if (!table)
        return Replies::restError(404, QStringLiteral("PGRST205"),
                                  QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(name));
    server.noteTable(table->name);
    for (const char* profileHeader : {"accept-profile", "content-profile"}) {
        const QByteArray profile = request.header(profileHeader);
        // Only the `public` schema is served, which is also the one `tableName` writes into every
        // statement. Leaving the header out is accepted.
        if (!profile.isEmpty() && profile != "public")
            return Replies::restError(406, QStringLiteral("PGRST106"), QStringLiteral("The schema must be one of the following: public"));
    }
    // The handlers let a `SqlFailure` pass through them, so database errors from all three are
    // turned into replies in this one place.
    try {
        if (request.method == "GET" || request.method == "HEAD") return readRows(server, request, caller, *table);
        if (request.method == "POST") return insertRows(server, request, caller, *table);
        if (request.method == "DELETE") return deleteRows(server, request, caller, *table);
    } catch (const SqlFailure& f) {
        return Replies::restFailure(f, caller.role == DbRole::Authenticated);
    }
    // Reached for every other method, PATCH and PUT included.
    return Replies::restError(405, QStringLiteral("PGRST117"),
                              QStringLiteral("Unsupported HTTP method: %1").arg(QString::fromLatin1(request.method)));
}
