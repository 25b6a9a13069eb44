/*
 * Drives the reports screen as real widgets: resizing, clicks, the clipboard, printing and
 * pictures of the result. A choice starts a computation on a worker, so the tests wait for it
 * before reading widgets, which they find by object name. Later tests create the page through the
 * module's entry point under different staff permissions, and then inside the whole shell. The
 * picture tests write PNG files and compare no pixels; they fail if the picture can't be saved.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QThreadPool>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "support/recording_host_services.h"
#include "screens/entry_points.h"
#include "screens/reports/reports_screen.h"
#include "screens/reports/reports_side_bar.h"
#include "screens/shell/module_registry.h"
#include "state/reports/report_fixture.h"
#include "theme/app_theme.h"

using namespace report_fixture;

namespace {
// The rows are made on a worker: lets it finish and its report reach the screen.
void waitForReport(ReportsScreen& screen) {
    // Bounds the wait at 10 seconds, so a report that never arrives fails the test and does not
    // hang it.
    QElapsedTimer clock;
    clock.start();
    while (screen.isComputing() && clock.elapsed() < 10000) {
        // Waits at most 20 ms for the pool and then runs this thread's events, in turns: blocking
        // on the pool alone would leave queued deliveries to the screen unhandled.
        QThreadPool::globalInstance()->waitForDone(20);
        QApplication::processEvents();
    }
    // A fatal failure here leaves only this helper; the calling test carries on after it.
    ASSERT_FALSE(screen.isComputing());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();  // the table's fitting and the layouts after it
}

// Members are destroyed in reverse order, so the fixture must stay above the screen: the screen
// refers to its store. The constructor returns after the first report has been waited for, which
// gives tests a settled starting point.
struct Shown {
    Books fixture;
    ReportsScreen screen{*fixture.store, ReportAccess{}};
    explicit Shown(int width = 1280) {
        screen.resize(width, 900);
        screen.show();
        waitForReport(screen);
    }
    // Waits before returning, so labels read next belong to this report. A test that needs
    // overlapping requests calls the screen's own chooseReport.
    void choose(const char* report) {
        screen.chooseReport(report);
        waitForReport(screen);
    }
    void period(const char* name) {
        screen.choosePeriod(name);
        waitForReport(screen);
    }
    template <class T>
    T* find(const char* name) {
        // Null unless a child has both this type and this object name, so a renamed widget shows
        // up as a null pointer in the test that looks for it.
        return screen.findChild<T*>(QLatin1String(name));
    }
};

TEST(ReportsScreen, WideWindowShowsTheCatalogueNarrowOneTheDropDown) {
    Shown s(1280);
    EXPECT_TRUE(s.find<ReportsSideBar>("reportsSideBar")->isVisible());
    EXPECT_FALSE(s.find<QComboBox>("reportPicker")->isVisible());
    // Chosen while the catalogue is showing, so the check below proves that the drop-down takes
    // over the selection when the window narrows.
    s.choose("Cash Flow");
    s.screen.resize(900, 900);
    QApplication::processEvents();
    EXPECT_FALSE(s.find<ReportsSideBar>("reportsSideBar")->isVisible());
    auto* picker = s.find<QComboBox>("reportPicker");
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->count(), 27);
    EXPECT_EQ(picker->currentText(), "Cash Flow");
    EXPECT_EQ(s.screen.model().selectedReport(), "Cash Flow");
}

TEST(ReportsScreen, ResizingLaysOutTheSameReportWithoutComputingIt) {
    Shown s(1280);
    // Opening the screen has already computed a report, so the tests compare with this starting
    // count and not with a fixed number.
    const int computed = s.screen.computeCount();
    for (int w : {1000, 700, 420, 1280}) {
        s.screen.resize(w, 800);
        QApplication::processEvents();
    }
    EXPECT_EQ(s.screen.computeCount(), computed);
    // A change in the store, unlike a resize, does bring a new computation, and just one.
    s.fixture.store->toggleThemeMode();  // any saved change
    waitForReport(s.screen);
    EXPECT_EQ(s.screen.computeCount(), computed + 1);
}

// Reports are made on a worker: a report asked for before the one before it came back is the one shown.
TEST(ReportsScreen, OnlyTheLatestReportAskedForIsShown) {
    Shown s(1280);
    const int computed = s.screen.computeCount();
    // The three calls follow each other without the event loop running in between. The count rises
    // by one and not three, and the report shown combines the last name with the last period.
    s.screen.chooseReport("Cash Flow");
    s.screen.chooseReport("GSTR-2 (Purchases / ITC)");
    s.screen.choosePeriod("This Month");
    EXPECT_TRUE(s.screen.isComputing());
    waitForReport(s.screen);
    EXPECT_EQ(s.screen.computeCount(), computed + 1);
    EXPECT_EQ(s.find<QLabel>("reportTitle")->text(), "GSTR-2 / Eligible Input Tax Credit (ITC)");
    EXPECT_EQ(s.find<QLabel>("reportSubtitle")->text(), "1 inward bills");
    EXPECT_FALSE(s.find<QWidget>("reportBusy")->isVisible());
}

TEST(ReportsScreen, ClickingACatalogueRowChoosesTheReport) {
    Shown s(1280);
    auto* list = s.find<QListView>("reportsCatalogue");
    auto* catalogue = s.find<ReportsSideBar>("reportsSideBar")->catalogue();
    // Headings take up rows in the catalogue too, so a report's row differs from its index in
    // reportNames and has to be looked up.
    const QModelIndex gstr1 = catalogue->index(catalogue->rowOf("GSTR-1 (Sales)"));
    // A row scrolled out of view has its rectangle outside the viewport, where a click would miss
    // it.
    list->scrollTo(gstr1);
    // The click goes to the viewport because visualRect is given in viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(gstr1).center());
    waitForReport(s.screen);
    EXPECT_EQ(s.screen.model().selectedReport(), "GSTR-1 (Sales)");
    EXPECT_EQ(s.find<QLabel>("reportTitle")->text(), "GSTR-1 Outward Supplies Return");
    EXPECT_TRUE(s.find<QPushButton>("copyGstr1Json")->isVisible());
    EXPECT_TRUE(s.find<QLabel>("gstr1Note")->isVisible());
    // A heading is no report.
    const QModelIndex heading = catalogue->index(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(heading).center());
    EXPECT_EQ(s.screen.model().selectedReport(), "GSTR-1 (Sales)");
    s.choose("Balance Sheet");
    EXPECT_FALSE(s.find<QPushButton>("copyGstr1Json")->isVisible());
    EXPECT_FALSE(s.find<QLabel>("gstr1Note")->isVisible());
}

TEST(ReportsScreen, PeriodChoiceRecomputes) {
    Shown s;
    s.choose("Purchase Report");
    EXPECT_EQ(s.find<QLabel>("reportSubtitle")->text(), "3 bills • All Time");
    auto* period = s.find<QComboBox>("reportPeriod");
    ASSERT_EQ(period->count(), 4);
    EXPECT_EQ(period->itemText(0), "Today");
    period->setCurrentIndex(1);
    // Setting the index in code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it by hand. Index 1 is "This Month", and the bills go from 3 to 2.
    emit period->activated(1);
    waitForReport(s.screen);
    EXPECT_EQ(s.find<QLabel>("reportSubtitle")->text(), "2 bills • This Month");
}

TEST(ReportsScreen, ReportWithoutRowsSaysSoUnderItsCards) {
    Shown s;
    s.choose("E-Way Bill Register");
    // The fixture has no e-way bills for this day, so the message takes the table's place while
    // the cards stay.
    s.period("Today");
    EXPECT_TRUE(s.find<QLabel>("reportEmpty")->isVisible());
    EXPECT_EQ(s.find<QLabel>("reportEmpty")->text(), "No matching records for this report.");
    EXPECT_FALSE(s.find<QTableView>("reportTable")->isVisible());
    EXPECT_TRUE(s.find<QWidget>("reportCards")->isVisible());
}

TEST(ReportsScreen, CopyCsvPutsEveryRowOnTheClipboard) {
    Shown s;
    s.choose("Expense Report");
    // The later expense comes first in the expected text, and the amounts are quoted because of
    // their grouping commas.
    QTest::mouseClick(s.find<QPushButton>("copyCsv"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "Date,Ref No,Category,Vendor,Total\n12/04/26,EXP-002,Electricity,Power Co,\"₹1,000.00\"\n"
              "15/03/26,EXP-001,Rent,Landlord,\"₹9,440.00\"\n");
    s.choose("GSTR-1 (Sales)");
    QTest::mouseClick(s.find<QPushButton>("copyGstr1Json"), Qt::LeftButton);
    // The filing period is written as month and then year: 042026 is April 2026.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("\"fp\": \"042026\""));
}

TEST(ReportsScreen, WithoutExportDataNoCopyIsOffered) {
    Books fixture;
    // Built by hand because Shown uses the default access. Printing remains on offer without the
    // export right, and findText gives -1 for a report missing from the drop-down.
    ReportsScreen screen(*fixture.store, ReportAccess{.viewProfit = false, .exportData = false});
    screen.resize(1280, 800);
    screen.show();
    screen.chooseReport("GSTR-1 (Sales)");
    waitForReport(screen);
    EXPECT_FALSE(screen.findChild<QPushButton*>("copyCsv")->isVisible());
    EXPECT_FALSE(screen.findChild<QPushButton*>("copyGstr1Json")->isVisible());
    EXPECT_TRUE(screen.findChild<QPushButton*>("printReport")->isVisible());
    EXPECT_EQ(screen.findChild<QComboBox*>("reportPicker")->findText("Profit & Loss"), -1);
}

TEST(ReportsScreen, PrintHandsTheReportPdfToThePrintDialog) {
    auto host = std::make_shared<RecordingHostServices>();
    // The handlers are shared by the whole process, so they must be reset before the test ends or
    // later tests would print to this recorder. The test keeps its own pointer to read the
    // requests after the reset.
    EntryPoints::handlers().host = host;
    {
        // The inner scope destroys the screen while the recording host is still installed.
        Shown s;
        s.choose("Stock Valuation Summary");
        QTest::mouseClick(s.find<QPushButton>("printReport"), Qt::LeftButton);
        QTest::mouseClick(s.find<QPushButton>("printReport"), Qt::LeftButton);  // ignored while building
        QElapsedTimer clock;
        clock.start();
        // The same alternation as in waitForReport, here until the PDF has been built and handed
        // over.
        while (s.screen.isPrinting() && clock.elapsed() < 10000) {
            QThreadPool::globalInstance()->waitForDone(20);
            QApplication::processEvents();
        }
        EXPECT_FALSE(s.screen.isPrinting());
    }
    EntryPoints::resetHandlers();
    // One request for two clicks shows that the second was dropped. The check is fatal because the
    // lines below index the first request.
    ASSERT_EQ(host->requests.size(), 1u);
    EXPECT_EQ(host->requests[0].kind, RecordingHostServices::Request::Kind::Print);
    EXPECT_EQ(host->requests[0].name, "Document");
    // A PDF file begins with these four characters, so this tells a real document from empty or
    // other bytes.
    EXPECT_TRUE(host->requests[0].bytes.startsWith("%PDF"));
}

// The name serves as both the end of the test's name and the PNG's file name, so a duplicate would
// overwrite another picture.
struct PictureCase {
    const char* name;
    const char* report;
    const char* period;
    int width;
    bool dark;
};
// GoogleTest prints a parameter through this operator; without it a failure would list the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const PictureCase& c) { return os << c.name; }
class ReportsPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ReportsPictures, GrabsTheScreen) {
    const auto& c = GetParam();
    Books fixture;
    QWidget window;
    // The theme is set on the window before the screen is created inside it.
    AppTheme::applyTo(&window, c.dark ? AppTheme::dark() : AppTheme::light());
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* screen = new ReportsScreen(*fixture.store, ReportAccess{});
    // Adding it to the layout makes the window its parent, and so its owner. The window is
    // declared after the fixture and is destroyed first, while the store still exists.
    layout->addWidget(screen);
    screen->chooseReport(c.report);
    screen->choosePeriod(c.period);
    window.resize(c.width, 900);
    window.show();
    // Report, period and size are all set by now, so a single wait covers them.
    waitForReport(*screen);
    const QString dir = QStringLiteral(TAMBERLO_BUNDLE_DIR "/../gallery/reports");
    // Saving does not create folders, so the path has to exist before the picture is written.
    QDir().mkpath(dir);
    EXPECT_TRUE(window.grab().save(dir + QStringLiteral("/%1.png").arg(c.name)));
}

// GSTR-1 is taken at three widths, and at the widest in both themes. The E-Way Bill Register for
// "Today" supplies the picture of a report without rows.
INSTANTIATE_TEST_SUITE_P(
    Widths, ReportsPictures,
    ::testing::Values(PictureCase{"gstr1_desktop_light", "GSTR-1 (Sales)", "All Time", 1280, false},
                      PictureCase{"gstr1_desktop_dark", "GSTR-1 (Sales)", "All Time", 1280, true},
                      PictureCase{"gstr1_tablet_light", "GSTR-1 (Sales)", "All Time", 900, false},
                      PictureCase{"gstr1_phone_dark", "GSTR-1 (Sales)", "All Time", 420, true},
                      PictureCase{"balance_desktop_dark", "Balance Sheet", "All Time", 1280, true},
                      PictureCase{"balance_phone_light", "Balance Sheet", "All Time", 420, false},
                      PictureCase{"parties_tablet_dark", "All Parties Balance", "All Time", 900, true},
                      PictureCase{"stock_desktop_light", "Stock Valuation Summary", "All Time", 1280, false},
                      PictureCase{"stock_phone_dark", "Stock Valuation Summary", "All Time", 420, true},
                      PictureCase{"modes_tablet_light", "Payment Mode Breakdown", "All Time", 900, false},
                      PictureCase{"empty_desktop_light", "E-Way Bill Register", "Today", 1100, false},
                      PictureCase{"irn_desktop_dark", "E-Invoice IRN Register", "All Time", 1100, true},
                      PictureCase{"pnl_phone_light", "Profit & Loss", "This Month", 420, false}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace

namespace {
// The member must be saved before the switch, which finds them by id. The role text is the same
// for each caller, so the tests differ only in the permissions they pass.
void becomeStaff(AppStore& store, QStringList permissions) {
    StaffMember member;
    member.id = "staff_biller";
    member.name = "Biller";
    member.role = "POS Biller";
    member.isActive = true;
    member.permissions = std::move(permissions);
    store.saveStaff(member);
    store.switchStaff(member.id);
}

TEST(ReportsModule, OffersWhatTheActiveMemberMaySee) {
    Books fixture;
    // Seeing reports brings neither profit nor export with it: the list is the 23 names left
    // without the four profit reports, and CSV is not offered.
    becomeStaff(*fixture.store, {"view_reports"});
    // Created without a parent, so the pointer owns the page; declared after the fixture, it is
    // deleted before the store goes.
    std::unique_ptr<QWidget> page(createReportsModule(*fixture.store, nullptr));
    auto* screen = qobject_cast<ReportsScreen*>(page.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->model().reportNames().size(), 23);
    EXPECT_FALSE(screen->model().offersCsv());
}

TEST(ReportsModule, WithoutViewReportsSaysSo) {
    Books fixture;
    becomeStaff(*fixture.store, {"pos_billing"});
    std::unique_ptr<QWidget> page(createReportsModule(*fixture.store, nullptr));
    // The module still returns a page, but of another kind: the cast gives null, and the object
    // name tells which page it is.
    EXPECT_EQ(qobject_cast<ReportsScreen*>(page.get()), nullptr);
    EXPECT_EQ(page->objectName(), "reportsNotAllowed");
}

// No staff member is switched to here, so the fixture's starting member applies, with the full 27
// reports and CSV.
TEST(ReportsModule, TheOwnerSeesEveryReport) {
    Books fixture;
    std::unique_ptr<QWidget> page(createReportsModule(*fixture.store, nullptr));
    auto* screen = qobject_cast<ReportsScreen*>(page.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->model().reportNames().size(), 27);
    EXPECT_TRUE(screen->model().offersCsv());
}
}  // namespace

#include "screens/shell/app_shell.h"

namespace {
// Carries no report or period, since the test itself picks one report for all the sizes.
struct ShellPicture {
    const char* name;
    int width;
    bool dark;
};
std::ostream& operator<<(std::ostream& os, const ShellPicture& c) { return os << c.name; }
class ReportsInShell : public ::testing::TestWithParam<ShellPicture> {};

// In the shell the window's width decides: beside the navigation the catalogue needs 960 units.
TEST_P(ReportsInShell, GrabsTheModule) {
    const auto& c = GetParam();
    Books fixture;
    auto host = std::make_unique<QWidget>();
    AppTheme::applyTo(host.get(), c.dark ? AppTheme::dark() : AppTheme::light());
    host->resize(c.width, 860);
    // The host owns the shell and is declared after the fixture, so the shell is gone before the
    // store it refers to.
    auto* shell = new AppShell(*fixture.store, host.get());
    shell->resize(host->size());
    // Navigation goes through the store: the shell reads the index there and puts up the reports
    // page, which is then looked up by type.
    fixture.store->setNavIndex(navIndexOf(ModuleId::Reports));
    host->show();
    auto* screen = shell->findChild<ReportsScreen*>();
    ASSERT_NE(screen, nullptr);
    screen->chooseReport("Bill-Wise Profit");
    waitForReport(*screen);
    // At 480 the catalogue is hidden; at 1000 and 1400 it shows. The limit is compared with the
    // window's width, not with the narrower space left beside the navigation.
    EXPECT_EQ(screen->findChild<ReportsSideBar*>()->isVisible(), c.width >= 960);
    const QString dir = QStringLiteral(TAMBERLO_BUNDLE_DIR "/../gallery/reports");
    QDir().mkpath(dir);
    // The prefix keeps these files apart from the pictures of the screen alone, which go to the
    // same folder.
    EXPECT_TRUE(host->grab().save(dir + QStringLiteral("/shell_%1.png").arg(c.name)));
}

// One width lies below 960 and two above, with 1000 close to the limit, and each is taken in both
// themes.
INSTANTIATE_TEST_SUITE_P(Widths, ReportsInShell,
                         ::testing::Values(ShellPicture{"phone_light", 480, false}, ShellPicture{"phone_dark", 480, true},
                                           ShellPicture{"tablet_light", 1000, false},
                                           ShellPicture{"tablet_dark", 1000, true},
                                           ShellPicture{"desktop_light", 1400, false},
                                           ShellPicture{"desktop_dark", 1400, true}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
