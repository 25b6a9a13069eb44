/*
 * Checks that JSON texts read through JsonViewDocument are the same with a JsonTextShare alive as
 * without one, and that repeated texts then use one character buffer. A share is never handed to
 * the document: constructing it puts it in force, JsonTextShare::current() names it, and its
 * destructor ends that. Buffers are compared by the address from QString::constData(). A
 * JsonTextPool given to the shares of two threads carries a repeated text from one to the other.
 * The last tests hold DateTime::parseUtf8 to the results of DateTime::parse.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <thread>

#include "utils/date_time.h"
#include "utils/json_io.h"
#include "utils/json_view.h"

namespace {
// The cases are numbered in the test names, so this name reaches the output only through the
// operator below.
struct TextCase {
    const char* name;
    std::string json;  // a JSON string, quotes and escapes included
};
std::ostream& operator<<(std::ostream& os, const TextCase& c) { return os << c.name; }

// The text of `{"<text>": <text>}` read as a key and as a value, with or without a share.
std::pair<QString, QString> keyAndValueOf(const std::string& jsonText) {
    JsonViewDocument document;
    const std::string whole = "{" + jsonText + ":" + jsonText + "}";
    EXPECT_TRUE(document.parse(whole)) << whole;
    // The key is read before the value, as a braced list is evaluated from left to right, so with
    // a share on the value is already a repeat. Callers use both texts after the document and its
    // bytes are gone, so the texts must own their characters.
    return {document.root().key(0), document.root().value(0).text()};
}

class SharedTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(SharedTexts, ReadTheSameAsUnsharedOnesTwiceInARow) {
    // Has to be read before the share below exists, or the reference would itself be a shared
    // text.
    const auto plain = keyAndValueOf(GetParam().json);
    const auto general = JsonIo::parse("[" + GetParam().json + "]");
    ASSERT_TRUE(general);
    const QString expected = QString::fromStdString((*general)[0].get<std::string>());
    EXPECT_EQ(plain.first, expected);
    EXPECT_EQ(plain.second, expected);
    JsonTextShare share;
    // Each round parses a new document under the same share, so the second one meets texts the
    // share has already seen.
    for (int round = 0; round < 2; ++round) {
        const auto shared = keyAndValueOf(GetParam().json);
        EXPECT_EQ(shared.first, expected) << "round " << round;
        EXPECT_EQ(shared.second, expected) << "round " << round;
        // A null QString equals an empty one under ==, so the "empty" case needs this to tell them
        // apart.
        EXPECT_EQ(shared.first.isNull(), plain.first.isNull());
    }
}

// The two lengths around JsonTextShare::longest test both sides of that limit. The first text
// needs the raw string delimiter j because it contains a closing bracket followed by a quote,
// which would end a plain raw string.
INSTANTIATE_TEST_SUITE_P(
    Texts, SharedTexts,
    ::testing::Values(TextCase{"ascii", R"j("Title 17 (Paperback)")j"}, TextCase{"empty", R"("")"},
                      TextCase{"devanagari", "\"\xE0\xA4\x95\xE0\xA4\xBF\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\xA8\xE0\xA4\xBE\""},
                      TextCase{"emoji", "\"tea \xF0\x9F\x8D\xB5\""}, TextCase{"escaped", R"("Rice \"basmati\"\n")"},
                      TextCase{"unicode_escape", R"("caf\u00e9")"},
                      TextCase{"exactly_the_longest", "\"" + std::string(JsonTextShare::longest, 'x') + "\""},
                      TextCase{"one_past_the_longest", "\"" + std::string(JsonTextShare::longest + 1, 'y') + "\""},
                      TextCase{"long", "\"" + std::string(500, 'z') + "\""}));

// The text goes between the quotes as it is, so it must not need JSON escapes. The document is
// parsed anew on each call while callers keep earlier results.
QString valueOf(JsonViewDocument& document, const std::string& text) {
    const std::string whole = "\"" + text + "\"";
    EXPECT_TRUE(document.parse(whole));
    return document.root().text();
}

TEST(JsonTextShare, ARepeatedTextIsHeldOnceWhileAShareIsOn) {
    JsonViewDocument document;
    const QString a = valueOf(document, "Andhra Pradesh");
    const QString b = valueOf(document, "Andhra Pradesh");
    // Both texts are still alive here, so different addresses really mean two buffers and not one
    // that was freed and used again.
    EXPECT_NE(a.constData(), b.constData()) << "without a share every read has its own copy";
    QString c, d;
    {
        JsonTextShare share;
        c = valueOf(document, "Andhra Pradesh");
        d = valueOf(document, "Andhra Pradesh");
        EXPECT_EQ(c.constData(), d.constData());
        // Only c and d count: c is the miss that brings the text in, d the hit. The reads of a and
        // b came before the share.
        EXPECT_EQ(share.hits(), 1u);
        EXPECT_EQ(share.misses(), 1u);
    }
    // The texts outlive the share, and a change to one leaves the other as it was.
    EXPECT_EQ(c, "Andhra Pradesh");
    // QString copies its characters before changing a shared buffer, so c keeps its own text.
    d += QStringLiteral("!");
    EXPECT_EQ(c, "Andhra Pradesh");
    EXPECT_EQ(d, "Andhra Pradesh!");
    EXPECT_EQ(JsonTextShare::current(), nullptr);
}

TEST(JsonTextShare, ThreadsOfOnePoolShareTheCopyOfATextOneOfThemRepeated) {
    JsonTextPool pool;
    QString first, second, other, unique;
    std::thread([&] {
        JsonTextShare share(&pool);
        JsonViewDocument document;
        first = valueOf(document, "Title 17 (Paperback)");
        second = valueOf(document, "Title 17 (Paperback)");
        unique = valueOf(document, "line_1");
    }).join();
    // Starts only after the first thread was joined, so the pool already holds what that thread
    // repeated and the captured strings are not written by two threads at once.
    std::thread([&] {
        JsonTextShare share(&pool);
        JsonViewDocument document;
        other = valueOf(document, "Title 17 (Paperback)");
        EXPECT_EQ(valueOf(document, "line_1"), "line_1");
    }).join();
    EXPECT_EQ(first.constData(), second.constData());
    EXPECT_EQ(other.constData(), second.constData()) << "the second thread takes the copy the first one repeated";
    EXPECT_EQ(other, "Title 17 (Paperback)");
    EXPECT_EQ(unique, "line_1");
}

TEST(JsonTextShare, ANestedShareGivesBackTheOuterOne) {
    JsonTextShare outer;
    {
        JsonTextShare inner;
        EXPECT_EQ(JsonTextShare::current(), &inner);
    }
    EXPECT_EQ(JsonTextShare::current(), &outer);
}

TEST(JsonTextShare, ManyTextsThatFillTheTableEachReadBackAsThemselves) {
    // Far more texts than the table holds, repeated and interleaved, so slots are taken over again
    // and again: each must still read as exactly its own text.
    JsonTextShare share;
    JsonViewDocument document;
    std::set<const QChar*> copies;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 120'000; ++i) {
            // The first two rounds use 120,000 different texts. The last takes i modulo 7 with two
            // prefixes, which gives 14: i = 7 reads "it_0" and i = 21 "Customer 0".
            const std::string text = (i % 3 ? "it_" : "Customer ") + std::to_string(i % (round + 1 == 3 ? 7 : 120'000));
            const QString read = valueOf(document, text);
            ASSERT_EQ(read, QString::fromStdString(text)) << i;
            if (round == 2) copies.insert(read.constData());
        }
    }
    // Fourteen texts read over and over: each is held at most twice, the copy it was first read
    // with in this round (while the table was full of others) and the one kept from then on.
    EXPECT_LE(copies.size(), 28u);
}

// Dates read straight from the stored bytes read as the general reader reads them.
class StoredDates : public ::testing::TestWithParam<const char*> {};

TEST_P(StoredDates, ReadFromBytesAsFromText) {
    const std::string bytes = GetParam();
    const auto fromText = DateTime::parse(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
    const auto fromBytes = DateTime::parseUtf8(bytes);
    ASSERT_EQ(fromText.has_value(), fromBytes.has_value()) << bytes;
    // Refused texts end here, as both optionals are empty. For the others the UTC flag is compared
    // besides the instant, since a local and a UTC value can mean the same moment.
    if (fromText) {
        EXPECT_EQ(fromBytes->microsSinceEpoch(), fromText->microsSinceEpoch()) << bytes;
        EXPECT_EQ(fromBytes->isUtc(), fromText->isUtc()) << bytes;
        EXPECT_EQ(fromBytes->toIso(), fromText->toIso()) << bytes;
    }
}

// Only agreement is demanded: a row such as the 30th of February at 25:61 does not say whether it
// is accepted, just that both readers treat it alike.
INSTANTIATE_TEST_SUITE_P(Dates, StoredDates,
                         ::testing::Values("2026-04-01T09:30:00.000", "2026-04-01T09:30:00.000Z", "2026-04-01T09:30:00.123456",
                                           "2026-04-01T09:30:00.123456Z", "2026-02-30T25:61:00.000", "2026-04-01",
                                           "2026-04-01T09:30", "2026-04-01T09:30:00+05:30", "2026-04-01 09:30:00.5",
                                           "20260401T093000", "2026-04-01T09:30:00.000X", "2026-4-01T09:30:00.000",
                                           "2026-04-01T09:3a:00.000", "", "not a date", "+012026-04-01T00:00:00.000",
                                           "2026-04-01T09:30:00.00\xE0\xA5\xA6"));
}  // namespace
