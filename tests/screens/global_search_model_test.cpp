/*
 * Tests the search and its row texts on records built in memory, with no window or store. Each
 * search test wraps plain lists as record views, passes them with a query to find(), and reads
 * three result lists, one each for items, parties and documents. The row tests then check how
 * single records become titles, subtitles and amounts. Record order matters throughout, since the
 * limits keep the first matches.
 */
#include <gtest/gtest.h>

#include "screens/shell/global_search_model.h"

namespace {

// The list is taken by value so its records can be moved into shared rows, which the view keeps
// alive after this function returns.
template <class T>
RecordView<T> viewOf(std::vector<T> records) {
    auto rows = std::make_shared<std::vector<RecordPtr<T>>>();
    for (auto& r : records) rows->push_back(std::make_shared<const T>(std::move(r)));
    return RecordView<T>(rows);
}

// The id comes from the name, so two items with one name would share an id. The default category
// appears in the subtitle test below.
InventoryItem item(const QString& name, const QString& code = {}, const QString& barcode = {},
                   const QString& category = QStringLiteral("General")) {
    InventoryItem i;
    i.id = QStringLiteral("it_") + name;
    i.name = name;
    i.itemCode = code;
    i.barcode = barcode;
    i.category = category;
    return i;
}

Party party(const QString& name) {
    Party p;
    p.id = QStringLiteral("p_") + name;
    p.name = name;
    return p;
}

BusinessDocument doc(const QString& number, const QString& partyName) {
    BusinessDocument d;
    d.id = QStringLiteral("doc_") + number;
    d.docNumber = number;
    d.partyName = partyName;
    return d;
}

TEST(GlobalSearch, EmptyOrBlankQueryListsTheFirstFiveOfEach) {
    std::vector<InventoryItem> items;
    std::vector<Party> parties;
    std::vector<BusinessDocument> docs;
    // Twelve records are more than the five listed without a query, so the limit really has to
    // cut.
    for (int i = 0; i < 12; ++i) {
        items.push_back(item(QStringLiteral("Item %1").arg(i)));
        parties.push_back(party(QStringLiteral("Party %1").arg(i)));
        docs.push_back(doc(QStringLiteral("INV-%1").arg(i), QStringLiteral("X")));
    }
    // Three spaces must act like no query at all, not as text to look for.
    for (const QString q : {QString(), QStringLiteral("   ")}) {
        const auto r = GlobalSearchResults::find(q, viewOf(items), viewOf(parties), viewOf(docs));
        ASSERT_EQ(r.items.size(), 5u);
        EXPECT_EQ(r.items[0]->name, QStringLiteral("Item 0"));
        EXPECT_EQ(r.parties.size(), 5u);
        ASSERT_EQ(r.documents.size(), 5u);
        EXPECT_EQ(r.documents[4]->docNumber, QStringLiteral("INV-4"));
    }
}

TEST(GlobalSearch, AQueryMatchingTwelveItemsListsEightInStoreOrder) {
    std::vector<InventoryItem> items;
    for (int i = 0; i < 12; ++i) items.push_back(item(QStringLiteral("Notebook %1").arg(i)));
    const auto r = GlobalSearchResults::find(QStringLiteral("note"), viewOf(items), {}, {});
    ASSERT_EQ(r.items.size(), 8u);
    // Index 7 holding Notebook 7 shows that the eight are taken from the front. The heading below
    // counts the rows listed, 8, not the 12 that match.
    EXPECT_EQ(r.items[7]->name, QStringLiteral("Notebook 7"));
    EXPECT_EQ(GlobalSearchRows::itemsHeading(r.items.size()), QStringLiteral("Items & Catalog (8)"));
}

TEST(GlobalSearch, BarcodeInAnyCaseFindsTheItemButTheCategoryDoesNot) {
    const auto items = viewOf(std::vector<InventoryItem>{item(QStringLiteral("Pen"), QStringLiteral("PN-1"),
                                                               QStringLiteral("ab12CD"), QStringLiteral("Stationery"))});
    // The query differs from the stored ab12CD in case and has spaces around it, so both must be
    // ignored.
    EXPECT_EQ(GlobalSearchResults::find(QStringLiteral(" AB12cd "), items, {}, {}).items.size(), 1u);
    EXPECT_EQ(GlobalSearchResults::find(QStringLiteral("pn-1"), items, {}, {}).items.size(), 1u);
    // The text occurs only in the category, Stationery, so a hit here would mean that the category
    // is searched.
    EXPECT_TRUE(GlobalSearchResults::find(QStringLiteral("station"), items, {}, {}).items.empty());
}

TEST(GlobalSearch, APartyNameFindsThePartyAndIndependentlyItsDocuments) {
    const auto parties = viewOf(std::vector<Party>{party(QStringLiteral("Ravi Stores")), party(QStringLiteral("Anu"))});
    const auto docs = viewOf(std::vector<BusinessDocument>{doc(QStringLiteral("INV-101"), QStringLiteral("Ravi Stores")),
                                                           doc(QStringLiteral("INV-102"), QStringLiteral("Anu"))});
    // The documents carry a party name but no party id, so INV-101 can be found only through its
    // own text and not through the matched party.
    const auto r = GlobalSearchResults::find(QStringLiteral("ravi"), {}, parties, docs);
    ASSERT_EQ(r.parties.size(), 1u);
    ASSERT_EQ(r.documents.size(), 1u);
    EXPECT_EQ(r.documents[0]->docNumber, QStringLiteral("INV-101"));
    EXPECT_EQ(GlobalSearchResults::find(QStringLiteral("inv-102"), {}, parties, docs).documents.size(), 1u);
    // Nothing matches here, and empty() must hold for the result as a whole.
    EXPECT_TRUE(GlobalSearchResults::find(QStringLiteral("zzz"), {}, parties, docs).empty());
}

TEST(GlobalSearchRows, StockIsCutTowardsZero) {
    // Rounding would give 3 here, and rounding down would turn -1.5 into -2. Cutting -0.5 can
    // leave a negative zero, which must still print without its sign, and a value that is not a
    // number shows as 0.
    EXPECT_EQ(GlobalSearchRows::wholeStock(2.75), QStringLiteral("2"));
    EXPECT_EQ(GlobalSearchRows::wholeStock(-1.5), QStringLiteral("-1"));
    EXPECT_EQ(GlobalSearchRows::wholeStock(-0.5), QStringLiteral("0"));
    EXPECT_EQ(GlobalSearchRows::wholeStock(std::nan("")), QStringLiteral("0"));
    auto i = item(QStringLiteral("Pen"), QStringLiteral("PN-1"));
    i.currentStock = 2.75;
    i.salePrice = 1234.5;
    EXPECT_EQ(GlobalSearchRows::itemSubtitle(i), QString::fromUtf8("PN-1 • General • Stock: 2"));
    // The price is rounded to whole rupees, 1234.5 to 1,235, while the stock of 2.75 in the same
    // row is cut to 2.
    EXPECT_EQ(GlobalSearchRows::itemTrailing(i), QString::fromUtf8("₹1,235"));
}

TEST(GlobalSearchRows, DocumentRowsShowKindDateAndTotalWithPaise) {
    // The type is left at its default, which the expected label takes to be saleInvoice. The whole
    // amount 1180 still shows its two decimals, unlike an item's price.
    auto d = doc(QStringLiteral("INV-7"), QStringLiteral("Anu"));
    d.grandTotal = 1180;
    d.date = DateTime::parse(QStringLiteral("2026-03-05T10:00:00")).value();
    EXPECT_EQ(GlobalSearchRows::documentTitle(d), QString::fromUtf8("INV-7 • Anu"));
    EXPECT_EQ(GlobalSearchRows::documentSubtitle(d),
              DocTypeMeta::of(DocType::saleInvoice).shortLabel + QString::fromUtf8(" • 05 Mar 2026"));
    EXPECT_EQ(GlobalSearchRows::documentTrailing(d), QString::fromUtf8("₹1,180.00"));
}

}  // namespace
