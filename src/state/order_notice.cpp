/*
 * Decides whether an inserted order row deserves a notice and words it. noticeForNewOrder turns
 * away rows that are not objects, not pending or already in the books, then fills the text through
 * printedValue, which tolerates absent and null fields.
 */
#include "state/order_notice.h"

namespace {

// A row's value in its plain printed form; `fallback` when absent or null.
QString printedValue(const Json& row, const char* key, const QString& fallback) {
    const auto it = row.find(key);
    if (it == row.end() || it->is_null()) return fallback;
    // Unwrapped, because dumping a string would put it in JSON quotes.
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(JsonIo::dump(*it));
}

}  // namespace

std::optional<OrderNotice> noticeForNewOrder(const Json& row, const std::function<bool(const QString& id)>& inBooks) {
    if (!row.is_object()) return std::nullopt;
    const QString status = printedValue(row, "status", QStringLiteral("pending"));
    if (status != QLatin1String("pending")) return std::nullopt;
    const QString id = printedValue(row, "id", QString());
    // A row without an id cannot be looked up, so it still raises a notice, with an empty orderId.
    if (!id.isEmpty() && inBooks && inBooks(id)) return std::nullopt;
    return OrderNotice{QStringLiteral("New Online Order from ") + printedValue(row, "customer_name", QStringLiteral("Customer")) +
                           QStringLiteral(" (₹") + printedValue(row, "grand_total", QStringLiteral("0")) +
                           QStringLiteral(")!"),
                       id};
}
