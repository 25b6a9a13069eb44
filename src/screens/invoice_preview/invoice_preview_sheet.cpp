/*
 * Shows a document as a PDF in a modal panel, with controls for theme, accent, copy label and
 * e-invoice actions. The sheet holds the document and the current choice; a control changes one of
 * them and calls refresh, which sets the widgets and replaces the PDF surface when its key has
 * changed. The surface gets its bytes from a build function it calls once to display and again for
 * each print or share. Nothing the user picks reaches the stored firm until it is set as the
 * default.
 */
#include "screens/invoice_preview/invoice_preview_sheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>

#include "services/pdf/invoice_themes.h"
#include "services/pdf/pdf_invoice_service.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_icon.h"
#include "widgets/flow_layout.h"
#include "widgets/scrim_backdrop.h"

using namespace invoice_preview;

namespace {

constexpr int dialogWidth = 960;
constexpr int dialogInset = 16;
constexpr int dialogRadius = 20;
constexpr int sidePanelWidth = 290;
constexpr int swatchSize = 28;

// Colours travel as 64-bit numbers because 0xFF0D9488 does not fit a signed 32-bit one. The low 32
// bits are alpha, red, green and blue, here FF, 0D, 94 and 88.
QColor argb(qint64 value) { return QColor::fromRgba(static_cast<QRgb>(value & 0xFFFFFFFF)); }

// A tile does not decide whether it is selected. The sheet compares its theme id with the choice
// and sets the checked state, which the painting then follows.
class ThemeTile : public QAbstractButton {
public:
    ThemeTile(const InvoiceThemeOption& option, QWidget* parent) : QAbstractButton(parent), option_(option) {
        setCursor(Qt::PointingHandCursor);
        setCheckable(true);
        // Exclusive buttons refuse to let the last checked one go. The sheet needs that, because a
        // firm's theme id may match none of the tiles.
        setAutoExclusive(false);
        setFixedHeight(56);
        setText(option.displayName);
        setAccessibleName(option.displayName);
    }
    const InvoiceThemeOption& option() const { return option_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = AppPalette::primaryAccent(this);
        const bool on = isChecked();
        // The half pixel keeps a one pixel outline on whole pixels and inside the widget, where it
        // is neither blurred nor cut off.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(on ? accent : AppPalette::border(this), on ? 1.5 : 1));
        p.setBrush(on ? AppPalette::withOpacity(accent, 0.10) : AppPalette::surfaceAlt(this));
        p.drawRoundedRect(box, 12, 12);
        const QColor iconColor = on ? accent : AppPalette::muted(this);
        AppIcons::paint(p, option_.isThermal ? AppIcon::Receipt : AppIcon::Book, QRectF(12, 16, 22, 22), iconColor);
        QFont name = AppTheme::font(13, on ? 700 : 500);
        p.setFont(name);
        p.setPen(AppPalette::text(this));
        // A checked tile leaves room for the tick. At a width of 280 the text ends at 240 and the
        // tick covers 248 to 268; unchecked, the text runs on to 268.
        const int right = on ? width() - 40 : width() - 12;
        p.drawText(QRect(44, 9, right - 44, 20), Qt::AlignLeft | Qt::AlignVCenter, option_.displayName);
        p.setFont(AppTheme::font(11));
        p.setPen(AppPalette::muted(this));
        // The summary is shortened with the metrics of the painter's current font, so the small
        // font must already be set at this point.
        p.drawText(QRect(44, 29, right - 44, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(option_.summary, Qt::ElideRight, right - 44));
        if (on) AppIcons::paint(p, AppIcon::CheckCircle, QRectF(width() - 32, 18, 20, 20), accent);
    }

private:
    InvoiceThemeOption option_;
};

// Like the theme tiles, a swatch takes its checked state from the sheet and only reports clicks.
class AccentSwatch : public QAbstractButton {
public:
    AccentSwatch(qint64 value, QWidget* parent) : QAbstractButton(parent), value_(value) {
        setCursor(Qt::PointingHandCursor);
        setCheckable(true);
        // The extra 8 leaves 4 pixels on each side of the disc, exactly what the halo of a checked
        // swatch needs.
        setFixedSize(swatchSize + 8, swatchSize + 8);
        // The mask drops the alpha and the padding keeps leading zeros, so 0xFF0D9488 is announced
        // as "#0d9488" and not as five digits.
        setAccessibleName(QStringLiteral("#%1").arg(value & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    }
    qint64 value() const { return value_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = argb(value_);
        const QRectF circle(4, 4, swatchSize, swatchSize);
        // The halo is drawn first, so that the disc covers its middle and only a pale ring
        // remains.
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppPalette::withOpacity(color, 0.35));
            p.drawEllipse(circle.adjusted(-4, -4, 4, 4));
        }
        p.setBrush(color);
        // Every swatch keeps a ring in the page's border colour, so a dark accent stays visible on a dark panel.
        p.setPen(isChecked() ? QPen(Qt::white, 2.5) : QPen(AppPalette::border(this), 1.5));
        p.drawEllipse(circle.adjusted(1, 1, -1, -1));
        if (isChecked()) {
            QPen tick(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.setPen(tick);
            p.setBrush(Qt::NoBrush);
            const QPointF c = circle.center();
            // The offsets are from the centre. For the 28 pixel disc at (4, 4) the centre is (18,
            // 18), and the tick runs from (12, 18) through (16, 22) to (24, 14).
            p.drawPolyline(QPolygonF({c + QPointF(-6, 0), c + QPointF(-2, 4), c + QPointF(6, -4)}));
        }
    }

private:
    qint64 value_;
};

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(AppTheme::font(13, 700));
    return label;
}

// The modal barrier over the whole window with the rounded panel in its middle.
class PreviewDialog : public QDialog {
public:
    // The panel is created before the geometry is set, because resizeEvent places it. The backdrop
    // is prepared first and captured last, once the dialog has its size.
    explicit PreviewDialog(QWidget* window) : QDialog(window, Qt::FramelessWindowHint | Qt::Dialog) {
        backdrop_.prepare(this);
        setModal(true);
        panel_ = new QWidget(this);
        panel_->setObjectName(QStringLiteral("invoicePreviewPanel"));
        panel_->setAutoFillBackground(false);
        // The dialog covers the contents of the window exactly, so the whole window can be dimmed
        // and a click beside the panel still arrives here. Without a window a fixed size is used.
        if (window) setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
        else resize(1280, 860);
        backdrop_.capture(window);
    }
    QWidget* panel() const { return panel_; }

protected:
    // The panel is in no layout, so each resize has to place it again. The sheet is looked up
    // because the panel is empty until show puts one in, and the width compared is that of the
    // whole dialog, not of the panel.
    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        panel_->setGeometry(InvoicePreviewSheet::panelRect(size()));
        if (auto* sheet = panel_->findChild<InvoicePreviewSheet*>())
            sheet->setWide(width() >= wideLayoutWidth);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        backdrop_.paint(p, rect(), QColor(0, 0, 0, 110));
        p.setPen(Qt::NoPen);
        // The dialog paints the panel's rounded surface itself, since the panel does not fill its
        // own background; a fill there would square off the corners.
        p.setBrush(AppPalette::surface(this));
        p.drawRoundedRect(QRectF(panel_->geometry()), dialogRadius, dialogRadius);
    }
    // A press outside the panel's rectangle closes the preview like the close button does. The
    // event position and the panel geometry are both in dialog coordinates, so they compare
    // directly.
    void mousePressEvent(QMouseEvent* event) override {
        if (!panel_->geometry().contains(event->position().toPoint())) reject();
        else QDialog::mousePressEvent(event);
    }

private:
    QWidget* panel_ = nullptr;
    ScrimBackdrop backdrop_;
};

}  // namespace

