#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "utils/json_io.h"

// The cloud tables' row format: which columns each table takes and where each comes from. Rows are
// built from the snapshot's record maps, so a row always carries the record exactly as it is saved.
namespace CloudRows {

// The owner-scoped tables, in the order of the pull and of the realtime listeners.
const QStringList& ownerTables();

// The public slug of a firm's storefront. An owner id of 6 or more characters (hyphens aside)
// adds its first 6 as a suffix, so two accounts' shops of the same name never share a slug.
QString storeSlug(const QString& onlineStoreSlug, const QString& firmName, const QString& ownerId);

// One table's part of a push: its rows and the conflict target of the upsert.
struct TableWrite {
    QString table;
    QString onConflict;
    std::vector<Json> rows;
};

// Every table write of a push of this snapshot by this owner, in push order. Tables without rows
// are left out, so a push never touches them.
std::vector<TableWrite> pushPlan(const Json& snapshot, const QString& ownerId);

// Snapshot keys of the pulled lists, each with the table it comes from.
struct PulledList {
    const char* key;
    const char* table;
    const char* orderColumn;  // newest first by this column, rows without it last; null for stored order
};
const std::vector<PulledList>& pulledLists();

}  // namespace CloudRows
