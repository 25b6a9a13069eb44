#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The only tables and columns the stand-in will ever name in SQL. Request text is matched against
// these; nothing from a request is pasted into a statement.
struct ColumnSpec {
    QString name;
    QString type;  // PostgreSQL's short type name, as realtime reports it: "uuid", "text", "float8", "bool", "json"
};

struct TableSpec {
    QString name;
    std::vector<ColumnSpec> columns;
    QStringList primaryKey;
    bool ownerScoped = true;  // mirrored from a snapshot and reported on the realtime channel

    const ColumnSpec* column(const QString& columnName) const;
    bool hasColumn(const QString& columnName) const { return column(columnName) != nullptr; }
    QStringList columnNames() const;
};

namespace TableCatalog {
const std::vector<TableSpec>& tables();
const TableSpec* find(const QString& name);
// Double-quoted identifier of a catalogue name (the names are plain snake case, so quoting is exact).
QString quoted(const QString& identifier);
}  // namespace TableCatalog