// ---- PDF surface

InvoicePdfSurface::InvoicePdfSurface(std::function<QByteArray()> build, const QString& fileName, HostServices& host,
                                     QWidget* parent)
    : QWidget(parent), build_(std::move(build)), fileName_(fileName), host_(host) {
    // The view and the error label share the space below the bar, and load shows one of the two.
    // The build function is called before this constructor returns, so whatever it reads must be
    // ready by then.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 0, 8, 0);
    auto* name = new QLabel(fileName_, this);
    name->setObjectName(QStringLiteral("pdfFileName"));
    name->setProperty("tone", QStringLiteral("muted"));
    bar->addWidget(name, 1);
    auto* printButton = new QToolButton(this);
    printButton->setObjectName(QStringLiteral("pdfPrint"));
    printButton->setIcon(AppIcons::icon(AppIcon::Print, AppPalette::text(this), 20));
    printButton->setToolTip(QStringLiteral("Print"));
    auto* shareButton = new QToolButton(this);
    shareButton->setObjectName(QStringLiteral("pdfShare"));
    shareButton->setIcon(AppIcons::icon(AppIcon::Chat, AppPalette::text(this), 20));
    shareButton->setToolTip(QStringLiteral("Share"));
    bar->addWidget(printButton);
    bar->addWidget(shareButton);
    layout->addLayout(bar);

    document_ = new QPdfDocument(this);
    view_ = new QPdfView(this);
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view_->setDocument(document_);
    layout->addWidget(view_, 1);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("pdfError"));
    error_->setAlignment(Qt::AlignCenter);
    error_->setWordWrap(true);
    error_->hide();
    layout->addWidget(error_, 1);

    connect(printButton, &QToolButton::clicked, this, &InvoicePdfSurface::print);
    connect(shareButton, &QToolButton::clicked, this, &InvoicePdfSurface::share);
    // Comes last because load uses the document, the view and the error label created above.
    load();
}

