/*
 * Maps each document kind to its stored name, labels and behaviour flags through one static table.
 * Lookups by kind index the table by enum value; lookups by name walk allDocTypes and compare with
 * the same rows, so both directions share one spelling. The JSON readers build on the name lookup
 * and turn whatever it does not recognise into saleInvoice.
 */
#include "models/doc_type.h"

namespace {
struct Row {
    const char* name;
    DocTypeMeta meta;
};

// Row order must equal the enum order, since rowOf uses the enum value as the index: estimate is 2
// and so must be the third row. The five flags follow the field order of DocTypeMeta. The table is
// built on the first call and lives until the program ends.
const std::array<Row, 11>& rows() {
    // clang-format off
    static const std::array<Row, 11> table = {{
        {"saleInvoice",     {QStringLiteral("Sale Invoice"),              QStringLiteral("Tax Invoice"),    true,  true,  true,  true,  false}},
        {"posBill",         {QStringLiteral("POS Receipt"),               QStringLiteral("POS Bill"),       true,  true,  true,  true,  false}},
        {"estimate",        {QStringLiteral("Estimate / Quotation"),      QStringLiteral("Quotation"),      false, true,  false, false, true}},
        {"proforma",        {QStringLiteral("Proforma Invoice"),          QStringLiteral("Proforma"),       false, true,  false, false, true}},
        {"saleOrder",       {QStringLiteral("Sale Order"),                QStringLiteral("Sale Order"),     false, true,  false, false, true}},
        {"deliveryChallan", {QStringLiteral("Delivery Challan"),          QStringLiteral("Challan"),        false, true,  true,  true,  true}},
        {"creditNote",      {QStringLiteral("Sale Return (Cr Note)"),     QStringLiteral("Credit Note"),    true,  true,  false, true,  false}},
        {"purchaseBill",    {QStringLiteral("Purchase Bill"),             QStringLiteral("Purchase"),       true,  false, false, true,  false}},
        {"purchaseOrder",   {QStringLiteral("Purchase Order"),            QStringLiteral("Purchase Order"), false, false, false, false, true}},
        {"debitNote",       {QStringLiteral("Purchase Return (Dr Note)"), QStringLiteral("Debit Note"),     true,  false, true,  true,  false}},
        {"expense",         {QStringLiteral("Expense"),                   QStringLiteral("Expense"),        false, false, false, false, false}},
    }};
    // clang-format on
    return table;
}

// A value outside the enum gets row 0, saleInvoice, instead of reading past the array; a negative
// one turns into a huge size_t and takes the same path.
const Row& rowOf(DocType type) {
    const auto index = static_cast<std::size_t>(docTypeIndex(type));
    return rows()[index < rows().size() ? index : 0];
}
}  // namespace

QString docTypeName(DocType type) { return QString::fromLatin1(rowOf(type).name); }

std::optional<DocType> docTypeFromName(const QString& name) {
    for (const DocType type : allDocTypes) {
        if (name == QLatin1String(rowOf(type).name)) return type;
    }
    return std::nullopt;
}

DocType readDocType(const Json& j, std::string_view key) {
    if (!j.is_object()) return DocType::saleInvoice;
    const auto it = j.find(key);
    // The type test must come before get_ref, which throws on a value that is not a string.
    if (it == j.end() || !it->is_string()) return DocType::saleInvoice;
    return docTypeFromName(JsonIo::qstr(it->get_ref<const std::string&>())).value_or(DocType::saleInvoice);
}

DocType readDocType(const JsonView& j, std::string_view key) {
    const JsonView* it = j.find(key);
    if (!it || !it->is_string()) return DocType::saleInvoice;
    return docTypeFromName(it->text()).value_or(DocType::saleInvoice);
}

QString toString(DocType type) { return QStringLiteral("DocType.") + docTypeName(type); }

std::ostream& operator<<(std::ostream& os, DocType type) { return os << toString(type).toStdString(); }

// The reference points into the static table, so it may be kept.
const DocTypeMeta& DocTypeMeta::of(DocType type) { return rowOf(type).meta; }
