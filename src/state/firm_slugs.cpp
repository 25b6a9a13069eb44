/*
 * Makes store slugs from firm names and picks one that no other listed firm resolves to. Slugs are
 * compared as the sync service returns them, not as stored.
 */
#include "state/firm_slugs.h"

#include <QRegularExpression>
#include <set>

namespace FirmSlugs {
QString fromName(const QString& name) {
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    QString slug = name.toLower().replace(separators, QStringLiteral("-"));
    if (slug.startsWith('-')) slug.remove(0, 1);
    if (slug.endsWith('-')) slug.chop(1);
    return slug.isEmpty() ? QStringLiteral("tamber-lo-store") : slug;
}

QString ownSlug(const FirmProfile& firm, const RecordTable<FirmProfile>& firms, const SyncService& sync, const QString& preferred) {
    std::set<QString> taken;
    // The firm itself is left out, so its own present slug counts as free.
    for (const auto& other : firms)
        if (other->id != firm.id) taken.insert(sync.storeSlugFor(*other));
    const QString base = fromName(preferred.trimmed().isEmpty() ? firm.name : preferred);
    FirmProfile candidate = firm;
    // The plain base is tried first and suffixes start at 2: with "ravi-books" taken,
    // "ravi-books-2" is next.
    for (int n = 1;; ++n) {
        candidate.onlineStoreSlug = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        if (!taken.count(sync.storeSlugFor(candidate))) return candidate.onlineStoreSlug;
    }
}

bool isSharedDefault(const QString& slug) {
    const QString s = slug.trimmed();
    return s.isEmpty() || s == QLatin1String("tamberlo-store") || s == QLatin1String("tamber-lo-store");
}
}  // namespace FirmSlugs