int InvoicePdfSurface::pageCount() const { return document_->pageCount(); }

// Exceptions of the build function stop here instead of passing through Qt's event handling. The
// outcome is told by buildError_, which callers must test after each call; an empty array by
// itself does not say that the build failed.
QByteArray InvoicePdfSurface::request() {
    try {
        QByteArray bytes = build_();
        // Cleared only when the build got through, so the message of an earlier failure cannot
        // block a later success.
        buildError_.clear();
        return bytes;
    } catch (const std::exception& e) {
        buildError_ = QString::fromUtf8(e.what());
    } catch (...) {
        buildError_ = QStringLiteral("unknown error");
    }
    return {};
}

void InvoicePdfSurface::load() {
    const QByteArray bytes = request();
    // The document reads from the buffer for as long as it is open, so it is closed before the
    // buffer is deleted. On the first load there is no buffer yet, and deleting null does nothing.
    document_->close();
    delete buffer_;
    buffer_ = nullptr;
    if (buildError_.isEmpty()) {
        // The buffer is a child of the surface and not a local variable, because pages are still
        // read from it after this method returns. Its data is set before it is opened, as an open
        // QBuffer does not take new data.
        buffer_ = new QBuffer(this);
        buffer_->setData(bytes);
        buffer_->open(QIODevice::ReadOnly);
        document_->load(buffer_);
        // A build can succeed and still deliver bytes that are no readable PDF. That case is
        // turned into the same kind of error as an exception.
        if (document_->status() == QPdfDocument::Status::Error) buildError_ = QStringLiteral("the PDF could not be read");
    }
    error_->setText(QStringLiteral("The PDF could not be built: ") + buildError_);
    // Exactly one of label and view is visible, so a failed load never leaves an empty page area
    // without an explanation.
    error_->setVisible(!buildError_.isEmpty());
    view_->setVisible(buildError_.isEmpty());
}

// The PDF is built anew, so a change to the firm or the settings since the preview was drawn gets
// into the print. The host answers with an error text, where empty means that it worked.
void InvoicePdfSurface::print() {
    const QByteArray bytes = request();
    if (!buildError_.isEmpty()) return emit outputFailed(QStringLiteral("The PDF could not be built: ") + buildError_);
    const QString problem = host_.printPdf(bytes, fileName_);
    if (!problem.isEmpty()) emit outputFailed(problem);
}

// Follows the same steps as print: build, stop on a build error, then pass on whatever problem the
// host reports.
void InvoicePdfSurface::share() {
    const QByteArray bytes = request();
    if (!buildError_.isEmpty()) return emit outputFailed(QStringLiteral("The PDF could not be built: ") + buildError_);
    const QString problem = host_.shareFile(bytes, fileName_);
    if (!problem.isEmpty()) emit outputFailed(problem);
}

