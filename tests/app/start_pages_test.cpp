/*
 * Takes the whole TamberloApp through hard starts and a plain one: a slow move-in, a damaged books
 * file and books opened for reading only. SlowStart holds the opening at a gate and gives the
 * application a clock of its own; its tests wait for the gate, set the time, call checkStart and
 * release the gate when the opening may go on. The other tests run on real time, and those that
 * need a books file make one in a temporary folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>

#include "app/tamberlo_app.h"
#include "../screens/screen_test_store.h"
#include "state/snapshot.h"
#include "utils/clock.h"
#include "widgets/message_bar.h"

namespace {

// Preferences whose read of the stored snapshot waits until the test lets it go, so that the test
// decides when the opening moves on.
class GatedPreferences : public MemoryPreferencesStore {
public:
    // The flag is set under the mutex before the wait begins. Waiting gives the mutex up, so
    // waiting() and release() can get in from the test's thread meanwhile. Once the gate is open,
    // later reads pass straight through.
    PreferencesRead read(const QString& key) const override {
        std::unique_lock<std::mutex> lock(mutex_);
        waiting_ = true;
        opened_.wait(lock, [this] { return open_; });
        return MemoryPreferencesStore::read(key);
    }
    // The gate does not close again, so a second call, as from SlowStart's destructor after a test
    // has released it, changes nothing.
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    bool waiting() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return waiting_;
    }

private:
    // read() is const in the interface but has to lock, wait and set the flag, hence the mutable
    // members.
    mutable std::mutex mutex_;
    mutable std::condition_variable opened_;
    mutable bool waiting_ = false;
    bool open_ = false;
};

// Builds the text of an old snapshot with one firm and the given number of parties, numbered from
// p_0 and tied to that firm. For 3000 parties that makes 3001 records.
std::string oldSnapshot(int parties) {
    DataSet old;
    old.firms.append(std::make_shared<const FirmProfile>(FirmProfile{}));
    for (int i = 0; i < parties; ++i) {
        Party p;
        p.id = QStringLiteral("p_%1").arg(i);
        p.firmId = old.firms[0]->id;
        p.name = QStringLiteral("Party %1").arg(i);
        old.parties.append(std::make_shared<const Party>(p));
    }
    return Snapshot::writeText(old, AppClock::now().toLocal());
}

// The gate is borrowed: the preferences belong to the services handed to the application. The
// application is declared last and so destroyed first, while the time its clock reads through this
// object still exists.
struct SlowStart {
    GatedPreferences* gate = nullptr;
    std::int64_t now = 0;
    std::unique_ptr<TamberloApp> app;
    SlowStart() {
        auto services = memoryServices();
        auto preferences = std::make_unique<GatedPreferences>();
        // Writing is not gated, so the snapshot can be stored before the application starts. The
        // pointer has to be taken before the store is moved away.
        preferences->write(AppStore::snapshotKey, oldSnapshot(3000));
        gate = preferences.get();
        services.preferences = std::move(preferences);
        app = std::make_unique<TamberloApp>(std::move(services), TamberloApp::ThemeScope::Subtree);
        app->setStartClock([this] { return now; });
        app->resize(1000, 700);
    }
    ~SlowStart() {
        // A test that stops early on a failed assertion may leave the gate shut; without this the
        // wait below could not succeed.
        gate->release();
        waitUntilLoaded(app->store());
    }
    // Looked up afresh at each call, since the page can change; without a loading headline the
    // result is empty.
    QString headline() const {
        auto* label = app->pageView()->findChild<QLabel*>(QStringLiteral("loadingHeadline"));
        return label ? label->text() : QString();
    }
};

TEST(StartPages, LongMoveInKeepsTheLoadingPageAndSaysWhatIsHappening) {
    SlowStart start;
    // Once the read is at the gate the opening cannot move on, so the checks that follow see a
    // fixed stage.
    QTRY_VERIFY(start.gate->waiting());
    start.app->checkStart();
    EXPECT_EQ(start.app->page(), RootPage::Loading);
    EXPECT_EQ(start.headline(), QString::fromUtf8("Moving your books into the new format…"));
    // Well past the old twenty-second limit, the move-in goes on: the old snapshot is read...
    start.now = 15000;
    start.app->checkStart();
    start.gate->release();
    // A quick move-in may be done before the first look, so being loaded counts as well.
    QTRY_VERIFY(start.app->store().openingProgress().recordsRead > 0 || start.app->store().isLoaded());
    // 30 s after the start but 15 s after the last check, and records have been read in between:
    // what counts is the time without progress, not the total.
    start.now = 30000;
    start.app->checkStart();
    EXPECT_NE(start.app->page(), RootPage::StartFailed);
    // ...and once it is in, the books open as they should.
    ASSERT_TRUE(waitUntilLoaded(start.app->store()));
    settle();
    EXPECT_EQ(start.app->page(), RootPage::Shell);
    EXPECT_EQ(start.app->store().parties().size(), 3000u);
}

TEST(StartPages, OpeningThatStopsMovingShowsTheFailurePage) {
    SlowStart start;
    QTRY_VERIFY(start.gate->waiting());
    start.app->checkStart();
    // One millisecond short of the limit still shows the loading page; reaching the limit exactly
    // brings the failure page. The gate stays shut throughout, so no progress can restart the
    // count.
    start.now = TamberloApp::startFailureMs - 1;
    start.app->checkStart();
    EXPECT_EQ(start.app->page(), RootPage::Loading);
    start.now = TamberloApp::startFailureMs;
    start.app->checkStart();
    EXPECT_EQ(start.app->page(), RootPage::StartFailed);
    // Should it finish after all, the books are shown.
    start.gate->release();
    ASSERT_TRUE(waitUntilLoaded(start.app->store()));
    settle();
    EXPECT_EQ(start.app->page(), RootPage::Shell);
}

TEST(StartPages, TheWritingOfAMoveInCountsEveryRecord) {
    SlowStart start;
    QTRY_VERIFY(start.gate->waiting());
    start.gate->release();
    ASSERT_TRUE(waitUntilLoaded(start.app->store()));
    const auto seen = start.app->store().openingProgress();
    // 3,000 parties, the firm, and the owner and godown that loading adds.
    EXPECT_EQ(seen.recordsRead, 3001);
    EXPECT_EQ(seen.rowsToWrite, 3003);
    // Everything planned was written, so the count ends level with its total instead of stopping
    // at the last batch reported.
    EXPECT_EQ(seen.rowsWritten, seen.rowsToWrite);
    EXPECT_EQ(seen.stage, OpeningProgress::Stage::Done);
}

// ---------------------------------------------------------------- the start-failure page

struct DamagedStart {
    // Declared before the application so that it is destroyed after it: the folder is removed once
    // the application has let go of the books.
    QTemporaryDir dir;
    std::unique_ptr<TamberloApp> app;
    DamagedStart() {
        // A deep folder, as a user's data folder can be, and a file that is no database.
        const QString folder = QDir(dir.path()).filePath(
            QStringLiteral("home/a-rather-long-user-name/.local/share/Tamberlo/Tamberlo/with_another_level"));
        QDir().mkpath(folder);
        const QString books = QDir(folder).filePath(BooksDatabase::fileName);
        QFile f(books);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(30000, 'x'));
        f.close();
        AppStoreServices services = memoryServices();
        services.books = std::make_unique<BooksDatabase>(books);
        app = std::make_unique<TamberloApp>(std::move(services), TamberloApp::ThemeScope::Subtree);
    }
};

// The widget shows all of itself inside the window: laid out, not cut short by its own size.
void expectInsideWindow(const QWidget* window, const QWidget* w, int width) {
    // A failed ASSERT leaves just this function; the calling test goes on with its next widget.
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // Mapped to the window's coordinates, because a widget's own position is relative to its
    // parent.
    const QRect box(w->mapTo(window, QPoint(0, 0)), w->size());
    EXPECT_TRUE(window->rect().contains(box))
        << w->objectName().toStdString() << " at width " << width << ": " << box.x() << "," << box.y() << " "
        << box.width() << "x" << box.height();
    // A wrapping label trades width for height, so it is cut short when it is lower than its text
    // needs at this width. Other widgets are cut short when narrower than their minimum hint.
    if (w->hasHeightForWidth())
        EXPECT_GE(w->height(), w->heightForWidth(w->width())) << w->objectName().toStdString() << " at width " << width;
    else
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString() << " at width " << width;
}

TEST(StartPages, FailurePageWrapsAndKeepsItsButtonInsideTheWindowAtEveryWidth) {
    DamagedStart start;
    TamberloApp& app = *start.app;
    app.resize(1400, 900);
    app.show();
    // The file cannot be opened as a database, so the wait has to end without the books being
    // loaded.
    EXPECT_FALSE(waitUntilLoaded(app.store()));
    settle();
    ASSERT_EQ(app.page(), RootPage::StartFailed);
    // One window is resized from wide to narrow, so the page has to lay itself out again; its
    // widgets are looked up anew at each width.
    for (const int width : {1400, 1000, 720, 480, 360}) {
        app.resize(width, 900);
        settle();
        auto* page = app.pageView();
        auto* title = page->findChild<QLabel*>(QStringLiteral("startFailedTitle"));
        auto* message = page->findChild<QLabel*>(QStringLiteral("startFailedMessage"));
        auto* again = page->findChild<QPushButton*>(QStringLiteral("retryStart"));
        ASSERT_TRUE(title && message && again);
        expectInsideWindow(&app, title, width);
        expectInsideWindow(&app, message, width);
        expectInsideWindow(&app, again, width);
        EXPECT_GE(again->width(), again->sizeHint().width());
        // The message ends with what the button does, and the folder of the kept file is in it.
        EXPECT_TRUE(message->text().contains(QStringLiteral("Start Again opens new, empty books.")));
        // Zero-width spaces in the message would split the folder's name, so they are taken out of
        // a copy before the search; the label keeps its text.
        EXPECT_TRUE(message->text().remove(QChar(0x200B)).contains(QStringLiteral("with_another_level")));
        grabTo(app, QStringLiteral("root_start_failed_%1").arg(width));
    }
    // A short window scrolls to the button rather than cutting it off.
    app.resize(360, 300);
    settle();
    auto* again = app.pageView()->findChild<QPushButton*>(QStringLiteral("retryStart"));
    // At this height the button may lie below the visible part, so its size is checked but not its
    // place.
    EXPECT_GE(again->width(), again->sizeHint().width());
    EXPECT_GE(app.pageView()->findChild<QLabel*>(QStringLiteral("startFailedMessage"))->height(),
              app.pageView()->findChild<QLabel*>(QStringLiteral("startFailedMessage"))->heightForWidth(
                  app.pageView()->findChild<QLabel*>(QStringLiteral("startFailedMessage"))->width()));
}

// ---------------------------------------------------------------- books that cannot be written

TEST(StartPages, ReadOnlyBooksAreSaidAtTheStartWithWhereTheyAre) {
    QTemporaryDir dir;
    const QString books = QDir(dir.path()).filePath(BooksDatabase::fileName);
    {
        // This first store creates the books and gets past onboarding, so that the second start
        // goes straight to the shell. The scope ends it before the same file is opened again.
        AppStoreServices services = memoryServices();
        services.books = std::make_unique<BooksDatabase>(books);
        AppStore first(std::move(services));
        first.init();
        first.skipOnboarding();
    }
    AppStoreServices services = memoryServices();
    services.books = std::make_unique<BooksDatabase>(books);
    // Has to come before the services are moved into the application, which takes over the
    // database.
    services.books->openForReadingOnly();
    TamberloApp app(std::move(services), TamberloApp::ThemeScope::Subtree);
    app.resize(1200, 800);
    app.show();
    ASSERT_TRUE(waitUntilLoaded(app.store()));
    settle();
    ASSERT_EQ(app.page(), RootPage::Shell);
    const auto bars = app.findChildren<MessageBar*>();
    ASSERT_EQ(bars.size(), 1);
    // Zero-width spaces are removed here too, or the path in the message would not match the plain
    // one.
    const QString said = bars.front()->text().remove(QChar(0x200B));
    EXPECT_TRUE(said.contains(QStringLiteral("can be read but not saved"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(books))) << said.toStdString();
    grabTo(app, QStringLiteral("root_books_read_only_1200"));
}

// The counterpart to the test above: with books that can be saved, no message bar may appear.
// These books are new, so onboarding is skipped after loading.
TEST(StartPages, WritableBooksSayNothingAtTheStart) {
    TamberloApp app(memoryServices(), TamberloApp::ThemeScope::Subtree);
    app.resize(1200, 800);
    app.show();
    ASSERT_TRUE(waitUntilLoaded(app.store()));
    app.store().skipOnboarding();
    settle();
    EXPECT_TRUE(app.findChildren<MessageBar*>().isEmpty());
}

}  // namespace
