/*
 * Puts a record table and a report table on screen through the real models, theme and delegates,
 * saves pictures of them and checks a few facts about the result. ListLook builds the chain that
 * the record tests share: rows go into a RowTableModel, a TableFilterProxy sorts them, and a
 * QTableView paints them with the amount and status delegates. Events must be processed after
 * show() so that the layout has settled before a picture is grabbed. The report test builds its
 * own, shorter chain, with no proxy and no status delegate.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "../screen_test_store.h"
#include "fonts/app_fonts.h"
#include "screens/common/record_table_model.h"
#include "screens/common/report_table_model.h"
#include "screens/common/table_filter_proxy.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/amount_delegate.h"
#include "widgets/status_pill_delegate.h"

namespace {

struct Entry {
    QString number;
    QString party;
    double amount = 0;
    QString status;
    bool overdue = false;
};

// The order is part of the contract: ListLook sets its delegates by position, amounts on column 2
// and status on column 3, so a column added in front would give them the wrong cells. The last
// argument of C::amount asks for negative balances in red.
std::vector<TableColumn<Entry>> columns() {
    using C = TableColumns<Entry>;
    return {C::text("Doc No", [](const Entry& e) { return e.number; }),
            C::text("Party", [](const Entry& e) { return e.party; }),
            C::amount("Balance", [](const Entry& e) { return e.amount; }, true),
            C::status("Status", [](const Entry& e) { return e.status; }, [](const Entry& e) { return e.overdue; })};
}

// The rows mix widths and signs on purpose: a seven-digit amount, two negatives, a zero, Telugu
// text, an ampersand and six different statuses. Their order here is not the order of the amounts,
// so a sort has work to do.
std::vector<Entry> entries() {
    return {{"INV-1042", "Sri Lakshmi Book Depot", 1234567.5, "paid", false},
            {"INV-1041", "శ్రీ వెంకటేశ్వర ట్రేడర్స్", -2345.5, "unpaid", true},
            {"INV-1040", "City School", 75.25, "partial", false},
            {"CN-12", "Asha Stores", -525, "cancelled", false},
            {"SO-7", "Bharat & Sons", 0, "open", false},
            {"CHQ-3", "Ravi", 15000, "deposited", false}};
}

// A list the way the screens build it: model, proxy, view, the two delegates.
struct ListLook {
    // Members are destroyed in reverse order, so the host and its view go first, then the proxy,
    // then the model. Each object is gone before the one it reads from.
    RowTableModel<Entry> model{columns()};
    TableFilterProxy proxy;
    QWidget host;
    QTableView* view = nullptr;

    ListLook(bool dark, int width) {
        model.setRows(entries());
        proxy.setSourceModel(&model);
        AppTheme::applyTo(&host, dark ? AppTheme::dark() : AppTheme::light());
        // Makes the host paint its own theme background, which the pixel check in the margin
        // relies on.
        host.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(16, 16, 16, 16);
        view = new QTableView(&host);
        view->setModel(&proxy);
        // A view does not take ownership of its delegates, so each gets the view as its parent and
        // is freed with it.
        view->setItemDelegateForColumn(2, new AmountDelegate(view));
        view->setItemDelegateForColumn(3, new StatusPillDelegate(view));
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(40);
        view->horizontalHeader()->setStretchLastSection(true);
        // Turning sorting on makes the view sort at once by its header's current section, so the
        // row selected below is counted in sorted order, not in the order of entries().
        view->setSortingEnabled(true);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->resizeColumnsToContents();
        layout->addWidget(view);
        host.resize(width, 340);
        host.show();
        QApplication::processEvents();
        // A selected row puts the selection colours behind an amount and a pill in the picture. It
        // is selected after the first round of events, and the second round lets the change take
        // effect.
        view->selectRow(2);
        QApplication::processEvents();
    }
};

TEST(ListLook, AmountsAndPillsInBothThemesAndWidths) {
    // Stops here if the fonts are not loaded, as the pictures would otherwise be drawn with other
    // glyphs and widths.
    ASSERT_TRUE(AppFonts::ensureLoaded());
    for (bool dark : {false, true})
        for (int width : {640, 1000, 1280}) {
            ListLook look(dark, width);
            const QImage image = look.host.grab().toImage();
            ASSERT_FALSE(image.isNull());
            EXPECT_TRUE(image.save(screenGalleryDir() +
                                   QStringLiteral("/list_delegates-%1-%2.png").arg(dark ? "dark" : "light").arg(width)));
            // The layout leaves a margin of 16 on each side, so the point (2, 2) lies outside the
            // table and shows the host's bare background. It must be the palette's colour for the
            // same theme.
            EXPECT_EQ(image.pixelColor(2, 2).rgb(), AppPalette::colors(dark).bg.rgb());
        }
}

TEST(ListLook, ColumnsNarrowerThanTheirPaddingPaintWithoutFailing) {
    ListLook look(false, 1000);
    // The check is that painting at such widths comes to an end and still gives an image; no
    // pixels are compared.
    for (int width : {0, 1, 10, 20}) {
        look.view->setColumnWidth(2, width);
        look.view->setColumnWidth(3, width);
        EXPECT_FALSE(look.host.grab().isNull());
    }
}

TEST(ListLook, ClickingAHeaderSortsAmountsAsNumbers) {
    ListLook look(false, 1000);
    // Sorts through the view, which hands the request to the proxy. Expected from the lowest:
    // -2345.5, -525, 0, 75.25, 15000, 1234567.5.
    look.view->sortByColumn(2, Qt::AscendingOrder);
    QStringList order;
    // Reads from the proxy, since the source model keeps its own order.
    for (int r = 0; r < look.proxy.rowCount(); ++r) order << look.proxy.index(r, 0).data().toString();
    EXPECT_EQ(order, (QStringList{"INV-1041", "CN-12", "SO-7", "INV-1040", "CHQ-3", "INV-1042"}));
}

TEST(ListLook, AReportTableInBothThemes) {
    ASSERT_TRUE(AppFonts::ensureLoaded());
    ReportTable t;
    // A column given by its title alone takes the default kind. Both amount columns are named as
    // such, so that the loop below can find them.
    t.columns = {{"Date", ReportColumnKind::Date}, {"Doc No"},           {"Type"},
                 {"Party"},                         {"Taxable", ReportColumnKind::Amount}, {"Total", ReportColumnKind::Amount},
                 {"Status"}};
    t.rows = {{ReportCell::date(DateTime::local(2026, 3, 5)), ReportCell::of("INV-1"), ReportCell::of("Tax Invoice"),
               ReportCell::of("Ravi, Sons & \"Co\""), ReportCell::amount(1000), ReportCell::amount(1180), ReportCell::of("PAID")},
              {ReportCell::date(DateTime::local(2026, 3, 4)), ReportCell::of("CN-1"), ReportCell::of("Credit Note"),
               ReportCell::of("శ్రీ ట్రేడర్స్"), ReportCell::amount(500), ReportCell::amount(525), ReportCell::of("UNPAID")}};
    for (bool dark : {false, true}) {
        ReportTableModel model;
        model.setTable(t);
        QWidget host;
        AppTheme::applyTo(&host, dark ? AppTheme::dark() : AppTheme::light());
        host.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&host);
        auto* view = new QTableView(&host);
        view->setModel(&model);
        // One delegate serves both amount columns. Here the columns are picked by the kind the
        // model reports, not by a fixed position, so Taxable (4) and Total (5) get it.
        auto* amounts = new AmountDelegate(view);
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.columnKind(c) == CellKind::Amount) view->setItemDelegateForColumn(c, amounts);
        view->verticalHeader()->hide();
        view->resizeColumnsToContents();
        layout->addWidget(view);
        host.resize(760, 200);
        host.show();
        QApplication::processEvents();
        EXPECT_TRUE(host.grab().save(screenGalleryDir() + QStringLiteral("/report_table-%1.png").arg(dark ? "dark" : "light")));
    }
}

}  // namespace