// ---- Sheet

void InvoicePreviewSheet::show(QWidget* context, const BusinessDocument& doc, AppStore& store, HostServices& host) {
    // The context may be null or a widget deep inside a window. The dialog covers its top-level
    // window, or stands alone if there is none.
    QWidget* window = context ? context->window() : nullptr;
    // The dialog lives on the stack and exec blocks until it is closed, so the store and the host
    // only have to outlive this call. The sheet is a child of the panel and goes with it.
    PreviewDialog dialog(window);
    auto* layout = new QVBoxLayout(dialog.panel());
    layout->setContentsMargins(0, 0, 0, 0);
    // Uses the same threshold as the dialog's resizeEvent, so the sheet is built in the right
    // arrangement from the start.
    const int width = window ? window->width() : dialog.width();
    auto* sheet = new InvoicePreviewSheet(store, host, doc, width >= wideLayoutWidth, dialog.panel());
    layout->addWidget(sheet);
    connect(sheet, &InvoicePreviewSheet::closeRequested, &dialog, &QDialog::reject);
    dialog.exec();
}

// A window of 1280 by 860 gives a panel of 960 by 756 at (160, 52). In small windows the 16 pixel
// margin decides: 600 by 100 gives 568 by 68. Below 32 pixels the size stops at 0 instead of
// turning negative.
QRect InvoicePreviewSheet::panelRect(const QSize& window) {
    const int width = std::max(0, std::min(dialogWidth, window.width() - 2 * dialogInset));
    const int height = std::max(0, std::min(static_cast<int>(window.height() * 0.88), window.height() - 2 * dialogInset));
    return {(window.width() - width) / 2, (window.height() - height) / 2, width, height};
}

InvoicePreviewSheet::InvoicePreviewSheet(AppStore& store, HostServices& host, const BusinessDocument& doc, bool wide,
                                         QWidget* parent)
    : QWidget(parent), store_(store), host_(host), doc_(doc), wide_(wide) {
    // The choice is read here once, and later picks change only this copy. The active firm is
    // dereferenced without a test, so one must be set before a preview is opened.
    choice_ = initialChoice(doc_, *store_.activeFirm(), store_.settings());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);
    layout->addWidget(buildHeader());

    side_ = buildSidePanel();
    surfaceHolder_ = new QWidget(this);
    surfaceLayout_ = new QVBoxLayout(surfaceHolder_);
    surfaceLayout_->setContentsMargins(0, 0, 0, 0);
    // The row and the tabs both stay in the layout. placeBody moves the contents into one of them
    // and hides the other.
    body_ = new QWidget(this);
    auto* bodyLayout = new QHBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(12);
    tabs_ = new QTabWidget(this);
    layout->addWidget(body_, 1);
    layout->addWidget(tabs_, 1);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("previewMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setProperty("themeRole", QStringLiteral("snackBar"));
    message_->setContentsMargins(12, 8, 12, 8);
    message_->hide();
    layout->addWidget(message_);

    // placeBody needs the header buttons, the side panel and the surface holder, so it follows
    // their creation. refresh then fills in the texts and builds the first PDF.
    placeBody();
    refresh();
}

