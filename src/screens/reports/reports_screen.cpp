/*
 * Shows one report at a time and keeps it in step with the store, the chosen report and the
 * period. Each change goes through recompute, which gathers the books on the UI thread, computes
 * on a pool thread and posts the table back to finish; showReport then fills the labels, cards and
 * table. The counters pending_ and shown_ tie these steps together, as a result is accepted only
 * while its number is the latest. Printing runs along a similar path from printReport to
 * finishPrint, and both paths share one busy bar.
 */
#include "screens/reports/reports_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/host_services.h"
#include "screens/entry_points.h"
#include "screens/common/report_output.h"
#include "screens/common/report_table_model.h"
#include "screens/reports/report_cell_delegate.h"
#include "screens/reports/reports_side_bar.h"
#include "services/pdf/pdf_invoice_service.h"
#include "state/app_store.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/app_icon.h"
#include "widgets/flow_layout.h"
#include "widgets/message_bar.h"
#include "widgets/premium_card.h"
#include "widgets/section_header.h"

namespace {
QPushButton* button(const QString& text, const char* name, const char* variant) {
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    // With a null variant the property stays unset, as for the print button.
    if (variant) b->setProperty("variant", QLatin1String(variant));
    return b;
}
}  // namespace

ReportsScreen::ReportsScreen(AppStore& store, ReportAccess access, QWidget* parent)
    : QWidget(parent), store_(store), model_(access) {
    setObjectName(QStringLiteral("reportsScreen"));
    // The widgets come before the first recompute, which already reads the busy timer and bar.
    // That first report arrives through the event loop, so the screen counts as computing when the
    // constructor returns.
    buildUi();
    connect(&store_, &AppStore::changed, this, &ReportsScreen::recompute);
    recompute();
}

