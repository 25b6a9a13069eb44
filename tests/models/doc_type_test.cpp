/*
 * Pins the fixed facts about the document kinds and how a stored kind is read back. One
 * table-driven suite checks a kind's labels, flags, index and place in allDocTypes, and that its
 * name converts back to the same value. A second suite gives stored forms to readDocType, which
 * accepts an exact name in text and otherwise falls back to saleInvoice.
 */
#include <gtest/gtest.h>

#include "models/doc_type.h"
#include "record_test_support.h"

using namespace JsonIo;

// Rows fill this struct by position. The five flags are all bool, so two swapped values still
// compile and surface only as a failed expectation.
struct KindCase {
    const char* name;
    DocType type;
    int index;
    const char* label;
    const char* shortLabel;
    bool affectsLedger, isSaleFamily, isStockOut, affectsStock, isConvertible;
};
// GoogleTest finds this overload through the argument's namespace and prints a failing parameter
// by name; without it, it would dump the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const KindCase& c) { return os << c.name; }
class DocTypeKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(DocTypeKind, HasItsLabelsFlagsAndPlace) {
    const auto& c = GetParam();
    const DocTypeMeta& meta = DocTypeMeta::of(c.type);
    EXPECT_EQ(docTypeName(c.type), c.name);
    EXPECT_EQ(docTypeIndex(c.type), c.index);
    // The index doubles as the subscript into allDocTypes, so array order and docTypeIndex must
    // change together: creditNote has index 6 and must sit at position 6.
    EXPECT_EQ(allDocTypes[static_cast<std::size_t>(c.index)], c.type);
    EXPECT_EQ(meta.label, c.label);
    EXPECT_EQ(meta.shortLabel, c.shortLabel);
    EXPECT_EQ(meta.affectsLedger, c.affectsLedger);
    EXPECT_EQ(meta.isSaleFamily, c.isSaleFamily);
    EXPECT_EQ(meta.isStockOut, c.isStockOut);
    EXPECT_EQ(meta.affectsStock, c.affectsStock);
    EXPECT_EQ(meta.isConvertible, c.isConvertible);
    // The printed form carries a "DocType." prefix and so differs from the stored name. The second
    // suite shows that reading does not accept it.
    EXPECT_EQ(toString(c.type), QStringLiteral("DocType.") + c.name);
    EXPECT_EQ(docTypeFromName(QString::fromLatin1(c.name)), c.type);
}

// Columns: ledger, sale family, stock out, moves stock, convertible.
INSTANTIATE_TEST_SUITE_P(DocType, DocTypeKind, ::testing::Values(
    KindCase{"saleInvoice", DocType::saleInvoice, 0, "Sale Invoice", "Tax Invoice", true, true, true, true, false},
    KindCase{"posBill", DocType::posBill, 1, "POS Receipt", "POS Bill", true, true, true, true, false},
    KindCase{"estimate", DocType::estimate, 2, "Estimate / Quotation", "Quotation", false, true, false, false, true},
    KindCase{"proforma", DocType::proforma, 3, "Proforma Invoice", "Proforma", false, true, false, false, true},
    KindCase{"saleOrder", DocType::saleOrder, 4, "Sale Order", "Sale Order", false, true, false, false, true},
    KindCase{"deliveryChallan", DocType::deliveryChallan, 5, "Delivery Challan", "Challan", false, true, true, true,
             true},
    KindCase{"creditNote", DocType::creditNote, 6, "Sale Return (Cr Note)", "Credit Note", true, true, false, true,
             false},
    KindCase{"purchaseBill", DocType::purchaseBill, 7, "Purchase Bill", "Purchase", true, false, false, true, false},
    KindCase{"purchaseOrder", DocType::purchaseOrder, 8, "Purchase Order", "Purchase Order", false, false, false,
             false, true},
    KindCase{"debitNote", DocType::debitNote, 9, "Purchase Return (Dr Note)", "Debit Note", true, false, true, true,
             false},
    KindCase{"expense", DocType::expense, 10, "Expense", "Expense", false, false, false, false, false}),
    RecordTest::caseName<KindCase>);

struct StoredKindCase {
    const char* name;
    const char* stored;
    DocType type;
};
std::ostream& operator<<(std::ostream& os, const StoredKindCase& c) { return os << c.name; }
class DocTypeRead : public ::testing::TestWithParam<StoredKindCase> {};

TEST_P(DocTypeRead, NeverFails) {
    EXPECT_EQ(readDocType(RecordTest::form(GetParam().stored)), GetParam().type);
}

// Matching is exact, with no trimming or case folding: " purchaseOrder" and "PurchaseOrder" both
// give saleInvoice. A number is not taken as an index either: 3 is the index of proforma, yet it
// also reads as saleInvoice. The "last kind" row shows that the end of the list is still reachable
// by name.
INSTANTIATE_TEST_SUITE_P(DocType, DocTypeRead, ::testing::Values(
    StoredKindCase{"exact name", R"({"docType": "purchaseOrder"})", DocType::purchaseOrder},
    StoredKindCase{"last kind", R"({"docType": "expense"})", DocType::expense},
    StoredKindCase{"capital first letter", R"({"docType": "PurchaseOrder"})", DocType::saleInvoice},
    StoredKindCase{"leading blank", R"({"docType": " purchaseOrder"})", DocType::saleInvoice},
    StoredKindCase{"printed form is no name", R"({"docType": "DocType.purchaseOrder"})", DocType::saleInvoice},
    StoredKindCase{"unknown text", R"({"docType": "invoice"})", DocType::saleInvoice},
    StoredKindCase{"empty text", R"({"docType": ""})", DocType::saleInvoice},
    StoredKindCase{"missing", R"({})", DocType::saleInvoice},
    StoredKindCase{"null", R"({"docType": null})", DocType::saleInvoice},
    StoredKindCase{"index number", R"({"docType": 3})", DocType::saleInvoice},
    StoredKindCase{"list", R"({"docType": ["estimate"]})", DocType::saleInvoice}),
    RecordTest::caseName<StoredKindCase>);

// Here the form itself is a list, so there is no docType key to look up; even the valid name
// inside it is ignored.
TEST(DocTypeRead, NeverFailsOnAStoredFormThatIsNoMap) {
    EXPECT_EQ(readDocType(Json::array({"estimate"})), DocType::saleInvoice);
}