QWidget* InvoicePreviewSheet::buildHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* icon = new QLabel(header);
    icon->setPixmap(AppIcons::icon(AppIcon::Receipt, QColor(0xDC, 0x26, 0x26), 28).pixmap(28, 28));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new QLabel(header);
    title_->setObjectName(QStringLiteral("previewTitle"));
    title_->setFont(AppTheme::font(17, 700));
    subtitle_ = new QLabel(header);
    subtitle_->setObjectName(QStringLiteral("previewSubtitle"));
    subtitle_->setProperty("tone", QStringLiteral("muted"));
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);

    const QIcon shareIcon = AppIcons::icon(AppIcon::Chat, AppPalette::text(this), 20);
    // Two buttons do the same job: one with text for wide windows and an icon for narrow ones.
    // placeBody shows one of them at a time.
    shareWide_ = new QPushButton(shareIcon, QStringLiteral("Copy Share Msg"), header);
    shareWide_->setObjectName(QStringLiteral("copyShareWide"));
    shareWide_->setProperty("variant", QStringLiteral("outlined"));
    shareNarrow_ = new QToolButton(header);
    shareNarrow_->setObjectName(QStringLiteral("copyShareNarrow"));
    shareNarrow_->setIcon(shareIcon);
    shareNarrow_->setToolTip(QStringLiteral("Copy Share Msg"));
    auto* close = new QToolButton(header);
    close->setObjectName(QStringLiteral("previewClose"));
    close->setText(QStringLiteral("✕"));
    close->setToolTip(QStringLiteral("Close"));
    close->setFont(AppTheme::font(16, 600));
    row->addWidget(shareWide_);
    row->addWidget(shareNarrow_);
    row->addWidget(close);
    connect(shareWide_, &QPushButton::clicked, this, &InvoicePreviewSheet::copyShareMessage);
    connect(shareNarrow_, &QToolButton::clicked, this, &InvoicePreviewSheet::copyShareMessage);
    connect(close, &QToolButton::clicked, this, &InvoicePreviewSheet::closeRequested);
    return header;
}

// Tiles, swatches and the buttons whose text changes are kept in members, because refresh sets
// their state later. Nothing is checked or labelled with document data here.
QWidget* InvoicePreviewSheet::buildSidePanel() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("previewSidePanel"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(8);

    column->addWidget(heading(QStringLiteral("10+ Premium Themes"), content));
    for (const InvoiceThemeOption& option : InvoiceThemeOption::all()) {
        auto* tile = new ThemeTile(option, content);
        // The id is copied into the handler, since the option is only a reference that belongs to
        // this loop.
        connect(tile, &QAbstractButton::clicked, this, [this, id = option.themeId] { chooseTheme(id); });
        tiles_.push_back(tile);
        column->addWidget(tile);
    }

    column->addSpacing(8);
    column->addWidget(heading(QStringLiteral("Brand Accent Color"), content));
    auto* swatchRow = new QWidget(content);
    auto* flow = new FlowLayout(swatchRow, 8, 8);
    for (const qint64 value : accentSwatches) {
        auto* swatch = new AccentSwatch(value, swatchRow);
        connect(swatch, &QAbstractButton::clicked, this, [this, value] { chooseAccent(value); });
        swatches_.push_back(swatch);
        flow->addWidget(swatch);
    }
    column->addWidget(swatchRow);

    column->addSpacing(8);
    auto* copyCaption = new QLabel(QStringLiteral("Copy Header Label"), content);
    copyCaption->setProperty("tone", QStringLiteral("muted"));
    column->addWidget(copyCaption);
    copyLabel_ = new QComboBox(content);
    copyLabel_->setObjectName(QStringLiteral("copyHeaderLabel"));
    copyLabel_->setAccessibleName(QStringLiteral("Copy Header Label"));
    copyLabel_->addItems(invoiceCopyLabels());
    // activated reports choices of the user only. refresh sets the index from code, and with a
    // signal for every index change the two would call each other.
    connect(copyLabel_, &QComboBox::activated, this, [this](int index) { chooseCopyLabel(copyLabel_->itemText(index)); });
    column->addWidget(copyLabel_);

    compliance_ = new QWidget(content);
    auto* actions = new QVBoxLayout(compliance_);
    actions->setContentsMargins(0, 8, 0, 0);
    eInvoice_ = new QPushButton(compliance_);
    eInvoice_->setObjectName(QStringLiteral("generateEInvoice"));
    eWay_ = new QPushButton(compliance_);
    eWay_->setObjectName(QStringLiteral("generateEWayBill"));
    auto* json = new QPushButton(QStringLiteral("Copy E-Invoice JSON"), compliance_);
    json->setObjectName(QStringLiteral("copyEInvoiceJson"));
    for (QPushButton* button : {eInvoice_, eWay_, json}) {
        button->setProperty("variant", QStringLiteral("outlined"));
        actions->addWidget(button);
    }
    connect(eInvoice_, &QPushButton::clicked, this, &InvoicePreviewSheet::generateEInvoice);
    connect(eWay_, &QPushButton::clicked, this, &InvoicePreviewSheet::generateEWayBill);
    connect(json, &QPushButton::clicked, this, &InvoicePreviewSheet::copyEInvoiceJson);
    column->addWidget(compliance_);

    auto* setDefault = new QPushButton(QStringLiteral("Set as Default Theme"), content);
    setDefault->setObjectName(QStringLiteral("setDefaultTheme"));
    setDefault->setProperty("variant", QStringLiteral("filled"));
    connect(setDefault, &QPushButton::clicked, this, &InvoicePreviewSheet::setAsDefaultTheme);
    column->addSpacing(8);
    column->addWidget(setDefault);
    column->addStretch(1);

    scroll->setWidget(content);
    scroll->setFixedWidth(sidePanelWidth);
    return scroll;
}