void ReportsScreen::buildUi() {
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    sideBar_ = new ReportsSideBar([this](const QString& name) { chooseReport(name); });
    sideBar_->setGroups(model_.groups());
    root->addWidget(sideBar_);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("reportsArea"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);  // the report's own controls are the stops
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    root->addWidget(scroll_, 1);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 18, 20, 24);
    column->setSpacing(14);
    scroll_->setWidget(content);

    picker_ = new QWidget;
    auto* pickerColumn = new QVBoxLayout(picker_);
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    pickerColumn->setSpacing(4);
    auto* pickerLabel = new QLabel(QStringLiteral("Select Report"));
    pickerLabel->setProperty("tone", QStringLiteral("muted"));
    pickerLabel->setFont(AppTheme::font(12, 600));
    reportBox_ = new QComboBox;
    reportBox_->setObjectName(QStringLiteral("reportPicker"));
    reportBox_->addItems(model_.reportNames());
    reportBox_->setAccessibleName(QStringLiteral("Select Report"));
    pickerLabel->setBuddy(reportBox_);
    pickerColumn->addWidget(pickerLabel);
    pickerColumn->addWidget(reportBox_);
    column->addWidget(picker_);
    // `activated` comes only from the user's own choice, so when showSelection sets the box's text
    // this handler does not run again. The same holds for the period box.
    connect(reportBox_, &QComboBox::activated, this, [this](int i) { chooseReport(reportBox_->itemText(i)); });

    auto* heading = new QWidget;
    auto* headingColumn = new QVBoxLayout(heading);
    headingColumn->setContentsMargins(0, 0, 0, 0);
    headingColumn->setSpacing(2);
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("reportTitle"));
    title_->setFont(AppTheme::font(22, 800));
    // Plain text shows characters such as `<` as they are instead of reading them as markup.
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    subtitle_ = new QLabel;
    subtitle_->setObjectName(QStringLiteral("reportSubtitle"));
    subtitle_->setProperty("tone", QStringLiteral("muted"));
    subtitle_->setTextFormat(Qt::PlainText);
    subtitle_->setWordWrap(true);
    headingColumn->addWidget(title_);
    headingColumn->addWidget(subtitle_);

    auto* controls = new QWidget;
    auto* controlRow = new FlowLayout(controls, 8, 8);
    periodBox_ = new QComboBox;
    periodBox_->setObjectName(QStringLiteral("reportPeriod"));
    periodBox_->addItems(ReportsModel::periodNames());
    periodBox_->setCurrentText(model_.periodName());
    periodBox_->setAccessibleName(QStringLiteral("Period"));
    jsonButton_ = button(QStringLiteral("Copy GSTR-1 JSON"), "copyGstr1Json", "outlined");
    csvButton_ = button(QStringLiteral("Copy CSV"), "copyCsv", "outlined");
    printButton_ = button(QStringLiteral("Print / PDF"), "printReport", nullptr);
    printButton_->setIcon(AppIcons::icon(AppIcon::Print, palette().buttonText().color(), 18));
    controlRow->addWidget(periodBox_);
    controlRow->addWidget(jsonButton_);
    controlRow->addWidget(csvButton_);
    controlRow->addWidget(printButton_);
    connect(periodBox_, &QComboBox::activated, this, [this](int i) { choosePeriod(periodBox_->itemText(i)); });
    connect(jsonButton_, &QPushButton::clicked, this, &ReportsScreen::copyGstr1Json);
    connect(csvButton_, &QPushButton::clicked, this, &ReportsScreen::copyCsv);
    connect(printButton_, &QPushButton::clicked, this, &ReportsScreen::printReport);

    auto* head = new QWidget;
    new SectionHeaderLayout(heading, controls, head);
    column->addWidget(head);

    busy_ = new QProgressBar;
    busy_->setObjectName(QStringLiteral("reportBusy"));
    // An empty range makes the bar run without a percentage, as the workers report no progress.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setMaximumHeight(4);
    busy_->setAccessibleName(QStringLiteral("Preparing the report"));
    busy_->hide();
    column->addWidget(busy_);
    // Delays the bar: a report ready within busyAfterMs stops the timer in finish, so a quick
    // change does not make the bar flash.
    busyTimer_ = new QTimer(this);
    busyTimer_->setSingleShot(true);
    connect(busyTimer_, &QTimer::timeout, this, [this] { busy_->setVisible(isComputing()); });

    note_ = new QLabel;
    note_->setObjectName(QStringLiteral("gstr1Note"));
    note_->setProperty("tone", QStringLiteral("muted"));
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    column->addWidget(note_);

    cardsHost_ = new QWidget;
    cardsHost_->setObjectName(QStringLiteral("reportCards"));
    cards_ = new FlowLayout(cardsHost_, 10, 10);
    column->addWidget(cardsHost_);

    tableStack_ = new QWidget;
    auto* tableColumn = new QVBoxLayout(tableStack_);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    rows_ = new ReportTableModel(this);
    rows_->setRowLimit(ReportsModel::shownRowLimit);
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("reportTable"));
    table_->setModel(rows_);
    // A view does not take ownership of its delegate, so the table is also made its parent.
    table_->setItemDelegate(new ReportCellDelegate(table_));
    table_->setFrameShape(QFrame::NoFrame);
    table_->setAlternatingRowColors(true);
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A report is read, not filled in: the arrows walk its cells and Tab moves on past it.
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(34);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setMinimumSectionSize(72);
    table_->horizontalHeader()->setFont(AppTheme::font(13, 700));
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    empty_ = new QLabel(emptyText);
    empty_->setObjectName(QStringLiteral("reportEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setProperty("tone", QStringLiteral("muted"));
    // showReport reads this minimum back as the height of the whole stack when a report has no
    // rows.
    empty_->setMinimumHeight(140);
    tableColumn->addWidget(table_);
    tableColumn->addWidget(empty_);
    column->addWidget(new PremiumCard(tableStack_, PremiumCardStyle{QMargins(4, 4, 4, 4)}));
    column->addStretch(1);
}

void ReportsScreen::chooseReport(const QString& reportName) {
    // The model refuses a name that is not offered or is already chosen, which avoids a needless
    // computation and keeps the scroll position.
    if (!model_.select(reportName)) return;
    // Marks the choice at once in the side bar and the boxes; the title and rows stay those of the
    // previous report until finish.
    showSelection();
    recompute();
    scroll_->verticalScrollBar()->setValue(0);
}

void ReportsScreen::choosePeriod(const QString& periodName) {
    if (!model_.setPeriod(periodName)) return;
    showSelection();
    recompute();
}

// The books are taken here, on the UI thread; the rows are made on a worker, since every record
// the books hold is immutable. Only the latest computation is shown.
void ReportsScreen::recompute() {
    // Each request gets its own number. If requests 4 and 5 overlap, result 4 finds pending_ at 5
    // and is dropped whichever finishes first; result 5 sets shown_ to 5 and isComputing turns
    // false.
    const int generation = ++pending_;
    const ReportQuery query = model_.query(AppClock::now());
    // Shared, so that copying the task does not copy the books, and they live until the worker is
    // done with them.
    auto books = std::make_shared<const ReportBooks>(ReportBooks::of(store_));
    // A burst of changes must not restart the delay, or the bar might not appear while changes
    // keep coming. It is therefore counted from the first change, and not at all when the bar is
    // already up.
    if (!busyTimer_->isActive() && !busy_->isVisible()) busyTimer_->start(busyAfterMs);
    // The screen may be destroyed while the worker runs. The worker only carries this pointer
    // along; it is tested back on the UI thread, where the screen is deleted, so the test and the
    // deletion cannot overlap.
    QPointer<ReportsScreen> self(this);
    QThreadPool::globalInstance()->start([self, generation, query, books] {
        auto report = std::make_shared<ReportTable>(ReportsModel::computeReport(*books, query));
        // Posted to the application object, which does not depend on the screen still being there,
        // and queued so that the call runs on the UI thread.
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, query, report] {
                if (self) self->finish(generation, std::move(*report), query);
            },
            Qt::QueuedConnection);
    });
}

