#pragma once
#include <QString>
#include <array>
#include <optional>
#include <ostream>
#include <string_view>

#include "utils/json_io.h"

// The eleven document kinds, in the order pickers list them; the name is the stored form.
enum class DocType {
    saleInvoice,
    posBill,
    estimate,
    proforma,
    saleOrder,
    deliveryChallan,
    creditNote,
    purchaseBill,
    purchaseOrder,
    debitNote,
    expense,
};

inline constexpr std::array<DocType, 11> allDocTypes = {
    DocType::saleInvoice,  DocType::posBill,       DocType::estimate,   DocType::proforma,
    DocType::saleOrder,    DocType::deliveryChallan, DocType::creditNote, DocType::purchaseBill,
    DocType::purchaseOrder, DocType::debitNote,    DocType::expense,
};

inline constexpr int docTypeIndex(DocType type) { return static_cast<int>(type); }

// The stored form, also the key of the kind's number series ("saleInvoice").
QString docTypeName(DocType type);
// Exact match only: "SaleInvoice" or " saleInvoice" is no kind.
std::optional<DocType> docTypeFromName(const QString& name);
// Never fails: missing, null, not text or no kind's name gives saleInvoice.
DocType readDocType(const Json& j, std::string_view key = "docType");
DocType readDocType(const JsonView& j, std::string_view key = "docType");
// The printed form, "DocType.saleInvoice".
QString toString(DocType type);
std::ostream& operator<<(std::ostream& os, DocType type);

// What every screen shows for a kind and what the rest of the system branches on.
struct DocTypeMeta {
    QString label;       // in full: editor picker, preview, PDF title
    QString shortLabel;  // compact: cards, report and ledger rows
    bool affectsLedger;  // posts to the party's ledger and carries a payment status
    bool isSaleFamily;   // sales side (customer documents)
    bool isStockOut;     // among stock-moving kinds, takes stock out
    bool affectsStock;   // saving or deleting it moves stock
    bool isConvertible;  // can be converted into another document

    static const DocTypeMeta& of(DocType type);
};