void InvoicePreviewSheet::setWide(bool wide) {
    // The dialog calls this on every resize. Without the test each one would move the widgets and
    // throw the user back to the first tab.
    if (wide == wide_) return;
    wide_ = wide;
    placeBody();
}

// The side panel and the PDF holder are moved between the row and the tabs, not built again, so
// the choice and the loaded PDF survive a change of width. Removing a tab does not delete its
// page.
void InvoicePreviewSheet::placeBody() {
    shareWide_->setVisible(wide_);
    shareNarrow_->setVisible(!wide_);
    while (tabs_->count() > 0) tabs_->removeTab(0);
    if (wide_) {
        side_->setFixedWidth(sidePanelWidth);
        body_->layout()->addWidget(side_);
        body_->layout()->addWidget(surfaceHolder_);
        // The side panel is added first, so index 1 is the PDF, which takes all the width the
        // fixed panel leaves.
        static_cast<QHBoxLayout*>(body_->layout())->setStretch(1, 1);
    } else {
        // A fixed width is a minimum and a maximum at once. Both have to be lifted, or the panel
        // would stay 290 wide inside its tab.
        side_->setMinimumWidth(0);
        side_->setMaximumWidth(QWIDGETSIZE_MAX);
        tabs_->addTab(surfaceHolder_, QStringLiteral("PDF Preview"));
        tabs_->addTab(side_, QStringLiteral("Theme && E-Invoice"));  // "&" alone would mark a mnemonic
        tabs_->setCurrentIndex(0);
    }
    body_->setVisible(wide_);
    tabs_->setVisible(!wide_);
}

// Everything on screen that depends on the document or the choice is set here, so a handler
// changes the data first and then calls this once.
void InvoicePreviewSheet::refresh() {
    title_->setText(titleText(doc_));
    subtitle_->setText(subtitleText(doc_));
    // Each click toggles a checkable button by itself. Setting all of them from the choice checks
    // a selected tile again when it is clicked a second time, and unchecks the one chosen before.
    for (QAbstractButton* tile : tiles_) tile->setChecked(static_cast<ThemeTile*>(tile)->option().themeId == choice_.themeId);
    // An accent that is not among the offered swatches leaves all of them unchecked, and the PDF
    // is still built with it.
    for (QAbstractButton* swatch : swatches_) swatch->setChecked(static_cast<AccentSwatch*>(swatch)->value() == choice_.accentHex);
    // findText returns -1 for a label that is not in the list; the box then shows no selection
    // while the choice keeps its label.
    copyLabel_->setCurrentIndex(copyLabel_->findText(choice_.copyLabel));
    compliance_->setVisible(showsComplianceActions(doc_.docType));
    eInvoice_->setText(eInvoiceButtonText(doc_));
    eWay_->setText(eWayBillButtonText(doc_));
    replaceSurfaceIfNeeded();
}