// Accepts a result on the UI thread. A stale one returns before the timer and the bar are touched,
// since they now belong to the newer computation.
void ReportsScreen::finish(int generation, ReportTable report, const ReportQuery& query) {
    if (generation != pending_) return;  // a later change is on its way
    shown_ = generation;
    busyTimer_->stop();
    busy_->hide();
    model_.setReport(std::move(report), query);
    ++computeCount_;
    showReport();
}

void ReportsScreen::showSelection() {
    sideBar_->setSelected(model_.selectedReport());
    reportBox_->setCurrentText(model_.selectedReport());
    periodBox_->setCurrentText(model_.periodName());
}

void ReportsScreen::showReport() {
    const ReportTable& r = model_.report();
    // Needed here as well as in chooseReport: the first report is requested by the constructor,
    // and this call is what marks it in the side bar and the drop-down.
    showSelection();
    title_->setText(r.title);
    subtitle_->setText(r.subtitle);
    jsonButton_->setVisible(model_.offersGstr1Json());
    csvButton_->setVisible(model_.offersCsv());
    const QString note = model_.gstr1Note();
    note_->setText(note);
    note_->setVisible(!note.isEmpty());

    // Removing an item from a layout deletes neither the item nor its widget, so both are deleted
    // here, the widget first because it is reached through the item.
    while (QLayoutItem* item = cards_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& text : r.summaryCards) {
        auto* label = new QLabel(text);
        label->setTextFormat(Qt::PlainText);
        label->setFont(AppTheme::tabular(AppTheme::font(14, 700)));
        cards_->addWidget(new PremiumCard(label, PremiumCardStyle{QMargins(14, 10, 14, 10)}));
    }
    cardsHost_->setVisible(!r.summaryCards.isEmpty());

    rows_->setTable(r);
    table_->setVisible(!r.rows.empty());
    empty_->setVisible(r.rows.empty());
    // fitTableHeight returns early without rows, so the height is set here; otherwise the stack
    // would keep the height of the last report that had some.
    if (r.rows.empty()) tableStack_->setFixedHeight(empty_->minimumHeight());
    fitTableHeight();
    applyWidth();
}

// The page scrolls, not the table: the table is as tall as its rows. Each column is as wide as
// its content; width left over is shared out, and a table wider than the card scrolls sideways.
void ReportsScreen::fitTableHeight() {
    if (rows_->rowCount() == 0) return;
    auto* header = table_->horizontalHeader();
    // Sections in ResizeToContents mode ignore resizeSection, so the mode set in buildUi has to
    // give way before the widths below can be applied.
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Measures afresh on each call, so the padding and spare width added last time do not pile up.
    header->resizeSections(QHeaderView::ResizeToContents);
    const int columns = rows_->columnCount();
    std::vector<int> widths(std::size_t(std::max(columns, 0)));
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        widths[std::size_t(c)] = header->sectionSize(c) + 12;
        total += widths[std::size_t(c)];
    }
    // Contents of 88, 138 and 188 become 100, 150 and 200 with padding, 450 in all. A viewport of
    // 600 leaves 150, so each column gains 50; one of 400 gives a spare of 0 and the table scrolls
    // sideways. Division rounds down, so a few pixels may stay unused.
    const int spare = columns > 0 ? std::max(0, table_->viewport()->width() - total) / columns : 0;
    for (int c = 0; c < columns; ++c) header->resizeSection(c, widths[std::size_t(c)] + spare);

    // The hidden vertical header still tracks the row heights: ten rows at the default 34 make
    // 340.
    const int rowsHeight = table_->verticalHeader()->length();
    const int headerHeight = header->sizeHint().height();
    // Room for the sideways scroll bar is reserved whether or not it shows, so that its appearance
    // does not cover the last row.
    const int bar = table_->horizontalScrollBar()->sizeHint().height();
    table_->setFixedHeight(headerHeight + rowsHeight + bar + 4);
    // The stack follows the table's new height, replacing whatever an empty or longer report had
    // fixed.
    tableStack_->setFixedHeight(table_->height());
}

