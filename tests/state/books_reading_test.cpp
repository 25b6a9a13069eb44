/*
 * Checks that records survive being written to the books and read back, and that repeated texts
 * share memory afterwards. fullBooks() builds a JSON snapshot, Snapshot turns it into a DataSet,
 * and writtenAndReadBack() sends that through a new database file and a second connection.
 * bodiesOf() turns a DataSet into comparable strings, so the first test can compare the sets
 * before and after. The second test looks at the string buffers instead of their contents.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>

#include "state/books_database.h"
#include "state/snapshot.h"
#include "utils/clock.h"

namespace {
// A fixed export time, so two snapshot texts differ only if their data differs.
const DateTime kStamp = DateTime::utc(2026, 1, 1);

// Holds AppClock at one moment while it lives and hands back an empty function at the end, so the
// pinned time does not leak into later tests. Declare it before any data is read.
struct PinnedClock {
    PinnedClock() { AppClock::setForTesting([] { return DateTime::local(2026, 4, 10, 11, 30); }); }
    ~PinnedClock() { AppClock::setForTesting({}); }
};

// One record of every kind with its texts, dates, lists and maps filled in, then documents and
// payments enough to be read in several tasks on several threads, their names, states and units
// repeated as real books repeat them, some of them not plain ASCII or written with escapes.
std::string fullBooks(int documents) {
    std::string s = R"({"version":2,"needsOnboarding":false,"exportedAt":"2026-03-01T10:00:00.000",
  "settings":{"themeMode":"dark","activeFirmId":"firm_a","financialYear":"FY 2025-26"},
  "firms":[{"id":"firm_a","name":"Asha Traders","gstin":"27AAAAA0000A1Z5","state":"Maharashtra"},{"id":"firm_b","name":"Bala \u0938\u094d\u091f\u094b\u0930"}],
  "staff":[{"id":"staff_owner","name":"Asha","role":"owner"}],
  "godowns":[{"id":"gd_a","firmId":"firm_a","name":"Back Room","isDefault":true}],
  "parties":[{"id":"p_1","firmId":"firm_a","name":"Ravi","type":"customer","customFields":{"Route":"North"},"createdAt":"2026-01-01T00:00:00.000"},
             {"id":"p_2","firmId":"firm_b","name":"Sita \"S\" Rao","type":"supplier","loyaltyPoints":12}],
  "items":[{"id":"it_1","firmId":"firm_a","name":"Rice","currentStock":12.5,"godownStock":{"gd_a":12.5},
            "batches":[{"batchNo":"B1","qty":3,"expiryDate":"2027-01-01T00:00:00.000"}],"serials":[{"serialNo":"S1","status":"sold"}]}],
  "stockAdjustments":[{"id":"sa_1","firmId":"firm_a","itemId":"it_1","type":"add","qty":2,"date":"2026-02-01T09:00:00.000"}],
  "documents":[)";
    const char* names[] = {"Rice", "Dal \u0926\u093e\u0932", R"(Tea \"Assam\")", "Sugar"};
    const char* states[] = {"Andhra Pradesh", "Maharashtra", "\u0915\u0947\u0930\u0932"};
    // The remainders make values repeat at different intervals. The day is n % 28 + 1 with a zero
    // put before single digits: n = 8 gives 09, n = 9 gives 10, and n = 27 gives 28, the last day
    // of February 2026.
    for (int n = 0; n < documents; ++n) {
        if (n) s += ',';
        const std::string k = std::to_string(n);
        s += R"({"id":"doc_)" + k + R"(","firmId":")" + (n % 2 ? "firm_a" : "firm_b") + R"(","docType":")" +
             (n % 3 ? "saleInvoice" : "purchaseBill") + R"(","docNumber":"INV-)" + k + R"(","date":"2026-02-)" +
             (n % 28 < 9 ? "0" : "") + std::to_string(n % 28 + 1) + R"(T10:30:00.000","dueDate":"2026-03-01T00:00:00.000Z",)" +
             R"("partyId":"p_)" + std::to_string(n % 2 + 1) + R"(","partyName":"Customer )" + std::to_string(n % 50) +
             R"(","partyState":")" + states[n % 3] + R"(","notes":"note )" + k + R"(","splitPayments":{"Cash":10,"UPI":5.5},)" +
             R"("additionalCharges":[{"label":"Freight","amount":50,"gstRate":18}],"grandTotal":)" + std::to_string(100 + n) +
             R"(.25,"items":[)";
        // Three lines per document: the first in PCS, the other two in KG. The name is names[(n +
        // l) % 4], so document 1 starts with the Dal entry and document 2 with the Tea one.
        for (int l = 0; l < 3; ++l) {
            if (l) s += ',';
            s += R"({"id":"line_)" + k + "_" + std::to_string(l) + R"(","itemId":"it_1","name":")" + names[(n + l) % 4] +
                 R"(","hsnSac":"1006","unit":")" + (l ? "KG" : "PCS") + R"(","qty":)" + std::to_string(l + 1) +
                 R"(,"rate":100.5,"gstRate":5,"serialNumbers":["s)" + k + R"("],"expiryDate":"2027-01-01T00:00:00.000"})";
        }
        s += "]}";
    }
    s += R"(],"payments":[)";
    // One payment per document, linked to the document of the same number: payment 7 has amount 7
    // and puts 40 against doc_7.
    for (int n = 0; n < documents; ++n) {
        if (n) s += ',';
        const std::string k = std::to_string(n);
        s += R"({"id":"pay_)" + k + R"(","firmId":"firm_a","type":"payment_in","partyId":"p_1","partyName":"Ravi","amount":)" + k +
             R"(,"paymentMode":"UPI","date":"2026-02-03T11:00:00.000Z","linkedDocIds":{"doc_)" + k + R"(":40}})";
    }
    s += R"(],
  "bankAccounts":[{"id":"ba_1","firmId":"firm_a","bankName":"SBI"}],
  "cheques":[{"id":"chq_1","firmId":"firm_a","direction":"received","partyId":"p_1","chequeNo":"000123","dueDate":"2026-05-01T00:00:00.000"}],
  "loans":[{"id":"ln_1","firmId":"firm_a","lenderName":"Co-op Bank"}],
  "cashAdjustments":[{"id":"ca_1","firmId":"firm_a","type":"add","amount":50.0}],
  "bankTransfers":[{"id":"bt_1","firmId":"firm_a","fromAccountId":"ba_1","toAccountId":"cash","amount":10.0}],
  "onlineOrders":[{"id":"oo_1","firmId":"firm_a","customerName":"Meena","items":[{"id":"ol_1","name":"Rice","qty":2}]}]})";
    return s;
}

// Each record as the books write it, list by list.
std::vector<std::string> bodiesOf(const DataSet& d) {
    // Going through the snapshot text means two sets are compared by what would be saved, not by
    // pointers. The order of records counts too, since the strings follow the order of the lists.
    const Json all = Json::parse(Snapshot::writeText(d, kStamp));
    std::vector<std::string> out;
    for (const char* list : BooksDatabase::listNames())
        for (const auto& record : all[list]) out.push_back(std::string(list) + " " + record.dump());
    return out;
}

// Expects no books at the path yet. The checks here are EXPECT because ASSERT cannot be used in a
// function that returns a value.
DataSet writtenAndReadBack(const DataSet& data, const QString& path) {
    {
        // The inner scope closes this connection before the file is opened again, so the second
        // one reads what was really stored.
        BooksDatabase books(path);
        EXPECT_EQ(books.open().status, BooksDatabase::Opened::Status::Fresh);
        BooksDatabase::Positions positions;
        // Compared with an empty SavedBooks, the whole data set counts as changed, so the write
        // carries all of it.
        const auto change = SavedBooks().changeTo(data, positions);
        EXPECT_FALSE(books.write(change));
    }
    BooksDatabase again(path);
    auto opened = again.open();
    EXPECT_EQ(opened.status, BooksDatabase::Opened::Status::Ready) << opened.error.toStdString();
    // A member of a local is not moved on return by itself; without std::move the data set would
    // be copied.
    return std::move(opened.data);
}
}  // namespace

TEST(BooksReading, EveryRecordKindReadsBackAsWrittenThroughTheBooksAndABackup) {
    PinnedClock clock;
    QTemporaryDir dir;
    const DataSet data = Snapshot::readDataSet(std::string_view(fullBooks(4500)));
    ASSERT_EQ(data.documents.size(), 4500u);
    const auto expected = bodiesOf(data);
    // Guards the fixture: a list without records would compare equal without testing anything. The
    // space after the name keeps one list from matching another whose name merely begins the same
    // way.
    for (const char* list : BooksDatabase::listNames())
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const std::string& b) { return b.rfind(std::string(list) + " ", 0) == 0; }))
            << list;

    const DataSet read = writtenAndReadBack(data, dir.filePath(BooksDatabase::fileName));
    EXPECT_EQ(bodiesOf(read), expected);
    // Covers the whole snapshot text, not only the records in the lists.
    EXPECT_EQ(Snapshot::writeText(read, kStamp), Snapshot::writeText(data, kStamp));
    // A backup of the books read back, read again.
    const DataSet restored = Snapshot::readDataSet(std::string_view(Snapshot::writeText(read, kStamp)));
    EXPECT_EQ(bodiesOf(restored), expected);
    // Texts read through the shared table and the values the record reads from them agree.
    EXPECT_EQ(read.documents[1]->items[0].name, QString::fromUtf8("Dal \u0926\u093e\u0932"));
    EXPECT_EQ(read.documents[2]->items[0].name, QStringLiteral("Tea \"Assam\""));
    EXPECT_EQ(read.documents[2]->partyState, QString::fromUtf8("\u0915\u0947\u0930\u0932"));
    // The last line of the last document, which shows that the order holds right to the end of the
    // reading.
    EXPECT_EQ(read.documents[4499]->items[2].serialNumbers, QStringList{QStringLiteral("s4499")});
}

TEST(BooksReading, ATextRepeatedOverManyRecordsIsHeldOncePerReadingThread) {
    PinnedClock clock;
    QTemporaryDir dir;
    const DataSet read =
        writtenAndReadBack(Snapshot::readDataSet(std::string_view(fullBooks(4500))), dir.filePath(BooksDatabase::fileName));
    // Copies of a QString share one buffer, so the number of different addresses is the number of
    // separately held texts. The data set stays alive throughout, so no address can be reused, and
    // constData() does not detach a shared text.
    std::set<const QChar*> states, units, names;
    for (const auto& doc : read.documents) {
        if (doc->partyState == QStringLiteral("Andhra Pradesh")) states.insert(doc->partyState.constData());
        for (const auto& line : doc->items) {
            if (line.unit == QStringLiteral("KG")) units.insert(line.unit.constData());
            if (line.name == QStringLiteral("Sugar")) names.insert(line.name.constData());
        }
    }
    // 1,500 documents in that state, 9,000 lines in kilograms, 3,375 of sugar: a copy per thread at most.
    const std::size_t most = BooksDatabase::readingThreads();
    // The counts follow from the fixture: every third of 4,500 documents has this state, two of
    // three lines are in KG, and Sugar falls in three of every four documents.
    EXPECT_LE(states.size(), most);
    EXPECT_LE(units.size(), most);
    EXPECT_LE(names.size(), most);
    // Unique texts stay each their own.
    EXPECT_EQ(read.documents[10]->notes, QStringLiteral("note 10"));
    // Neighbouring notes differ only in their last digit, so a mix-up between similar texts would
    // show here.
    EXPECT_EQ(read.documents[11]->notes, QStringLiteral("note 11"));
}