void InvoicePreviewSheet::replaceSurfaceIfNeeded() {
    const SurfaceKey key = surfaceKey(choice_, doc_);
    // Picking the theme that is already shown ends here, so no PDF is built for it.
    if (surface_ && key == surfaceKey_) return;
    surfaceKey_ = key;
    // Deleted at once, so the old surface has left the layout before the new one is added. On the
    // first call there is none.
    delete surface_;
    // The build reads the store's firm and settings at the moment the surface asks.
    auto build = [this, choice = choice_, doc = doc_] {
        // The choice and the document are copied into the function, so a print from this surface
        // keeps the theme and stamps it was made with.
        return PdfInvoiceService::buildDocumentPdf(choice.accentHex, choice.copyLabel, doc, *store_.activeFirm(),
                                                   store_.settings(), choice.themeId);
    };
    // The constructor already runs the build, before the signal below is connected. A failure of
    // this first build therefore shows inside the surface, while later print and share failures
    // reach the message line.
    surface_ = new InvoicePdfSurface(build, pdfFileName(doc_), host_, surfaceHolder_);
    connect(surface_, &InvoicePdfSurface::outputFailed, this, &InvoicePreviewSheet::showMessage);
    surfaceLayout_->addWidget(surface_);
    ++surfaceCount_;
}

void InvoicePreviewSheet::showMessage(const QString& text) {
    lastMessage_ = text;
    message_->setText(text);
    message_->show();
    // The timer hides only its own text. If A appears at 0 seconds and B at 2, the timer of A
    // finds B at 4 and leaves it, and B goes at 6. With the label as context, the timer is dropped
    // if the preview closes first.
    QTimer::singleShot(4000, message_, [label = message_, text] {
        if (label->text() == text) label->hide();
    });
}

// The three choose methods change one part of the choice and leave it to refresh to decide whether
// a new PDF is needed.
void InvoicePreviewSheet::chooseTheme(const QString& themeId) {
    choice_.themeId = themeId;
    refresh();
}

void InvoicePreviewSheet::chooseAccent(qint64 accentHex) {
    choice_.accentHex = accentHex;
    refresh();
}

void InvoicePreviewSheet::chooseCopyLabel(const QString& label) {
    choice_.copyLabel = label;
    refresh();
}

// The text is made at the moment of the click, so it includes what the firm's data is by then, not
// what it was when the preview opened.
void InvoicePreviewSheet::copyShareMessage() {
    QGuiApplication::clipboard()->setText(shareMessage(doc_, *store_.activeFirm()));
    showMessage(shareMessageCopied);
}

void InvoicePreviewSheet::copyEInvoiceJson() {
    QGuiApplication::clipboard()->setText(eInvoiceJsonText(doc_, *store_.activeFirm()));
    showMessage(eInvoiceJsonCopied);
}

void InvoicePreviewSheet::generateEInvoice() {
    // The call into the store can set off code that closes the preview. The guard is tested before
    // any member is used, because this object may be gone by then.
    QPointer<InvoicePreviewSheet> alive(this);
    const std::optional<BusinessDocument> stamped = store_.generateEInvoice(doc_.id);
    // No document back means nothing was stamped: the sheet keeps the old one and shows no
    // message.
    if (!stamped || !alive) return;
    // The new document must be in place before refresh. Its IRN is part of the surface key, so a
    // changed one rebuilds the PDF and the button offers to regenerate. The message then reads the
    // acknowledgement number from it.
    doc_ = *stamped;
    refresh();
    showMessage(eInvoiceGeneratedMessage(doc_));
}

// Works like generateEInvoice, with the e-way number as the part of the key that brings the new
// PDF. The same number then appears on the button.
void InvoicePreviewSheet::generateEWayBill() {
    QPointer<InvoicePreviewSheet> alive(this);
    const std::optional<BusinessDocument> stamped = store_.generateEWayBill(doc_.id);
    if (!stamped || !alive) return;
    doc_ = *stamped;
    refresh();
    showMessage(eWayBillGeneratedMessage(doc_));
}

void InvoicePreviewSheet::setAsDefaultTheme() {
    QPointer<InvoicePreviewSheet> alive(this);
    // The choice itself does not change, so no refresh follows. The guard is needed here as well,
    // since saving the firm runs store code before the message is shown.
    store_.saveFirm(firmWithDefaultTheme(*store_.activeFirm(), choice_));
    if (alive) showMessage(savedAsDefault);
}
