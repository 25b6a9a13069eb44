#include "fonts/app_fonts.h"

#include "support/test_main.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>

namespace {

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

}  // namespace