void ReportsScreen::applyWidth() {
    // Measured on the window rather than on this widget, whose share of the width can differ. At
    // 960 the side bar shows; at 959 the drop-down replaces it.
    const bool wide = window()->width() >= sideBarMinWindowWidth;
    sideBar_->setVisible(wide);
    picker_->setVisible(!wide);
}

void ReportsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth();
    // After the layout has given the table its new width.
    QMetaObject::invokeMethod(this, [this] { fitTableHeight(); }, Qt::QueuedConnection);
}

void ReportsScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Checked again on showing, since the window that holds the screen may not be the one it had
    // at the last resize.
    applyWidth();
}

void ReportsScreen::copyCsv() {
    // The method is public, so the export right is checked here too and not left to the hidden
    // button.
    if (!model_.offersCsv()) return;
    QGuiApplication::clipboard()->setText(model_.csvText());
    MessageBar::showTransient(this, QStringLiteral("Excel CSV copied to clipboard!"));
}

void ReportsScreen::copyGstr1Json() {
    if (!model_.offersGstr1Json()) return;
    // The optional can be read without a further test, because offersGstr1Json also requires the
    // JSON to be present.
    QGuiApplication::clipboard()->setText(*model_.report().gstr1Json);
    MessageBar::showTransient(this, QStringLiteral("GSTR-1 JSON copied to clipboard!"));
}

// The PDF of a long report takes a while: it is built on a worker while the busy bar shows, and
// further presses wait for it.
void ReportsScreen::printReport() {
    if (printing_) return;
    try {
        // The fonts are loaded here, on the UI thread, before the worker lays text out with them.
        (void)pdf::loadFontTheme();
    } catch (const std::exception& e) {
        MessageBar::showTransient(this, QStringLiteral("Could not build the report PDF: ") + QString::fromUtf8(e.what()));
        return;
    }
    // A copy, because a recomputation may replace the model's report while the worker is still
    // reading this one.
    auto table = std::make_shared<const ReportTable>(model_.report());
    printing_ = true;
    busy_->show();
    QPointer<ReportsScreen> self(this);
    // The firm is fetched from the store while still on the UI thread; the worker itself does not
    // touch the store.
    QThreadPool::globalInstance()->start([self, firm = store_.activeFirm(), table] {
        QByteArray pdf;
        QString failure;
        // An exception must not leave the pool's task, so it is turned into text and reported by
        // finishPrint on the UI thread.
        try {
            pdf = reportPdf(*table, *firm);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        QMetaObject::invokeMethod(
            qApp, [self, pdf, failure] { if (self) self->finishPrint(pdf, failure); }, Qt::QueuedConnection);
    });
}

void ReportsScreen::finishPrint(const QByteArray& pdf, const QString& buildFailure) {
    // Cleared before any outcome is handled, so printing can be tried again after a failure.
    printing_ = false;
    // The bar stays up if a report is still being computed, unless its delay is still running; in
    // that case it hides now and the timer brings it back if needed.
    busy_->setVisible(isComputing() && !busyTimer_->isActive());
    if (!buildFailure.isEmpty()) {
        MessageBar::showTransient(this, QStringLiteral("Could not build the report PDF: ") + buildFailure);
        return;
    }
    // An empty answer means there is nothing to report; any other text is shown to the user.
    const QString failure = EntryPoints::hostServices().printPdf(pdf, QStringLiteral("Document"));
    if (!failure.isEmpty()) MessageBar::showTransient(this, QStringLiteral("Could not print: ") + failure);
}
