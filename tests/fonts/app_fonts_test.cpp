/*
 * Checks that the bundled font files load under the expected family names, that loading fails with
 * a useful message and can be retried, and that copies for print keep their shapes while losing
 * their glyph programs. AppFonts holds its state for the whole process, so the fixture clears it
 * around each test, and a test sets the data folder before it asks for loading. PrintFont works on
 * bytes alone: familyFor() gives the copy's name, withoutGlyphPrograms() builds it and
 * glyphProgramBytes() measures the result.
 */
#include "fonts/app_fonts.h"
#include "fonts/print_font.h"

#include "support/test_main.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>

namespace {

// Tests start with nothing loaded and leave neither their data folder nor their faces behind, so
// their order does not matter.
class AppFontsTest : public ::testing::Test {
protected:
    void SetUp() override { AppFonts::resetForTesting(); }
    void TearDown() override {
        AppFonts::setDataDirForTesting({});
        AppFonts::resetForTesting();
    }
};

TEST_F(AppFontsTest, LoadsTheFourBundledFacesUnderTheirDeclaredFamilies) {
    AppFonts::setDataDirForTesting(testDataDir());
    QString error;
    ASSERT_TRUE(AppFonts::ensureLoaded(&error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(AppFonts::sansFamily(), QStringLiteral("Noto Sans"));
    EXPECT_EQ(AppFonts::teluguFamily(), QStringLiteral("Noto Sans Telugu"));
    for (auto face : {AppFonts::Face::SansRegular, AppFonts::Face::SansBold, AppFonts::Face::TeluguRegular,
                      AppFonts::Face::TeluguBold}) {
        EXPECT_TRUE(AppFonts::isLoaded(face));
    }
    EXPECT_TRUE(QFontDatabase::writingSystems(AppFonts::teluguFamily()).contains(QFontDatabase::Telugu));
    QFont bold(AppFonts::sansFamily());
    bold.setBold(true);
    EXPECT_TRUE(QFontInfo(bold).bold());
}

TEST_F(AppFontsTest, MissingFolderFailsNamingTheFileAndIsTriedAgainLater) {
    QTemporaryDir empty;
    AppFonts::setDataDirForTesting(empty.path());
    QString error;
    EXPECT_FALSE(AppFonts::ensureLoaded(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("NotoSans-Regular.ttf"))) << error.toStdString();
    EXPECT_FALSE(AppFonts::isLoaded(AppFonts::Face::SansRegular));

    // No reset comes between the two calls: a failed load must not be remembered as done or as
    // final.
    AppFonts::setDataDirForTesting(testDataDir());
    EXPECT_TRUE(AppFonts::ensureLoaded(&error)) << error.toStdString();
    EXPECT_TRUE(AppFonts::isLoaded(AppFonts::Face::TeluguBold));
}

TEST_F(AppFontsTest, FileThatIsNotAFontFailsWithoutRegistering) {
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/assets/fonts");
    QFile junk(dir.path() + "/assets/fonts/NotoSans-Regular.ttf");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a font");
    // The object lives on to the end of the test, so the bytes must be flushed by hand before the
    // loader reads the file.
    junk.close();
    AppFonts::setDataDirForTesting(dir.path());
    QString error;
    EXPECT_FALSE(AppFonts::ensureLoaded(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("not a font"))) << error.toStdString();
    EXPECT_FALSE(AppFonts::isLoaded(AppFonts::Face::SansRegular));
}

TEST_F(AppFontsTest, SecondCallReadsNothingOnceLoaded) {
    AppFonts::setDataDirForTesting(testDataDir());
    ASSERT_TRUE(AppFonts::ensureLoaded());
    // Pointing elsewhere afterwards must not matter: loaded faces are kept.
    QTemporaryDir empty;
    AppFonts::setDataDirForTesting(empty.path());
    QString error;
    EXPECT_TRUE(AppFonts::ensureLoaded(&error));
    EXPECT_TRUE(error.isEmpty());
}

// Reads the file straight from the test data, without the loader; an unreadable file gives an
// empty array, so callers assert on that first.
QByteArray bundled(AppFonts::Face face) {
    QFile file(testDataDir() + "/assets/fonts/" + AppFonts::fileName(face));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct FaceSample {
    AppFonts::Face face;
    const char* family;
    QString text;
};

// Each face's print copy: no glyph programs left, a family of its own, and glyph for glyph the
// same outlines and advances as the file it was made from.
TEST_F(AppFontsTest, PrintCopiesKeepEveryOutlineWithoutTheGlyphPrograms) {
    const QString latin = QStringLiteral("Tax Invoice ₹1,23,456.78 GSTIN 27ABCDE1234F1Z5 — Qty × Rate @ 18% ÄÉñ fi");
    const QString telugu = QStringLiteral("శ్రీ లక్ష్మి బుక్ హౌస్ 123");
    for (const FaceSample& c : {FaceSample{AppFonts::Face::SansRegular, "Noto Sans", latin},
                                FaceSample{AppFonts::Face::SansBold, "Noto Sans", latin},
                                FaceSample{AppFonts::Face::TeluguRegular, "Noto Sans Telugu", telugu},
                                FaceSample{AppFonts::Face::TeluguBold, "Noto Sans Telugu", telugu}}) {
        SCOPED_TRACE(AppFonts::fileName(c.face).toStdString());
        const QByteArray original = bundled(c.face);
        ASSERT_FALSE(original.isEmpty());
        const QString family = PrintFont::familyFor(QString::fromLatin1(c.family));
        const QByteArray copy = PrintFont::withoutGlyphPrograms(original, family);
        ASSERT_FALSE(copy.isEmpty());
        // The original must hold some programs, or the zero for the copy would prove nothing.
        EXPECT_GT(PrintFont::glyphProgramBytes(original), 0);
        EXPECT_EQ(PrintFont::glyphProgramBytes(copy), 0);
        EXPECT_LT(copy.size(), original.size());

        // Hinting is turned off because the programs would otherwise shape the original's outlines
        // and not the copy's; at 1000 pixels small differences in shape show up.
        const QRawFont before(original, 1000, QFont::PreferNoHinting);
        const QRawFont after(copy, 1000, QFont::PreferNoHinting);
        ASSERT_TRUE(before.isValid());
        ASSERT_TRUE(after.isValid());
        EXPECT_EQ(before.familyName(), QString::fromLatin1(c.family));
        EXPECT_EQ(after.familyName(), family);
        EXPECT_EQ(after.styleName(), before.styleName());
        EXPECT_EQ(after.weight(), before.weight());
        const auto glyphs = before.glyphIndexesForString(c.text);
        // Indexes come from the font's character map; they must agree before one list can be used
        // to compare both fonts.
        ASSERT_EQ(after.glyphIndexesForString(c.text), glyphs);
        EXPECT_EQ(after.advancesForGlyphIndexes(glyphs), before.advancesForGlyphIndexes(glyphs));
        for (const quint32 g : glyphs) EXPECT_EQ(after.pathForGlyph(g), before.pathForGlyph(g)) << "glyph " << g;
    }
}

// Bytes that are no TrueType font, or are cut short, give no copy and never crash.
TEST_F(AppFontsTest, PrintCopyOfWhatIsNoFontIsNothing) {
    const QByteArray font = bundled(AppFonts::Face::SansRegular);
    ASSERT_FALSE(font.isEmpty());
    QByteArray otto = font;
    // OTTO is the tag of OpenType files with CFF outlines, so an otherwise whole font is turned
    // away by its first four bytes.
    otto.replace(0, 4, "OTTO");
    QByteArray badOffsets = font;
    // These writes land on bytes 52 to 59: past the 12-byte header, two 16-byte table records, and
    // the tag and checksum of the third. Its offset and length both become 0xFFFFFFFF, far beyond
    // the end of the file.
    for (int i = 0; i < 16; ++i) badOffsets[12 + 16 * 2 + 8 + (i % 8)] = char(0xFF);
    // 11 bytes is one short of the header; the longer cuts have a header but lose table data.
    for (const QByteArray& junk : {QByteArray(), QByteArray("not a font"), font.left(11), font.left(200),
                                   font.left(font.size() / 2), otto, badOffsets}) {
        EXPECT_TRUE(PrintFont::withoutGlyphPrograms(junk, "X Print").isEmpty()) << junk.size();
        // -1 means unreadable as a font and stays apart from 0, the answer for a font without
        // programs.
        EXPECT_EQ(PrintFont::glyphProgramBytes(junk), -1) << junk.size();
    }
}

// The PDF draws with the print copies; the screen's families stay the hinted files.
TEST_F(AppFontsTest, PrintFamiliesAreRegisteredBesideTheScreens) {
    AppFonts::setDataDirForTesting(testDataDir());
    ASSERT_TRUE(AppFonts::ensurePrintLoaded());
    EXPECT_EQ(AppFonts::printSansFamily(), QStringLiteral("Noto Sans Print"));
    EXPECT_EQ(AppFonts::printTeluguFamily(), QStringLiteral("Noto Sans Telugu Print"));
    EXPECT_EQ(AppFonts::sansFamily(), QStringLiteral("Noto Sans"));
    for (const bool bold : {false, true}) {
        QFont print(AppFonts::printSansFamily());
        print.setBold(bold);
        EXPECT_EQ(QFontInfo(print).family(), AppFonts::printSansFamily());
        EXPECT_EQ(QFontInfo(print).bold(), bold);
        QFont screen(AppFonts::sansFamily());
        screen.setBold(bold);
        EXPECT_EQ(QFontInfo(screen).family(), AppFonts::sansFamily());
        EXPECT_EQ(QRawFont::fromFont(screen).familyName(), AppFonts::sansFamily());
        EXPECT_EQ(QRawFont::fromFont(print).familyName(), AppFonts::printSansFamily());
    }
}

// Without print copies (none could be made) the PDF's families are the screen's.
TEST_F(AppFontsTest, PrintFamiliesFallBackToTheScreensFaces) {
    AppFonts::setDataDirForTesting(testDataDir());
    ASSERT_TRUE(AppFonts::ensureLoaded());
    // Only the screen faces were loaded, so the print names must still be usable ones, not empty.
    EXPECT_EQ(AppFonts::printSansFamily(), AppFonts::sansFamily());
    EXPECT_EQ(AppFonts::printTeluguFamily(), AppFonts::teluguFamily());
}

}  // namespace
