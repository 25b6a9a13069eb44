#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "screens/screen_test_store.h"
#include "screens/entry_points.h"
#include "screens/settings/sync_backup_tab.h"
#include "state/doubles/store_rig.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/status_pill.h"

namespace {
const char* kBooks = R"({"needsOnboarding":false,"firms":[{"id":"firm_1","name":"Ravi Stores"}],
    "parties":[{"id":"p_1","firmId":"firm_1","name":"Asha"}]})";

class SyncBackupTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.store->setSafetyBackupFolder(dir.filePath("backups"));
        rig->init();
        host = std::make_unique<QWidget>();
        AppTheme::applyTo(host.get(), AppTheme::light());
        tab = new SyncBackupTab(*rig, host.get());
        host->resize(1200, 800);
        tab->resize(host->size());
        host->show();
        settle();
    }
    void TearDown() override {
        host.reset();
        EntryPoints::resetHandlers();
    }
    template <class T = QPushButton>
    T* find(const char* name) const {
        return tab->findChild<T*>(QString::fromLatin1(name));
    }
    void pictures(const QString& name) {
        for (const bool dark : {false, true}) {
            AppTheme::applyTo(host.get(), dark ? AppTheme::dark() : AppTheme::light());
            for (const int width : {640, 1000, 1300}) {
                host->resize(width, 860);
                tab->resize(host->size());
                settle();
                grabTo(*tab, QStringLiteral("%1_%2_%3").arg(name, dark ? "dark" : "light").arg(width));
            }
        }
        AppTheme::applyTo(host.get(), AppTheme::light());
    }
    QTemporaryDir dir;
    StoreRig rig{std::string(kBooks)};
    std::unique_ptr<QWidget> host;
    SyncBackupTab* tab = nullptr;
};
}  // namespace

TEST_F(SyncBackupTabTest, SignedOutOffersSignInAndSignUp) {
    EXPECT_TRUE(find("signInButton")->isVisible());
    EXPECT_TRUE(find("signUpButton")->isVisible());
    EXPECT_FALSE(find("syncNowButton")->isVisible());
    EXPECT_EQ(find<StatusPill>("syncPill")->label(), "Offline / Local");
    pictures("sync_tab_signed_out");
}

TEST_F(SyncBackupTabTest, SignedInShowsTheAccountAndItsActions) {
    rig.cloud->initialized = true;
    rig.cloud->user = CloudUser{"0123456789abcdef", "ravi@example.in"};
    rig->pushAllToSupabase(false);
    settle();
    EXPECT_EQ(find<StatusPill>("syncPill")->label(), "Live Connected");
    EXPECT_TRUE(find<QLabel>("syncSubtitle")->text().startsWith("Account: ravi@example.in • Auto-Backup ON"));
    EXPECT_TRUE(find<QLabel>("syncSubtitle")->text().contains(" • Synced "));
    EXPECT_TRUE(find("copySlugButton")->text().startsWith("Copy Slug: ") && find("copySlugButton")->text().endsWith("-012345"));
    rig.cloud->failWith = SyncError::backend("offline");
    QTest::mouseClick(find("syncNowButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(find<QLabel>("syncError")->text(), "offline");
    pictures("sync_tab_signed_in");
}

TEST_F(SyncBackupTabTest, CopyJsonPutsTheWholeSnapshotOnTheClipboard) {
    QTest::mouseClick(find("copyJsonButton"), Qt::LeftButton);
    const Json copied = Json::parse(QApplication::clipboard()->text().toStdString());
    EXPECT_EQ(copied["parties"][0]["name"], "Asha");
}

TEST_F(SyncBackupTabTest, RestoreGoesThroughTheEntryPoint) {
    bool asked = false;
    EntryPoints::handlers().restoreBackupFromFile = [&](QWidget*, AppStore&, bool fresh) { asked = !fresh; };
    QTest::mouseClick(find("restoreFileButton"), Qt::LeftButton);
    EXPECT_TRUE(asked);
}

namespace {
int redness(const QImage& image) {
    int n = 0;
    const QColor red = AppPalette::danger(nullptr);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - red.red()) + std::abs(c.green() - red.green()) + std::abs(c.blue() - red.blue()) < 60) ++n;
        }
    return n;
}
}  // namespace

// "Delete Account" is red on the card and in its confirmation, in both themes.
TEST_F(SyncBackupTabTest, DeleteAccountIsRedOnTheCardAndInItsConfirmation) {
    rig.cloud->initialized = true;
    rig.cloud->user = CloudUser{"0123456789abcdef", "ravi@example.in"};
    rig->pushAllToSupabase(false);
    settle();
    for (const bool dark : {false, true}) {
        AppTheme::applyTo(host.get(), dark ? AppTheme::dark() : AppTheme::light());
        settle();
        QPushButton* onCard = find("deleteAccountButton");
        ASSERT_TRUE(onCard && onCard->isVisible());
        const QImage card = onCard->grab().toImage();
        EXPECT_GT(redness(card), card.height() * 2) << "card, dark " << dark;
        // Its outline is red all round the middle of its left side.
        EXPECT_LT(std::abs(card.pixelColor(0, card.height() / 2).red() - AppPalette::danger(nullptr).red()), 30);
        // The confirmation: its "Delete Account" is filled with the red once it may be pressed.
        bool looked = false;
        QTimer::singleShot(0, [&] {
            for (auto* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QLatin1String("deleteAccountDialog")) continue;
                auto* field = w->findChild<QLineEdit*>(QStringLiteral("deleteConfirmField"));
                auto* confirm = w->findChild<QPushButton*>(QStringLiteral("confirmDeleteButton"));
                if (!field || !confirm) continue;
                field->setText(QStringLiteral("DELETE"));
                settle();
                const QImage shown = confirm->grab().toImage();
                EXPECT_GT(redness(shown), shown.width() * shown.height() / 2) << "confirmation, dark " << dark;
                looked = true;
                static_cast<QDialog*>(w)->reject();
            }
        });
        QTest::mouseClick(onCard, Qt::LeftButton);
        settle();
        EXPECT_TRUE(looked);
    }
}

TEST_F(SyncBackupTabTest, ACloudRowThatCannotBeReadIsNamedOnTheCardAndTheBooksStay) {
    rig.cloud->initialized = true;
    rig.cloud->user = CloudUser{"0123456789abcdef", "ravi@example.in"};
    Json cloud = Json::parse(kBooks);
    cloud["documents"] = Json::array({Json{{"id", "doc_7"}, {"firmId", "firm_1"}, {"grandTotal", "118"}}});
    cloud["parties"] = Json::array();
    rig.cloud->cloudSnapshot = cloud;
    QTest::mouseClick(find("restoreCloudButton"), Qt::LeftButton);
    settle();
    auto* error = find<QLabel>("syncError");
    ASSERT_TRUE(error->isVisible());
    EXPECT_TRUE(error->text().contains("documents doc_7")) << error->text().toStdString();
    EXPECT_TRUE(error->text().contains("the data on this device is kept")) << error->text().toStdString();
    ASSERT_EQ(rig->parties().size(), 1u) << "the books were not replaced";
    EXPECT_EQ(rig->parties()[0]->name, "Asha");
    for (const int width : {640, 1000}) {
        host->resize(width, 860);
        tab->resize(host->size());
        settle();
        const QRect shown(error->mapTo(tab, QPoint(0, 0)), error->size());
        EXPECT_LE(shown.right(), tab->width()) << "the message runs off the card at " << width;
        EXPECT_GE(error->height(), error->heightForWidth(error->width())) << "the message is cut at " << width;
    }
}
