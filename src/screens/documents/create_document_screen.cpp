/*
 * Builds and runs the full-page editor for one business document, keeping what the user types in a
 * DocumentEditorModel and redrawing the page from it. The page is made of cards (header, lines,
 * transport, summary); a field's handler writes to the model and, where figures depend on it,
 * calls refreshComputed(), which assembles the document once and spreads its numbers over the
 * title bar, lines and totals. When the set of fields itself changes, a card is built anew from
 * the model and swapped in, usually on the next turn of the event loop because the signal came
 * from inside the old card. applyLayout() picks the narrow or wide arrangement and moves the
 * summary between form and side panel. save() and leave() both end in finish(), which hands the
 * result back once and closes the page; the destructor reports an empty result if that never
 * happened.
 */
#include "screens/documents/create_document_screen.h"

#include <QStyle>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "screens/documents/item_picker_dialog.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"
#include "utils/number_text.h"
#include "widgets/app_switch.h"
#include "widgets/fitted_label.h"
#include "widgets/message_bar.h"
#include "widgets/date_field.h"
#include "widgets/elided_label.h"
#include "widgets/flow_layout.h"
#include "widgets/focus_return.h"
#include "widgets/modal_overlay.h"
#include "widgets/premium_card.h"
#include "widgets/pro_badge.h"
#include "widgets/section_header.h"
#include "widgets/status_pill.h"

namespace {

// The values are read as alpha, red, green, blue, so the leading FF byte is what makes each colour
// opaque. Purple and blue tell inter-state from intra-state in the tax pill, red and green tell an
// open balance from a settled one.
const QColor interPurple = QColor::fromRgba(0xFF5B34B8);
const QColor intraBlue = QColor::fromRgba(0xFF1D4FB8);
const QColor dueRed = QColor::fromRgba(0xFFBE123C);
const QColor paidGreen = QColor::fromRgba(0xFF047857);
const QColor warningAmber = QColor::fromRgba(0xFFB4690E);

// Empties a layout but leaves the layout itself usable. Widgets are hidden at once because they
// remain children of their parent until the event loop deletes them, and would otherwise be
// painted among the new ones. They are deleted late since the call may come from a signal of one
// of them.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // A nested layout is its own layout item, so it is emptied first and the delete below then
        // frees the layout object. For a widget the same delete frees only the item that held it.
        if (QLayout* inner = item->layout()) clearLayout(inner);
        delete item;
    }
}

// A labelled input of a fixed width (0: as wide as the row allows).
QWidget* labelled(const QString& label, QWidget* input, int width) {
    // Adding the input to this column makes the box its parent. markNumberField() depends on that:
    // it looks for the hint among the children of the field's parent.
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = new QLabel(label);
    caption->setProperty("tone", "muted");
    caption->setFont(AppTheme::font(12, 600));
    column->addWidget(caption);
    column->addWidget(input);
    // A long entry (a party's name, a state) must not hold the page wider than a small window:
    // the list shows it whole, the closed field cuts it.
    if (auto* choice = qobject_cast<QComboBox*>(input); choice && (width == 0 || width >= 185)) {
        // Only choices of free width or at least 185 pixels are cut this way, such as the party
        // (280) or the place of supply (200). Narrow ones like the unit (110) or GST (95) keep
        // their normal size rule, as their short entries should stay readable.
        choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        choice->setMinimumContentsLength(6);
    }
    if (width > 0) {
        box->setFixedWidth(width);
    } else {
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // In a flowing row of fields it takes a row of its own.
        box->setProperty("flowFullRow", true);
    }
    return box;
}

QWidget* card(QLayout* content) { return new PremiumCard(content); }

// Shows whether a number field's text reads, with the hint while it does not.
void markNumberField(QLineEdit* edit, bool invalid) {
    // A property that was never set reads as false, so a valid new field returns here without
    // work. The check also spares a restyle on every keystroke that leaves the state as it was.
    if (edit->property("invalid").toBool() == invalid) return;
    edit->setProperty("invalid", invalid);
    edit->setToolTip(invalid ? DocumentEditorModel::numberHint : QString());
    // A style sheet rule that depends on a property is not evaluated again when the property
    // changes. Taking the style off and putting it back makes the new "invalid" value show.
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
    if (auto* hint = edit->parentWidget() ? edit->parentWidget()->findChild<QLabel*>(QStringLiteral("numberHint")) : nullptr)
        hint->setVisible(invalid);
}

// A labelled number field with room for its hint under it.
QWidget* labelledNumber(const QString& label, QLineEdit* edit, int width) {
    // The hint gets a fixed object name, by which markNumberField() finds it, and starts hidden.
    // The field must therefore be wrapped here before it is marked, or the mark shows without its
    // hint.
    QWidget* box = labelled(label, edit, width);
    auto* hint = new QLabel(DocumentEditorModel::numberHint, box);
    hint->setObjectName(QStringLiteral("numberHint"));
    hint->setProperty("tone", "error");
    hint->setFont(AppTheme::font(11, 600));
    hint->setWordWrap(true);
    hint->hide();
    box->layout()->addWidget(hint);
    return box;
}

// Whole quantities lose their decimals and others get two: 5 shows as "5", 2.5 as "2.50". This is
// display text only; the model keeps its own value until the user edits the field.
QString qtyText(double qty) { return qty == std::floor(qty) ? QString::number(qty, 'f', 0) : QString::number(qty, 'f', 2); }

QString rateLabel(double rate) { return NumberText::exact(rate, 0) + QStringLiteral("%"); }

// One line of the totals: label on the left taking the spare width, amount on the right in tabular
// figures. The amount is shown with the sign it is given, so deductions such as discount and TDS
// must be passed in negated.
QWidget* sumRow(const QString& label, double amount, bool bold = false, std::optional<QColor> color = std::nullopt) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    auto* left = new QLabel(label);
    auto* right = new FittedLabel(AppFormatters::currency(amount));
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    left->setFont(AppTheme::font(13, bold ? 800 : 500));
    right->setFont(AppTheme::tabular(AppTheme::font(13, bold ? 800 : 600)));
    if (color) {
        const QString css = QStringLiteral("color: %1;").arg(color->name());
        left->setStyleSheet(css);
        right->setStyleSheet(css);
    } else {
        left->setProperty("tone", "muted");
    }
    line->addWidget(left, 1);
    line->addWidget(right);
    return row;
}

}  // namespace

CreateDocumentScreen* CreateDocumentScreen::open(QWidget* caller, DocType docType, DocumentEditorBackend& backend,
                                                 const std::optional<BusinessDocument>& existingDoc,
                                                 const std::optional<QString>& initialPartyId, Result result,
                                                 Preview preview) {
    // With a caller the page becomes a child of the caller's window and covers it; without one it
    // has no parent and is made a window of its own below. The result and preview callbacks move
    // into the page and live as long as it does.
    auto* page = new CreateDocumentScreen(backend, docType, existingDoc, initialPartyId, std::move(result),
                                          std::move(preview), caller ? caller->window() : nullptr);
    page->setWindowFlag(Qt::Window, caller == nullptr);
    // The page deletes itself after close(), so the returned pointer is not the caller's to delete
    // and must not be used once the result has been reported.
    page->setAttribute(Qt::WA_DeleteOnClose);
    // Done before show(), so that the page appears at the window's size at once instead of being
    // resized in view.
    if (caller) page->followWindow(caller->window());
    page->show();
    page->raise();
    return page;
}

CreateDocumentScreen::CreateDocumentScreen(DocumentEditorBackend& backend, DocType docType,
                                           const std::optional<BusinessDocument>& existingDoc,
                                           const std::optional<QString>& initialPartyId, Result result, Preview preview,
                                           QWidget* parent)
    : QWidget(parent), model_(std::make_unique<DocumentEditorModel>(backend, docType, existingDoc, initialPartyId)),
      result_(std::move(result)), preview_(std::move(preview)) {
    // The page lies over other widgets of the same window, so it has to paint its own background;
    // otherwise the screen behind would show through the gaps.
    setAutoFillBackground(true);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // Title bar.
    auto* bar = new QWidget;
    bar->setProperty("themeRole", "appBar");
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 10, 16, 10);
    auto* back = new QPushButton(QStringLiteral("←"));
    back->setObjectName(QStringLiteral("editorBack"));
    back->setToolTip(QStringLiteral("Back (Esc)"));
    back->setProperty("variant", "text");
    connect(back, &QPushButton::clicked, this, &CreateDocumentScreen::leave);
    barRow->addWidget(back);
    // The title cuts itself to the bar's width at every size, never to a width it once had.
    title_ = new ElidedLabel;
    title_->setObjectName(QStringLiteral("editorTitle"));
    title_->setFont(AppTheme::font(18, 800));
    title_->setMinimumWidth(60);
    barRow->addWidget(title_, 1);
    pillHost_ = new QWidget;
    auto* pillRow = new QHBoxLayout(pillHost_);
    pillRow->setContentsMargins(0, 0, 0, 0);
    barRow->addWidget(pillHost_);
    wideActions_ = new QWidget;
    auto* actions = new QHBoxLayout(wideActions_);
    actions->setContentsMargins(0, 0, 0, 0);
    // The document type can be chosen only while the document is new; an existing one keeps its
    // type. This box serves the wide title bar, and buildHeader() offers the same choice in the
    // header when the title is compact.
    if (!model_->isEdit()) {
        kindChoiceBar_ = new QComboBox;
        kindChoiceBar_->setFixedWidth(185);
        for (DocType kind : allDocTypes) {
            if (kind == DocType::posBill) continue;
            // The entry carries the type's index as data because posBill is left out of the list.
            // From that gap on, the row number and the index into allDocTypes differ by one, so
            // the handler must read the data and not the row.
            kindChoiceBar_->addItem(DocTypeMeta::of(kind).shortLabel, docTypeIndex(kind));
        }
        kindChoiceBar_->setCurrentIndex(kindChoiceBar_->findData(docTypeIndex(model_->docType())));
        // The signal used is activated, which fires only for a choice made by the user. Setting
        // the index in code, as just above, does not run the handler. The cards can be rebuilt
        // directly here because this box sits in the title bar and survives them.
        connect(kindChoiceBar_, &QComboBox::activated, this, [this](int i) {
            model_->setDocType(allDocTypes[std::size_t(kindChoiceBar_->itemData(i).toInt())]);
            buildHeader();
            buildSummary();
            refreshComputed();
        });
        actions->addWidget(kindChoiceBar_);
    }
    auto* saveBar = new QPushButton(QStringLiteral("Save"));
    saveBar->setProperty("variant", "outlined");
    // The doubled ampersand shows as a single one; a lone "&" in a button text would be taken as
    // the mark of a keyboard mnemonic.
    auto* printBar = new QPushButton(QStringLiteral("Save && Print PDF"));
    saveBar->setToolTip(QStringLiteral("Save (Ctrl+S)"));
    printBar->setToolTip(QStringLiteral("Save and open the PDF preview (Ctrl+P)"));
    actions->addWidget(saveBar);
    actions->addWidget(printBar);
    connect(saveBar, &QPushButton::clicked, this, [this] { save(false); });
    connect(printBar, &QPushButton::clicked, this, [this] { save(true); });
    // Every save button made on the page is collected in this list, here, for the bottom bar and
    // in buildSummary(), so that save() can disable them together. A new save button has to join
    // it too.
    saveButtons_ << saveBar << printBar;
    barRow->addWidget(wideActions_);
    page->addWidget(bar);

    // Body: the scrolling form and, when wide, the side panel.
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling, whatever is wider than the viewport cannot be reached. That is
    // why captions wrap, long choices are cut and field rows flow onto further lines.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from field to field; the form scrolls to each one, so the area itself is no stop.
    scroll_->setFocusPolicy(Qt::NoFocus);
    auto* formHost = new QWidget;
    form_ = new QVBoxLayout(formHost);
    form_->setContentsMargins(16, 16, 16, 16);
    form_->setSpacing(16);
    warning_ = new QLabel;
    warning_->setWordWrap(true);
    warning_->setStyleSheet(QStringLiteral("color: %1; padding: 10px; border: 1px solid %1; border-radius: 10px;")
                                .arg(warningAmber.name()));
    form_->addWidget(warning_);
    scroll_->setWidget(formHost);
    body->addWidget(scroll_, 1);
    sidePanel_ = new QWidget;
    sidePanel_->setFixedWidth(340);
    sidePanel_->setObjectName(QStringLiteral("editorSidePanel"));
    // The rule names the panel's object name so that the border applies to the panel alone and is
    // not inherited by every widget inside it. The bottom bar below does the same.
    sidePanel_->setStyleSheet(QStringLiteral("#editorSidePanel { border-left: 1px solid %1; }").arg(AppPalette::border(this).name()));
    sideColumn_ = new QVBoxLayout(sidePanel_);
    sideColumn_->setContentsMargins(16, 16, 16, 16);
    sideColumn_->setSpacing(12);
    body->addWidget(sidePanel_);
    page->addLayout(body, 1);

    // The bar below a narrow form.
    bottomBar_ = new QWidget;
    bottomBar_->setObjectName(QStringLiteral("editorBottomBar"));
    bottomBar_->setStyleSheet(QStringLiteral("#editorBottomBar { border-top: 1px solid %1; }").arg(AppPalette::border(this).name()));
    auto* bottomRow = new QHBoxLayout(bottomBar_);
    bottomRow->setContentsMargins(16, 10, 16, 10);
    auto* totals = new QVBoxLayout;
    bottomCount_ = new QLabel;
    bottomCount_->setProperty("tone", "muted");
    bottomTotal_ = new FittedLabel;
    bottomTotal_->setFont(AppTheme::tabular(AppTheme::font(18, 800)));
    bottomTotal_->setProperty("tone", "brand");
    totals->addWidget(bottomCount_);
    totals->addWidget(bottomTotal_);
    bottomRow->addLayout(totals, 1);
    auto* saveBottom = new QPushButton(QStringLiteral("Save"));
    saveBottom->setProperty("variant", "outlined");
    auto* pdfBottom = new QPushButton(QStringLiteral("Save && PDF"));
    saveBottom->setToolTip(QStringLiteral("Save (Ctrl+S)"));
    pdfBottom->setToolTip(QStringLiteral("Save and open the PDF preview (Ctrl+P)"));
    connect(saveBottom, &QPushButton::clicked, this, [this] { save(false); });
    connect(pdfBottom, &QPushButton::clicked, this, [this] { save(true); });
    saveButtons_ << saveBottom << pdfBottom;
    bottomRow->addWidget(saveBottom);
    bottomRow->addWidget(pdfBottom);
    page->addWidget(bottomBar_);

    // The message belongs to no layout: it floats over the page, and showMessage() sizes, places
    // and raises it each time.
    message_ = new QLabel(this);
    message_->setProperty("themeRole", "snackBar");
    message_->setStyleSheet(QStringLiteral("background: #0B1628; color: white; padding: 10px 16px; border-radius: 8px;"));
    message_->hide();

    // The page's own keys act wherever the focus is inside it.
    const auto bind = [this](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        // The keys work while the page or a child of it has the focus. A dialog opened from the
        // page is a window of its own, and save() and leave() also check dialogsOpen_ before
        // acting.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    bind(QKeySequence(Qt::Key_Escape), [this] { leave(); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { save(false); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { save(true); });

    // The order matters on this first run. The header, lines and transport cards are appended to
    // the form one after the other and so fix its order from top to bottom; later rebuilds replace
    // a card in its place. The summary comes last because refreshComputed() writes into the rows
    // it creates.
    buildHeader();
    buildLines();
    buildTransport();
    buildSummary();
    applyLayout();
    refreshComputed();
}

CreateDocumentScreen::~CreateDocumentScreen() {
    // Covers a page that goes away without passing through finish(), for instance when its window
    // is closed. The caller still gets its one answer, an empty one, and after a normal end
    // finished_ keeps it from being told twice.
    if (!finished_ && result_) result_(std::nullopt);
}

QString CreateDocumentScreen::transientMessage() const { return message_->isVisible() ? message_->text() : QString(); }

void CreateDocumentScreen::setWindowWidthForLayout(int width) {
    // A positive width stands in for the real window width in applyLayout(); zero or less goes
    // back to measuring the window.
    windowWidthOverride_ = width;
    applyLayout();
    refreshComputed();
}

void CreateDocumentScreen::followWindow(QWidget* window) {
    covered_ = window;
    // The page is a child of this window, so the window's own rectangle, which starts at 0,0, is
    // already in the right coordinates. The event filter set next keeps the two sizes equal later
    // on.
    setGeometry(window->rect());
    window->installEventFilter(this);
    // Whatever puts the focus behind the page while it covers the window (the window being
    // activated again, a screen below rebuilding), the keyboard comes back to the page: keys
    // acting on the hidden shell would look to the user like keys doing nothing.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // No focus widget at all means that, for example, the whole application lost the keyboard.
        // There is nothing to bring back then, and lastFocus_ stays as it was for the return.
        if (!now) return;
        // Remembers the last place inside the page that had the focus, which is where
        // takeFocusBack() returns to.
        if (now == this || isAncestorOf(now)) {
            lastFocus_ = now;
            return;
        }
        // Focus in another window, such as a dialog, has a different window() than the covered one
        // and is left alone. Only focus that landed in the covered window itself, behind the page,
        // is taken back.
        if (finished_ || !isVisible() || !covered_ || now->window() != covered_) return;
        // A page laid over this one keeps its own keyboard.
        for (QWidget* w = now; w; w = w->parentWidget())
            if (w != this && qobject_cast<CreateDocumentScreen*>(w)) return;
        // Moving the focus from inside the focus change signal would nest one change in another,
        // so it waits for the next turn of the loop.
        QTimer::singleShot(0, this, [this] { takeFocusBack(); });
    });
}

void CreateDocumentScreen::takeFocusBack() {
    QWidget* now = QApplication::focusWidget();
    // The checks of followWindow() are repeated because a turn of the event loop has passed: the
    // page may be finished or hidden by now, or the focus may already be somewhere it should stay.
    if (finished_ || !isVisible() || !now || now == this || isAncestorOf(now) || now->window() != covered_) return;
    for (QWidget* w = now; w; w = w->parentWidget())
        if (w != this && qobject_cast<CreateDocumentScreen*>(w)) return;
    // The remembered field is used only if it can still take the focus; a rebuild may have hidden
    // it in the meantime. Next comes a widget inside the page, and as a last resort the page
    // itself, so that its shortcuts keep working.
    if (lastFocus_ && lastFocus_->isVisible() && lastFocus_->isEnabled()) lastFocus_->setFocus(Qt::OtherFocusReason);
    else if (!FocusReturn::moveInside(this, true)) setFocus(Qt::OtherFocusReason);
}

std::vector<QWidget*> CreateDocumentScreen::tabStops() const {
    // The order a person fills the form in: party and numbers, lines, transport, summary, the save
    // buttons beside or below, and the title bar last. Within a part, the order the fields were made.
    const QWidget* parts[] = {headerCard_, linesCard_, transportCard_, summaryCard_, sidePanel_, bottomBar_};
    const auto rank = [&parts](const QWidget* w) {
        // The first part that holds the widget decides its rank. The summary card is listed before
        // the side panel, so its fields keep rank 3 even while the card sits inside that panel,
        // ahead of the panel's save buttons at 4. Widgets in none of the six parts, those of the
        // title bar, get 6 and come last.
        for (int i = 0; i < int(std::size(parts)); ++i)
            if (parts[i] && parts[i]->isAncestorOf(w)) return i;
        return int(std::size(parts));
    };
    std::vector<std::pair<int, QWidget*>> found;
    // The focus chain is a ring through the whole window, so the walk starts after the page and
    // ends when it comes round to it again. Widgets of the covered screen are met on the way and
    // dropped by the ancestor check. One with a focus proxy is skipped, as the proxy is the widget
    // that takes the focus.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || w->focusProxy()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        found.emplace_back(rank(w), w);
    }
    // The sort must be stable: widgets of equal rank keep their order in the chain, which is the
    // order inside a card. Ranking is needed because the fields of a rebuilt card join the chain
    // behind older ones.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<QWidget*> stops;
    stops.reserve(found.size());
    for (const auto& [r, w] : found) stops.push_back(w);
    return stops;
}

void CreateDocumentScreen::focusStop(QWidget* stop, Qt::FocusReason reason) {
    stop->setFocus(reason);
    // Only stops inside the form are scrolled to, with 16 pixels of air around them. The side
    // panel and the bars lie outside the scroll area.
    if (scroll_->widget() && scroll_->widget()->isAncestorOf(stop)) scroll_->ensureWidgetVisible(stop, 16, 16);
}

void CreateDocumentScreen::takeKeyboard() {
    const auto stops = tabStops();
    // With nothing to stop at, the page itself takes the focus, so that Escape and the save keys
    // still act.
    if (stops.empty()) return setFocus(Qt::OtherFocusReason);
    focusStop(stops.front(), Qt::OtherFocusReason);
}

bool CreateDocumentScreen::focusNextPrevChild(bool next) {
    // The page covers the shell: Tab stays on the page and never walks into what is behind it.
    if (isWindow()) return QWidget::focusNextPrevChild(next);
    const auto stops = tabStops();
    if (stops.empty()) return FocusReturn::moveInside(this, next) || QWidget::focusNextPrevChild(next);
    QWidget* now = QApplication::focusWidget();
    // A field's inner part (a spin box's line edit) counts as the field.
    while (now && now != this && std::find(stops.begin(), stops.end(), now) == stops.end()) now = now->parentWidget();
    const auto at = std::find(stops.begin(), stops.end(), now);
    const int count = int(stops.size());
    int index = 0;
    // Wraps round at both ends. With 5 stops, Tab on the last gives (4 + 1) % 5 = 0, and Shift+Tab
    // on the first gives (0 + 4) % 5 = 4; adding count - 1 instead of subtracting 1 keeps the
    // number from going negative.
    if (at == stops.end()) index = next ? 0 : count - 1;
    else index = (int(at - stops.begin()) + (next ? 1 : count - 1)) % count;
    focusStop(stops[std::size_t(index)], next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool CreateDocumentScreen::eventFilter(QObject* watched, QEvent* event) {
    // A press on the transport card's title opens or closes it, as its button does.
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QStringLiteral("transportHeading")) {
        // Goes through the button's click() so that title and button share one handler and
        // transportOpen_ cannot get out of step with what is shown.
        if (auto* toggle = transportCard_ ? transportCard_->findChild<QPushButton*>(QStringLiteral("transportToggle")) : nullptr)
            toggle->click();
        return true;
    }
    // A full page over its caller: it covers the window at every size, never only the first.
    if (watched == covered_ && event->type() == QEvent::Resize) setGeometry(covered_->rect());
    return QWidget::eventFilter(watched, event);
}

void CreateDocumentScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The arrangement is settled first, because refreshComputed() picks the long or compact title
    // and pill from layout_ and then schedules fitForm() for the new width.
    applyLayout();
    refreshComputed();
}

void CreateDocumentScreen::fitForm() {
    // Flowing rows are as tall as the width makes them; the scrolled form must not squeeze them.
    const int width = scroll_->viewport()->width() - form_->contentsMargins().left() - form_->contentsMargins().right();
    for (int i = 0; i < form_->count(); ++i) {
        QWidget* card = form_->itemAt(i)->widget();
        // The stretch at the form's end has no widget, and hidden entries, such as the credit
        // warning when none is due, take no room.
        if (!card || card->isHidden()) continue;
        // The larger of the two heights wins: the size hint alone ignores how many rows the fields
        // wrap into at this width. The minimum is set anew on every call, so a card that was
        // opened or widened gets a fitting value each time.
        int height = card->sizeHint().height();
        if (card->hasHeightForWidth()) height = std::max(height, card->heightForWidth(width));
        card->setMinimumHeight(height);
    }
}

void CreateDocumentScreen::applyLayout() {
    const int windowWidth = windowWidthOverride_ > 0 ? windowWidthOverride_ : window()->width();
    const EditorLayout next = EditorLayout::forWidths(windowWidth, width());
    // Only these two flags change which fields exist or how wide they are, so only they cost a
    // rebuild. Showing or hiding the side panel just moves the summary card below.
    const bool changedFields = next.fullWidthFields != layout_.fullWidthFields || next.compactTitle != layout_.compactTitle;
    // Must be stored before the rebuilds, since buildHeader() and buildLines() read layout_ for
    // their field widths. Neither of them calls back into this method. buildSummary() does, which
    // is why it must not be called from here.
    layout_ = next;
    wideActions_->setVisible(!layout_.compactTitle);
    sidePanel_->setVisible(layout_.sidePanel);
    bottomBar_->setVisible(!layout_.sidePanel);
    if (changedFields && headerCard_) buildHeader();
    if (changedFields && linesCard_) buildLines();
    if (summaryCard_) {
        // The card's present parent tells whether a move is due, so repeated calls with an
        // unchanged layout leave it alone. The same widget is moved, not rebuilt, and its inputs
        // keep their text. In the panel it goes to position 0, above the save buttons.
        if (layout_.sidePanel && summaryCard_->parentWidget() != sidePanel_) {
            form_->removeWidget(summaryCard_);
            sideColumn_->insertWidget(0, summaryCard_);
        } else if (!layout_.sidePanel && summaryCard_->parentWidget() == sidePanel_) {
            sideColumn_->removeWidget(summaryCard_);
            form_->addWidget(summaryCard_);
        }
    }
}

void CreateDocumentScreen::buildHeader() {
    auto* content = new QVBoxLayout;
    const bool expense = model_->docType() == DocType::expense;
    content->addWidget(new SectionHeader(expense ? QStringLiteral("Expense & Payee Details") : QStringLiteral("Party & Invoice Details"),
                                         QStringLiteral("Select party or enter billing details")));
    auto* flowHost = new QWidget;
    auto* flow = new FlowLayout(flowHost, 12, 12);
    const bool full = layout_.fullWidthFields;
    // A narrow body gives the party fields the card's whole inner width, whatever it is now.
    auto fieldWidth = [full](int width) { return full ? 0 : width; };

    // In the compact title wideActions_ is hidden and its type choice with it, so the header
    // offers one instead.
    if (!model_->isEdit() && layout_.compactTitle) {
        auto* kinds = new QComboBox;
        for (DocType kind : allDocTypes) {
            if (kind == DocType::posBill) continue;
            kinds->addItem(DocTypeMeta::of(kind).label, docTypeIndex(kind));
        }
        kinds->setCurrentIndex(kinds->findData(docTypeIndex(model_->docType())));
        connect(kinds, &QComboBox::activated, this, [this, kinds](int i) {
            model_->setDocType(allDocTypes[std::size_t(kinds->itemData(i).toInt())]);
            // This box lives in the header card that is about to be replaced. Its handler is
            // allowed to return first, and the rebuild follows on the next turn of the loop.
            QTimer::singleShot(0, this, [this] {
                buildHeader();
                buildSummary();
                refreshComputed();
            });
        });
        flow->addWidget(labelled(QStringLiteral("Document Type"), kinds, fieldWidth(280)));
    }
    auto* party = new QComboBox;
    party->setObjectName(QStringLiteral("selectParty"));
    // Row 0 is an empty entry with an empty id and stands for no chosen party. The selection below
    // falls back to it when the model has no party or its id is not in the list.
    party->addItem(QString(), QString());
    for (const auto& p : model_->backend().parties())
        party->addItem(p->name + QStringLiteral(" (") + p->group + QStringLiteral(")"), p->id);
    const int chosen = model_->partyId() ? party->findData(*model_->partyId()) : -1;
    party->setCurrentIndex(chosen > 0 ? chosen : 0);
    flow->addWidget(labelled(QStringLiteral("Select Party"), party, fieldWidth(280)));
    auto* name = new QLineEdit(model_->billingName);
    auto* phone = new QLineEdit(model_->partyPhone);
    name->setObjectName(QStringLiteral("billingName"));
    phone->setObjectName(QStringLiteral("billingPhone"));
    // textEdited reports typing only, not text set by code. Filling a field from the model
    // therefore never writes back to it, and the header can be rebuilt without side effects.
    connect(name, &QLineEdit::textEdited, this, [this](const QString& t) { model_->billingName = t; });
    connect(phone, &QLineEdit::textEdited, this, [this](const QString& t) { model_->partyPhone = t; });
    flow->addWidget(labelled(QStringLiteral("Billing Name"), name, fieldWidth(220)));
    flow->addWidget(labelled(QStringLiteral("Phone"), phone, fieldWidth(165)));
    auto* place = new QComboBox;
    for (const auto& [code, state] : AppFormatters::gstStateCodes()) place->addItem(code + QStringLiteral(" - ") + state, state);
    const int placeIndex = place->findData(model_->placeOfSupply());
    place->setCurrentIndex(placeIndex >= 0 ? placeIndex : place->findData(QStringLiteral("Andhra Pradesh")));
    // The lines card can be replaced directly because this box belongs to the header.
    // refreshComputed() then shows the tax pill and the split between CGST/SGST and IGST for the
    // new place.
    connect(place, &QComboBox::activated, this, [this, place](int i) {
        model_->setPlaceOfSupply(place->itemData(i).toString());
        buildLines();
        refreshComputed();
    });
    flow->addWidget(labelled(QStringLiteral("Place of Supply"), place, fieldWidth(200)));
    connect(party, &QComboBox::activated, this, [this, party](int i) {
        const QString id = party->itemData(i).toString();
        if (id.isEmpty()) return;
        model_->selectPartyById(id);
        QTimer::singleShot(0, this, [this] {
            buildHeader();
            // The new party field takes the focus before anything refreshes, so that no other field
            // (with its text selected) inherits it and the summary is rebuilt for the new party.
            if (auto* chosen = headerCard_->findChild<QComboBox*>(QStringLiteral("selectParty"))) chosen->setFocus(Qt::OtherFocusReason);
            buildLines();
            buildSummary();
            refreshComputed();
        });
    });
    auto* number = new QLineEdit(model_->docNumber());
    connect(number, &QLineEdit::textEdited, this, [this](const QString& t) { model_->setDocNumber(t); });
    flow->addWidget(labelled(QStringLiteral("Doc No."), number, 165));
    auto dateField = [this](const DateTime& value, std::function<void(const DateTime&)> apply) {
        auto* field = new DateField(QDate(value.year(), value.month(), value.day()));
        field->setDateRange(QDate(2020, 1, 1), QDate(2030, 1, 1));
        field->setMinimumHeight(40);
        // Only the day changes: the hour and minute of the value the field was built with are
        // carried over. A document stamped 10:45 is still at 10:45 after its date is moved.
        connect(field, &DateField::datePicked, this, [value, apply](const QDate& d) {
            apply(DateTime::local(d.year(), d.month(), d.day(), value.hour(), value.minute()));
        });
        return field;
    };
    flow->addWidget(labelled(QStringLiteral("Date"), dateField(model_->date(), [this](const DateTime& d) { model_->setDate(d); }), 155));
    flow->addWidget(labelled(QStringLiteral("Due Date"),
                             dateField(model_->dueDate(), [this](const DateTime& d) { model_->setDueDate(d); }), 155));
    if (expense) {
        auto* category = new QLineEdit(model_->expenseCategory);
        connect(category, &QLineEdit::textEdited, this, [this](const QString& t) { model_->expenseCategory = t; });
        flow->addWidget(labelled(QStringLiteral("Expense Category"), category, 220));
    }
    content->addWidget(flowHost);
    auto* next = card(content);
    // Every later build swaps the new card into the old one's place, so the form keeps its order.
    // The old card is hidden now and deleted by the event loop, as a signal from one of its fields
    // may still be running.
    if (headerCard_) {
        form_->replaceWidget(headerCard_, next);
        headerCard_->hide();
        headerCard_->deleteLater();
    } else {
        form_->addWidget(next);
    }
    headerCard_ = next;
}

void CreateDocumentScreen::buildLines() {
    auto* content = new QVBoxLayout;
    auto* buttons = new QWidget;
    // On a narrow page the two buttons stand one above the other, each with its whole text.
    auto* buttonRow = new QBoxLayout(layout_.fullWidthFields ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    auto* custom = new QPushButton(QStringLiteral("Custom Line"));
    custom->setProperty("variant", "outlined");
    auto* catalog = new QPushButton(QStringLiteral("+ Add Catalog Item"));
    buttonRow->addWidget(custom);
    buttonRow->addWidget(catalog);
    const auto& lines = model_->lines();
    content->addWidget(new SectionHeader(QStringLiteral("Line Items (%1)").arg(lines.size()),
                                         QStringLiteral("Select from your inventory catalog or add custom lines"), buttons));
    custom->setObjectName(QStringLiteral("addCustomLine"));
    catalog->setObjectName(QStringLiteral("addCatalogItem"));
    connect(catalog, &QPushButton::clicked, this, &CreateDocumentScreen::pickCatalog);
    connect(custom, &QPushButton::clicked, this, &CreateDocumentScreen::addCustomLine);

    // These three lists run parallel to the model's lines: entry i belongs to line i. They are
    // emptied before the new rows are made because they point into the old card, which is about to
    // be deleted.
    lineTotals_.clear();
    lineSubtitles_.clear();
    lineRates_.clear();
    if (lines.empty()) {
        auto* empty = new QWidget;
        auto* column = new QVBoxLayout(empty);
        auto* text = new QLabel(QStringLiteral("No items added yet"));
        text->setAlignment(Qt::AlignCenter);
        text->setProperty("tone", "muted");
        column->addWidget(text);
        auto* pick = new QPushButton(QStringLiteral("Pick from Catalog"));
        pick->setProperty("variant", "outlined");
        pick->setObjectName(QStringLiteral("pickFromCatalog"));
        connect(pick, &QPushButton::clicked, this, &CreateDocumentScreen::pickCatalog);
        column->addWidget(pick, 0, Qt::AlignHCenter);
        empty->setObjectName(QStringLiteral("emptyLines"));
        empty->setStyleSheet(QStringLiteral("#emptyLines { border: 1px dashed %1; border-radius: 12px; }").arg(AppPalette::border(this).name()));
        content->addWidget(empty);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DocLineItem& line = lines[i];
        auto* rowHost = new QWidget;
        auto* rowColumn = new QVBoxLayout(rowHost);
        rowColumn->setContentsMargins(0, 8, 0, 8);
        auto* top = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        auto* name = new QLabel(QStringLiteral("%1. ").arg(i + 1) + line.name);
        name->setFont(AppTheme::font(14, 700));
        auto* subtitle = new QLabel(model_->lineSubtitle(line));
        subtitle->setProperty("tone", "muted");
        // Name and caption wrap on a narrow page, so that the line's amount keeps its room.
        name->setWordWrap(true);
        subtitle->setWordWrap(true);
        lineSubtitles_.push_back(subtitle);
        texts->addWidget(name);
        texts->addWidget(subtitle);
        top->addLayout(texts, 1);
        auto* total = new FittedLabel(AppFormatters::currency(line.lineTotal));
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setFont(AppTheme::tabular(AppTheme::font(14, 800)));
        lineTotals_.push_back(total);
        top->addWidget(total);
        auto* remove = new QPushButton(QStringLiteral("✕"));
        remove->setProperty("variant", "text");
        remove->setToolTip(QStringLiteral("Remove"));
        connect(remove, &QPushButton::clicked, this, [this, i] {
            model_->removeLine(i);
            // The pressed button is part of the card being replaced, so the rebuild waits until
            // its handler has returned.
            QTimer::singleShot(0, this, [this] {
                buildLines();
                refreshComputed();
            });
        });
        top->addWidget(remove);
        rowColumn->addLayout(top);
        auto* inputsHost = new QWidget;
        auto* inputs = new FlowLayout(inputsHost, 10, 8);
        auto numberInput = [this, i](const QString& text, void (DocumentEditorModel::*setter)(std::size_t, const QString&),
                                     DocumentEditorModel::LineField field) {
            // One helper serves quantity, rate and discount; the setter and the field name are
            // passed in. The text goes to the model as typed, and only afterwards is the model
            // asked whether that field reads as a number, so the mark always judges the newest
            // text.
            auto* edit = new QLineEdit(text);
            connect(edit, &QLineEdit::textEdited, this, [this, i, setter, field, edit](const QString& t) {
                (model_.get()->*setter)(i, t);
                markNumberField(edit, model_->lineFieldInvalid(i, field));
                refreshComputed();
            });
            return edit;
        };
        using Field = DocumentEditorModel::LineField;
        inputs->addWidget(labelledNumber(QStringLiteral("Qty"), numberInput(qtyText(line.qty), &DocumentEditorModel::setLineQty, Field::qty), 95));
        // The item is looked up and used without a further test, so showsUnitChoice() may be true
        // only for a line whose item can be found.
        if (model_->showsUnitChoice(line)) {
            const auto item = model_->backend().itemById(line.itemId);
            auto* unit = new QComboBox;
            unit->addItem(item->baseUnit, item->baseUnit);
            // The factor is cut to a whole number for the caption, so 12.5 would read "(12)". The
            // entry's data holds the plain unit name, and that is what reaches the model, not the
            // caption.
            unit->addItem(item->secondaryUnit + QStringLiteral(" (") + QString::number(std::trunc(item->conversionFactor), 'f', 0) + QStringLiteral(")"),
                          item->secondaryUnit);
            unit->setCurrentIndex(line.unit == item->secondaryUnit ? 1 : 0);
            // Rebuilds the card instead of just refreshing it, so that every field of the line,
            // quantity included, is filled again from the model after the unit change.
            connect(unit, &QComboBox::activated, this, [this, i, unit](int index) {
                model_->setLineUnit(i, unit->itemData(index).toString());
                QTimer::singleShot(0, this, [this] {
                    buildLines();
                    refreshComputed();
                });
            });
            inputs->addWidget(labelled(QStringLiteral("Unit"), unit, 110));
        }
        auto* rateEdit = numberInput(QString::number(line.rate, 'f', 2), &DocumentEditorModel::setLineRate, Field::rate);
        rateEdit->setObjectName(QStringLiteral("lineRate%1").arg(i));
        lineRates_.push_back(rateEdit);
        inputs->addWidget(labelledNumber(QStringLiteral("Rate ₹"), rateEdit, 110));
        inputs->addWidget(labelledNumber(QStringLiteral("Disc %"),
                                         numberInput(NumberText::exact(line.discountPercent, 0), &DocumentEditorModel::setLineDiscount, Field::discount), 90));
        auto* gst = new QComboBox;
        for (double r : model_->gstChoicesFor(line)) gst->addItem(rateLabel(r), r);
        // A rate that is not among the choices gives index -1, which leaves the box blank.
        gst->setCurrentIndex(gst->findData(line.gstRate));
        gst->setObjectName(QStringLiteral("lineGst%1").arg(i));
        // Every rate shows without a scroll.
        gst->setMaxVisibleItems(std::max(gst->count(), 10));
        // The set of rows and fields stays the same, so a refresh is enough; it also rewrites the
        // line's caption.
        connect(gst, &QComboBox::activated, this, [this, i, gst](int index) {
            model_->setLineGstRate(i, gst->itemData(index).toDouble());
            refreshComputed();
        });
        inputs->addWidget(labelled(QStringLiteral("GST %"), gst, 95));
        rowColumn->addWidget(inputsHost);
        if (i + 1 < lines.size()) {
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            rowColumn->addWidget(divider);
        }
        content->addWidget(rowHost);
    }
    auto* next = card(content);
    if (linesCard_) {
        form_->replaceWidget(linesCard_, next);
        linesCard_->hide();
        linesCard_->deleteLater();
        // Shown at once, not on the next turn of the loop: a dialog closing now hands the focus
        // to the new card's button of the same name.
        if (isVisible()) next->show();
    } else {
        form_->addWidget(next);
    }
    linesCard_ = next;
}

void CreateDocumentScreen::pickCatalog() {
    const DocType type = model_->docType();
    // Tells the picker that the items are being bought, which holds for these three document
    // types. Every other type, expense included, counts as not a purchase.
    const bool purchase = type == DocType::purchaseBill || type == DocType::purchaseOrder || type == DocType::debitNote;
    // The picker runs its own event loop, during which the page might go away. The pick handler
    // checks this pointer before it touches the page.
    QPointer<CreateDocumentScreen> self(this);
    bool added = false;
    // Each pick shows on the page at once: the picker may stay open for the next one.
    ItemPickerDialog dialog(model_->backend().items(), purchase, [self, &added](const InventoryItem& item) {
        if (!self) return;
        self->model_->addCatalogItem(item);
        added = true;
        self->buildLines();
        self->refreshComputed();
    }, this);
    dialog.fitInside(window());
    // While this count is above zero, save() and leave() return at once, so the page cannot be
    // saved or closed underneath an open dialog.
    ++dialogsOpen_;
    dialog.exec();
    --dialogsOpen_;
    if (self && added) focusLinesButton(QStringLiteral("addCatalogItem"));
}

void CreateDocumentScreen::addCustomLine() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("customLineDialog"));
    dialog.setWindowTitle(QStringLiteral("Add Custom Line Item"));
    // Follows the window with 32 pixels to spare, held between 280 and 400. A window of 360 gives
    // 328, one of 300 gives 268 and is raised to 280, one of 1200 is cut to 400.
    dialog.setFixedWidth(std::min(400, std::max(280, window()->width() - 32)));
    auto* column = new QVBoxLayout(&dialog);
    auto* heading = new QLabel(QStringLiteral("Add Custom Line Item"));
    heading->setFont(AppTheme::font(16, 800));
    column->addWidget(heading);
    const auto defaults = CustomLineInput::defaultsFor(model_->docType());
    auto* description = new QLineEdit;
    description->setObjectName(QStringLiteral("customDescription"));
    auto* hsn = new QLineEdit(defaults.hsnSac);
    auto* qty = new QLineEdit(defaults.qty);
    auto* rate = new QLineEdit(defaults.rate);
    auto* gst = new QComboBox;
    for (double r : DocumentEditorModel::offeredGstRates()) gst->addItem(rateLabel(r), r);
    gst->setCurrentIndex(gst->findData(defaults.gstRate));
    column->addWidget(labelled(QStringLiteral("Item / Description"), description, 0));
    column->addWidget(labelled(QStringLiteral("HSN / SAC"), hsn, 0));
    column->addWidget(labelled(QStringLiteral("Qty"), qty, 0));
    column->addWidget(labelled(QStringLiteral("Rate (₹)"), rate, 0));
    column->addWidget(labelled(QStringLiteral("GST %"), gst, 0));
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setProperty("variant", "text");
    auto* add = new QPushButton(QStringLiteral("Add Line"));
    add->setObjectName(QStringLiteral("addLine"));
    // Enter in any field adds the typed line; only a press of "Cancel" (or Escape) drops it.
    cancel->setAutoDefault(false);
    add->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(add);
    column->addLayout(row);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // The dialog closes only if the model takes the input; a refused entry leaves it open with its
    // text in place. Capturing the local fields by reference works because exec() below keeps this
    // function running as long as the button exists.
    connect(add, &QPushButton::clicked, &dialog, [&] {
        CustomLineInput input{description->text(), hsn->text(), qty->text(), rate->text(), gst->currentData().toDouble()};
        if (model_->addCustomLine(input)) dialog.accept();
    });
    description->setFocus();
    ++dialogsOpen_;
    const int outcome = dialog.exec();
    --dialogsOpen_;
    if (outcome == QDialog::Accepted) {
        buildLines();
        refreshComputed();
        focusLinesButton(QStringLiteral("addCustomLine"));
    }
}

void CreateDocumentScreen::focusLinesButton(const QString& name) {
    // The new card shows on the next turn of the loop; the focus can only go to a shown widget.
    QTimer::singleShot(0, this, [this, name] {
        // The button is looked up by name when the timer fires, not before, because the lines card
        // may have been rebuilt in between and an earlier pointer would belong to the old one.
        if (auto* b = linesCard_ ? linesCard_->findChild<QPushButton*>(name) : nullptr) b->setFocus(Qt::OtherFocusReason);
    });
}

// Runs once, from the constructor, and has no path for replacing an existing card. Its fields are
// filled from the model here and afterwards only write to it, so a later change made by code would
// not show in them.
void CreateDocumentScreen::buildTransport() {
    auto* content = new QVBoxLayout;
    // The title wraps on a narrow page: a button's own text would hold the whole card as wide as
    // its one line. The button carries the sign and the keyboard; a press on the title works too.
    const QString heading = QStringLiteral("Transport, E-Way Bill, TCS/TDS & Recurring Billing");
    auto* toggle = new QPushButton;
    toggle->setProperty("variant", "text");
    toggle->setObjectName(QStringLiteral("transportToggle"));
    toggle->setAccessibleName(heading);
    toggle->setToolTip(heading);
    toggle->setIcon(AppIcons::icon(AppIcon::Truck, AppPalette::primaryAccent(this), 18));
    toggle->setIconSize(QSize(18, 18));
    auto* headingLabel = new QLabel(heading);
    headingLabel->setObjectName(QStringLiteral("transportHeading"));
    headingLabel->setWordWrap(true);
    headingLabel->setFont(AppTheme::font(14, 700));
    headingLabel->setProperty("tone", "brand");
    headingLabel->setCursor(Qt::PointingHandCursor);
    headingLabel->installEventFilter(this);
    // A chevron says whether a tap opens or closes the card.
    auto* openHint = new QLabel;
    openHint->setObjectName(QStringLiteral("transportHint"));
    const auto showHint = [this, openHint] {
        const QPixmap down = AppIcons::icon(AppIcon::DropDown, AppPalette::muted(this), 18).pixmap(18, 18);
        // The same arrow is turned by half a circle while the card is open, so no second icon is
        // needed. The lambda is copied into the toggle's handler, which calls it after each change
        // of transportOpen_.
        openHint->setPixmap(transportOpen_ ? down.transformed(QTransform().rotate(180)) : down);
        openHint->setProperty("open", transportOpen_);
    };
    showHint();
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(toggle);
    titleRow->addWidget(headingLabel, 1);
    titleRow->addWidget(new ProBadge(QStringLiteral("PRO")));
    titleRow->addWidget(openHint);
    content->addLayout(titleRow);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* fieldsHost = new QWidget;
    auto* fields = new FlowLayout(fieldsHost, 12, 12);
    // One helper makes all these fields, each bound to its model member by a member pointer. Plain
    // texts are only stored; number fields are also checked, and they refresh the totals because
    // TCS and TDS change the sums.
    auto text = [this, fields](const QString& label, QString DocumentEditorModel::*member, int width, bool number) {
        auto* edit = new QLineEdit(model_.get()->*member);
        connect(edit, &QLineEdit::textEdited, this, [this, member, number, edit](const QString& t) {
            model_.get()->*member = t;
            if (!number) return;
            markNumberField(edit, DocumentEditorModel::numberTextInvalid(t));
            refreshComputed();
        });
        fields->addWidget(number ? labelledNumber(label, edit, width) : labelled(label, edit, width));
    };
    text(QStringLiteral("Buyer PO Number"), &DocumentEditorModel::poNumber, 170, false);
    text(QStringLiteral("Vehicle No."), &DocumentEditorModel::vehicleNo, 170, false);
    text(QStringLiteral("Transporter / Courier"), &DocumentEditorModel::transporterName, 190, false);
    text(QStringLiteral("LR / Tracking No."), &DocumentEditorModel::lrNumber, 160, false);
    text(QStringLiteral("E-Way Bill No."), &DocumentEditorModel::eWayBillNo, 170, false);
    // Decided when the card is built, so a change of this firm setting shows only in an editor
    // opened later.
    if (model_->backend().activeFirm().enableTcsTds) {
        text(QStringLiteral("TCS %"), &DocumentEditorModel::tcsPercent, 110, true);
        text(QStringLiteral("TDS %"), &DocumentEditorModel::tdsPercent, 110, true);
    }
    column->addWidget(fieldsHost);
    // Each switch keeps its label beside it; the pairs wrap on a narrow page.
    auto* switchesHost = new QWidget;
    auto* switches = new FlowLayout(switchesHost, 16, 8);
    auto addSwitch = [this, switches](const QString& label, bool on, std::function<void(bool)> apply) {
        auto* pair = new QWidget;
        auto* row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        auto* sw = new AppSwitch;
        sw->setCheckable(true);
        // The state is set before the signal is connected. The other way round, a switch that
        // starts on would run its handler while the card is still being built.
        sw->setChecked(on);
        sw->setAccessibleName(label);
        connect(sw, &AppSwitch::toggled, this, apply);
        row->addWidget(sw);
        row->addWidget(new QLabel(label));
        switches->addWidget(pair);
    };
    auto* cycle = new QComboBox;
    for (const QString& interval : DocumentEditorModel::recurringIntervals()) cycle->addItem(interval.toUpper(), interval);
    // An interval that is not in the list selects the first entry, since findData() gives -1 for
    // it.
    cycle->setCurrentIndex(std::max(0, cycle->findData(model_->recurringInterval)));
    connect(cycle, &QComboBox::activated, this, [this, cycle](int i) { model_->recurringInterval = cycle->itemData(i).toString(); });
    auto* cycleBox = labelled(QStringLiteral("Cycle"), cycle, 140);
    // Made before its switch because the switch's handler shows and hides it, but added to the row
    // after it, so that it stands behind the switch.
    cycleBox->setVisible(model_->isRecurring);
    addSwitch(QStringLiteral("Reverse Charge (RCM)"), model_->reverseCharge, [this](bool on) {
        model_->reverseCharge = on;
        refreshComputed();
    });
    addSwitch(QStringLiteral("Auto-Recurring Schedule"), model_->isRecurring, [this, cycleBox](bool on) {
        model_->isRecurring = on;
        cycleBox->setVisible(on);
        // Showing the cycle box can wrap the row and make the card taller. The measuring waits
        // until the layout has taken the change in.
        QTimer::singleShot(0, this, &CreateDocumentScreen::fitForm);
    });
    switches->addWidget(cycleBox);
    column->addWidget(switchesHost);
    auto note = [this, column](const QString& label, QString DocumentEditorModel::*member) {
        auto* edit = new QPlainTextEdit(model_.get()->*member);
        edit->setObjectName(member == &DocumentEditorModel::terms ? QStringLiteral("termsBox") : QStringLiteral("notesBox"));
        // Two whole lines, whatever the font and the field's padding: measured once the style applies.
        edit->ensurePolished();
        // With a line spacing of 18 and a document margin of 4 the text needs 2 * 18 + 8 = 44. If
        // frame and padding take 2, the box becomes 44 + 2 + 24 = 70 pixels high. The frame width
        // is the lower bound for the padding, in case the two size hints differ by less.
        const int text = 2 * edit->fontMetrics().lineSpacing() + int(2 * edit->document()->documentMargin());
        const int chrome = edit->sizeHint().height() - edit->viewport()->sizeHint().height();
        edit->setFixedHeight(text + std::max(chrome, 2 * edit->frameWidth()) + 24);
        // This widget has no signal for typing alone; textChanged also fires for text set by code.
        // It is connected after the text is in place, so building the box writes nothing back.
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, member] { model_.get()->*member = edit->toPlainText(); });
        column->addWidget(labelled(label, edit, 0));
    };
    note(QStringLiteral("Remarks / Delivery Notes"), &DocumentEditorModel::notes);
    note(QStringLiteral("Terms & Conditions"), &DocumentEditorModel::terms);
    body->setVisible(transportOpen_);
    content->addWidget(body);
    connect(toggle, &QPushButton::clicked, this, [this, body, showHint] {
        transportOpen_ = !transportOpen_;
        body->setVisible(transportOpen_);
        showHint();
        QTimer::singleShot(0, this, &CreateDocumentScreen::fitForm);
    });
    transportCard_ = card(content);
    form_->addWidget(transportCard_);
}

void CreateDocumentScreen::buildSummary() {
    auto* content = new QVBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Summary & Settlement"));
    heading->setFont(AppTheme::font(16, 800));
    content->addWidget(heading);
    // Left empty here: refreshComputed() fills these rows, so every call of buildSummary() has to
    // be followed by one. The layout belongs to the card and goes with it, and the pointer must
    // name the new one before anything writes rows again.
    summaryRows_ = new QVBoxLayout;
    summaryRows_->setSpacing(2);
    content->addLayout(summaryRows_);
    auto* next = card(content);
    // Read before the swap, because the card may stand in the form or in the side panel and has to
    // be replaced in the layout that holds it now.
    const bool inPanel = summaryCard_ && summaryCard_->parentWidget() == sidePanel_;
    if (summaryCard_) {
        (inPanel ? static_cast<QLayout*>(sideColumn_) : form_)->replaceWidget(summaryCard_, next);
        summaryCard_->hide();
        summaryCard_->deleteLater();
    } else {
        form_->addWidget(next);
        // The stretch takes the spare height below the cards, so that a short form stays at the
        // top. It is added on the first build only.
        form_->addStretch();
    }
    summaryCard_ = next;
    // The panel's buttons are made once, while its column is still empty. This has to come before
    // applyLayout(): moving the summary card in first would make the column non-empty and the
    // buttons would never be created.
    if (!sideColumn_->count()) {
        auto* generate = new QPushButton(QStringLiteral("Save && Generate PDF"));
        auto* plain = new QPushButton(QStringLiteral("Save Without Print"));
        generate->setToolTip(QStringLiteral("Save and open the PDF preview (Ctrl+P)"));
        plain->setToolTip(QStringLiteral("Save (Ctrl+S)"));
        plain->setProperty("variant", "outlined");
        connect(generate, &QPushButton::clicked, this, [this] { save(true); });
        connect(plain, &QPushButton::clicked, this, [this] { save(false); });
        saveButtons_ << generate << plain;
        sideColumn_->addWidget(generate);
        sideColumn_->addWidget(plain);
        sideColumn_->addStretch();
    }
    // The first build puts the card into the form in any case; this moves it to the panel if the
    // page is wide.
    applyLayout();
}

void CreateDocumentScreen::refreshComputed() {
    // There are no rows to fill until the summary has been built once.
    if (!summaryRows_) return;
    // One assembled document feeds everything below, so title bar, lines, bottom bar and summary
    // show figures from the same calculation.
    const BusinessDocument doc = model_->buildComputedDoc();
    title_->setFullText(model_->title(layout_.compactTitle));
    clearLayout(pillHost_->layout());
    pillHost_->layout()->addWidget(new StatusPill(model_->taxPill(layout_.compactTitle), model_->isInterState() ? interPurple : intraBlue));
    const auto warning = model_->creditLimitWarning(doc);
    warning_->setVisible(warning.has_value());
    if (warning) warning_->setText(QStringLiteral("⚠  ") + *warning);
    // Both sizes are checked because the widgets can lag behind the model for a moment: after a
    // line is removed, the rebuild of the rows waits for the next turn of the loop.
    for (std::size_t i = 0; i < lineTotals_.size() && i < doc.items.size(); ++i)
        lineTotals_[i]->setText(AppFormatters::currency(doc.items[i].lineTotal));
    // Captions and rates follow their lines (a GST change, the wholesale rule); a rate being typed keeps its text.
    const auto& lines = model_->lines();
    for (std::size_t i = 0; i < lineSubtitles_.size() && i < lines.size(); ++i) lineSubtitles_[i]->setText(model_->lineSubtitle(lines[i]));
    for (std::size_t i = 0; i < lineRates_.size() && i < lines.size(); ++i) {
        QLineEdit* rate = lineRates_[i];
        // Leaves the field being typed in alone, and one whose text does not read as a number, so
        // that the user can correct it instead of seeing it overwritten.
        if (rate->hasFocus() || model_->lineFieldInvalid(i, DocumentEditorModel::LineField::rate)) continue;
        const QString shown = QString::number(lines[i].rate, 'f', 2);
        // Compares values, not texts: a typed "100" stays as it is while the rate is 100 and is
        // not turned into "100.00". If the line's rate becomes 90, the field changes to "90.00".
        if (NumberText::read(rate->text()) != lines[i].rate) rate->setText(shown);
    }
    bottomCount_->setText(QStringLiteral("Grand Total (%1 items)").arg(doc.items.size()));
    bottomTotal_->setText(AppFormatters::currency(doc.grandTotal));
    // Changed texts can wrap differently, so the card heights are measured again once the layout
    // has settled.
    QTimer::singleShot(0, this, &CreateDocumentScreen::fitForm);

    // The summary's rows follow the assembled document; its own inputs keep focus and text.
    QWidget* focused = focusWidget();
    // While a summary field is being typed in, only the figures are replaced: grand total, balance
    // and the box of totals. The rows for charges, loyalty points and payment stay as they are
    // until the next full rebuild.
    if (focused && summaryCard_->isAncestorOf(focused) && qobject_cast<QLineEdit*>(focused)) {
        // Rebuilding would take the field away from the typist: update the figures in place.
        if (auto* grand = summaryCard_->findChild<QLabel*>(QStringLiteral("grandTotal")))
            grand->setText(AppFormatters::currency(doc.grandTotal));
        if (auto* balance = summaryCard_->findChild<QLabel*>(QStringLiteral("balanceDue"))) {
            balance->setText(QStringLiteral("Balance Due: ") + AppFormatters::currency(doc.balanceDue()));
            balance->setStyleSheet(QStringLiteral("color: %1;").arg((doc.balanceDue() > 0 ? dueRed : paidGreen).name()));
        }
        if (auto* totalsBox = summaryCard_->findChild<QWidget*>(QStringLiteral("totalsBox"))) {
            // Only this inner box is emptied, and it holds no inputs. The rows must match those
            // built further down for the full rebuild; a row added in one place alone would come
            // or go depending on where the focus is.
            clearLayout(totalsBox->layout());
            auto* rows = totalsBox->layout();
            rows->addWidget(sumRow(QStringLiteral("Taxable Subtotal"), doc.totalTaxable));
            if (doc.totalDiscount > 0) rows->addWidget(sumRow(QStringLiteral("Discount"), -doc.totalDiscount));
            if (doc.totalCgst > 0) rows->addWidget(sumRow(QStringLiteral("CGST"), doc.totalCgst));
            if (doc.totalSgst > 0) rows->addWidget(sumRow(QStringLiteral("SGST"), doc.totalSgst));
            if (doc.totalIgst > 0) rows->addWidget(sumRow(QStringLiteral("IGST"), doc.totalIgst));
            if (doc.tcsAmount > 0) rows->addWidget(sumRow(QStringLiteral("TCS"), doc.tcsAmount));
            if (doc.tdsAmount > 0) rows->addWidget(sumRow(QStringLiteral("TDS"), -doc.tdsAmount));
            // Rounding can go either way, so its size is tested and not its sign: -0.40 gets a
            // row, 0.0004 does not.
            if (std::abs(doc.roundOff) > 0.001) rows->addWidget(sumRow(QStringLiteral("Round Off"), doc.roundOff));
        }
        return;
    }
    // Throws away the inputs as well. Their texts survive because the handlers store them in the
    // model exactly as typed, and the new fields are filled from there.
    clearLayout(summaryRows_);
    auto* totalsBox = new QWidget;
    totalsBox->setObjectName(QStringLiteral("totalsBox"));
    auto* totals = new QVBoxLayout(totalsBox);
    totals->setContentsMargins(0, 0, 0, 0);
    totals->setSpacing(2);
    summaryRows_->addWidget(totalsBox);
    totals->addWidget(sumRow(QStringLiteral("Taxable Subtotal"), doc.totalTaxable));
    if (doc.totalDiscount > 0) totals->addWidget(sumRow(QStringLiteral("Discount"), -doc.totalDiscount));
    if (doc.totalCgst > 0) totals->addWidget(sumRow(QStringLiteral("CGST"), doc.totalCgst));
    if (doc.totalSgst > 0) totals->addWidget(sumRow(QStringLiteral("SGST"), doc.totalSgst));
    if (doc.totalIgst > 0) totals->addWidget(sumRow(QStringLiteral("IGST"), doc.totalIgst));
    if (doc.tcsAmount > 0) totals->addWidget(sumRow(QStringLiteral("TCS"), doc.tcsAmount));
    if (doc.tdsAmount > 0) totals->addWidget(sumRow(QStringLiteral("TDS"), -doc.tdsAmount));
    if (std::abs(doc.roundOff) > 0.001) totals->addWidget(sumRow(QStringLiteral("Round Off"), doc.roundOff));

    auto* discountRow = new QHBoxLayout;
    auto* extra = new QLineEdit(model_->extraDiscount);
    extra->setObjectName(QStringLiteral("extraDiscount"));
    connect(extra, &QLineEdit::textEdited, this, [this, extra](const QString& t) {
        model_->extraDiscount = t;
        markNumberField(extra, DocumentEditorModel::numberTextInvalid(t));
        refreshComputed();
    });
    discountRow->addWidget(labelledNumber(QStringLiteral("Extra Disc ₹"), extra, 0), 1);
    // A rebuilt field starts unmarked, so text that does not read has to be marked again. This
    // comes after labelledNumber(), since the hint is found through the box made there.
    markNumberField(extra, DocumentEditorModel::numberTextInvalid(model_->extraDiscount));
    auto* courier = new QPushButton(QStringLiteral("Courier ₹50"));
    courier->setObjectName(QStringLiteral("addCourier"));
    courier->setProperty("variant", "outlined");
    connect(courier, &QPushButton::clicked, this, [this] {
        model_->addCourierCharge();
        refreshAfterSummaryAction(QStringLiteral("addCourier"));
    });
    discountRow->addWidget(courier, 0, Qt::AlignBottom);
    summaryRows_->addLayout(discountRow);
    for (std::size_t i = 0; i < model_->charges().size(); ++i) {
        const auto& charge = model_->charges()[i];
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(charge.label + QStringLiteral(": ") + AppFormatters::currency(charge.amount));
        label->setProperty("tone", "muted");
        row->addWidget(label, 1);
        auto* remove = new QPushButton(QStringLiteral("✕"));
        // The name carries the index, which is valid only until the list of charges changes; the
        // rebuild after a removal hands out new ones.
        remove->setObjectName(QStringLiteral("removeCharge%1").arg(i));
        remove->setToolTip(QStringLiteral("Remove"));
        remove->setProperty("variant", "text");
        connect(remove, &QPushButton::clicked, this, [this, i] {
            model_->removeCharge(i);
            // The removed row's own button no longer exists afterwards, so the focus goes to the
            // courier button, which is there after every rebuild.
            refreshAfterSummaryAction(QStringLiteral("addCourier"));
        });
        row->addWidget(remove);
        summaryRows_->addLayout(row);
    }
    if (model_->showsLoyaltyRow()) {
        auto* row = new QHBoxLayout;
        // The party is used without a test, so showsLoyaltyRow() may be true only when one is
        // chosen.
        row->addWidget(new QLabel(QStringLiteral("Loyalty: %1 pts").arg(model_->chosenParty()->loyaltyPoints)), 1);
        // Fewer than one redeemed point counts as none, and the button offers to redeem; otherwise
        // it takes the redemption back.
        auto* redeem = new QPushButton(model_->redeemPoints() < 1 ? QStringLiteral("Redeem") : QStringLiteral("Remove"));
        redeem->setObjectName(QStringLiteral("redeemPoints"));
        redeem->setProperty("variant", "outlined");
        connect(redeem, &QPushButton::clicked, this, [this] {
            model_->toggleRedeem();
            refreshAfterSummaryAction(QStringLiteral("redeemPoints"));
        });
        row->addWidget(redeem);
        summaryRows_->addLayout(row);
    }
    auto* grandBox = new QWidget;
    grandBox->setObjectName(QStringLiteral("grandBox"));
    grandBox->setStyleSheet(QStringLiteral("#grandBox { background: %1; border-radius: 12px; }").arg(AppPalette::surfaceAlt(this).name()));
    auto* grandRow = new QHBoxLayout(grandBox);
    auto* grandLabel = new QLabel(QStringLiteral("GRAND TOTAL"));
    grandLabel->setFont(AppTheme::font(13, 800));
    grandRow->addWidget(grandLabel, 1);
    auto* grand = new FittedLabel(AppFormatters::currency(doc.grandTotal));
    grand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The in-place update above finds this label by its name, and "balanceDue" and "totalsBox"
    // likewise. Renaming one here alone would leave its figure standing still while the user
    // types.
    grand->setObjectName(QStringLiteral("grandTotal"));
    grand->setFont(AppTheme::tabular(AppTheme::font(22, 800)));
    grand->setStyleSheet(QStringLiteral("color: %1;").arg(AppPalette::brandRed(this).name()));
    grandRow->addWidget(grand);
    summaryRows_->addWidget(grandBox);

    if (model_->showsPayment()) {
        auto* paidRow = new QHBoxLayout;
        auto* paid = new QLineEdit(model_->paidAmount);
        paid->setObjectName(QStringLiteral("paidAmount"));
        connect(paid, &QLineEdit::textEdited, this, [this, paid](const QString& t) {
            model_->paidAmount = t;
            markNumberField(paid, DocumentEditorModel::numberTextInvalid(t));
            refreshComputed();
        });
        paidRow->addWidget(labelledNumber(model_->paidLabel(), paid, 0), 1);
        markNumberField(paid, DocumentEditorModel::numberTextInvalid(model_->paidAmount));
        auto* full = new QPushButton(QStringLiteral("Full"));
        full->setObjectName(QStringLiteral("fullPayment"));
        full->setProperty("variant", "outlined");
        connect(full, &QPushButton::clicked, this, [this] {
            // The model writes the amount into its paid text, and the rebuild shows it. That needs
            // a full rebuild, as the in-place update does not touch the inputs.
            model_->fillFullPayment();
            refreshAfterSummaryAction(QStringLiteral("fullPayment"));
        });
        paidRow->addWidget(full, 0, Qt::AlignBottom);
        summaryRows_->addLayout(paidRow);
        auto* mode = new QComboBox;
        mode->addItems(DocumentEditorModel::paymentModes());
        mode->setCurrentIndex(std::max(0, mode->findText(model_->paymentMode)));
        mode->setObjectName(QStringLiteral("paymentMode"));
        // The mode decides whether the bank account row below is shown, so the summary is rebuilt
        // and the focus returned to the new mode box.
        connect(mode, &QComboBox::activated, this, [this, mode](int) {
            model_->paymentMode = mode->currentText();
            refreshAfterSummaryAction(QStringLiteral("paymentMode"));
        });
        summaryRows_->addWidget(labelled(QStringLiteral("Payment Mode"), mode, 0));
        if (model_->showsBankChoice()) {
            auto* bank = new QComboBox;
            for (const auto& account : model_->backend().bankAccounts()) bank->addItem(account->accountName, account->id);
            const int at = bank->findData(model_->bankAccountId);
            bank->setCurrentIndex(at >= 0 ? at : 0);
            connect(bank, &QComboBox::activated, this, [this, bank](int i) { model_->bankAccountId = bank->itemData(i).toString(); });
            summaryRows_->addWidget(labelled(QStringLiteral("Bank Account"), bank, 0));
        }
        auto* balance = new FittedLabel(QStringLiteral("Balance Due: ") + AppFormatters::currency(doc.balanceDue()));
        balance->setObjectName(QStringLiteral("balanceDue"));
        balance->setFont(AppTheme::tabular(AppTheme::font(14, 800)));
        // A balance above zero is red; zero or less, as after a full or larger payment, is green.
        // The in-place update applies the same rule.
        balance->setStyleSheet(QStringLiteral("color: %1;").arg((doc.balanceDue() > 0 ? dueRed : paidGreen).name()));
        summaryRows_->addWidget(balance);
    }
}

void CreateDocumentScreen::refreshAfterSummaryAction(const QString& focusName) {
    // After the pressed button's own handler has returned: the rebuild deletes that button.
    QTimer::singleShot(0, this, [this, focusName] {
        refreshComputed();
        // The new widgets show on the next turn of the loop; the focus can only go to a shown one.
        QTimer::singleShot(0, this, [this, focusName] {
            // Old widgets of the same name may still wait for deletion, but clearLayout() has
            // hidden them, so the first visible match is the new one. If the row did not come
            // back, the card itself takes the focus and the keyboard stays on the page.
            for (QWidget* again : summaryCard_->findChildren<QWidget*>(focusName))
                if (again->isVisible()) return again->setFocus(Qt::OtherFocusReason);
            summaryCard_->setFocus(Qt::OtherFocusReason);
        });
    });
}

void CreateDocumentScreen::showMessage(const QString& text) {
    message_->setText(text);
    message_->adjustSize();
    // Centred, with its lower edge 24 pixels above the page's. On a page 1000 wide, a message of
    // 300 starts at (1000 - 300) / 2 = 350. adjustSize() must come first, as the position is
    // worked out from the new size.
    message_->move((width() - message_->width()) / 2, height() - message_->height() - 24);
    message_->show();
    message_->raise();
    QTimer::singleShot(4000, message_, &QWidget::hide);
}

// Asks the model to save and acts on its answer: ignored does nothing, refused shows the reason
// and leaves the page open, and otherwise the stored document goes to finish(), by way of the
// preview if printing was asked for.
void CreateDocumentScreen::save(bool print) {
    if (dialogsOpen_ > 0) return;
    const SaveOutcome outcome = model_->save();
    if (outcome.kind == SaveOutcome::Kind::ignored) return;
    if (outcome.kind == SaveOutcome::Kind::refused) {
        if (outcome.offerBankAccount && addBankAccount_) {
            // The notice's button may be pressed after the page has gone, so its handler holds a
            // guarded pointer and not the page itself.
            QPointer<CreateDocumentScreen> self(this);
            MessageBar::showNotice(this, outcome.message, AppPalette::danger(this), QStringLiteral("Add Bank Account"),
                                   [self] {
                                       if (self && self->addBankAccount_) self->addBankAccount_(self);
                                   });
            return;
        }
        showMessage(outcome.message);
        return;
    }
    // The document is stored from here on, and the buttons stay disabled while a preview is open,
    // so they cannot start a second save.
    for (auto* button : saveButtons_) button->setEnabled(false);
    // Any outcome other than ignored or refused must carry the stored document. The copy is what
    // the preview's handler keeps, as the outcome itself ends with this function.
    const BusinessDocument stored = *outcome.stored;
    if (print && preview_) {
        QPointer<CreateDocumentScreen> self(this);
        // The page stays open beneath the preview and ends only when the preview calls back.
        // Without a preview function, a save with printing ends like a plain one.
        preview_(this, stored, [self, stored] {
            if (self) self->finish(stored);
        });
        return;
    }
    finish(stored);
}

void CreateDocumentScreen::finish(const std::optional<BusinessDocument>& stored) {
    // Makes a second call harmless, for instance when a preview reports back more than once. The
    // flag is set before the callback runs, so leave() and the destructor already see the page as
    // finished if the callback leads to them.
    if (finished_) return;
    finished_ = true;
    model_->finishSave();
    // The result goes out before close(), while the page still exists. A stored document means it
    // was saved, an empty value that the user left without saving.
    if (result_) result_(stored);
    close();
}

// Reads the header and the lines again from the model and its backend. The summary's rows follow
// through refreshComputed(), while the transport card keeps its widgets and their text.
void CreateDocumentScreen::rebuild() {
    buildHeader();
    buildLines();
    refreshComputed();
}

void CreateDocumentScreen::leave() {
    // No leaving while a save is running, after the page has finished or under an open dialog. An
    // unchanged document then closes without a question.
    if (model_->isSaving() || finished_ || dialogsOpen_ > 0) return;
    if (!model_->isChanged()) return finish(std::nullopt);
    askDiscard();
}

void CreateDocumentScreen::askDiscard() {
    // One question at a time: pressing Escape or the back button again while it is open does not
    // stack a second one.
    if (discardQuestion_) return;
    auto* dialog = new ModalOverlay(this, ModalOverlay::Placement::Centre);
    dialog->setObjectName(QStringLiteral("discardDialog"));
    dialog->setPadding(24);
    dialog->setPanelWidth(420);
    auto* title = new QLabel(QStringLiteral("Discard this document?"), dialog->panel());
    title->setObjectName(QStringLiteral("discardTitle"));
    title->setFont(AppTheme::font(18, 800));
    title->setWordWrap(true);
    auto* text = new QLabel(QStringLiteral("What you have entered will be lost."), dialog->panel());
    text->setWordWrap(true);
    text->setProperty("tone", "muted");
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* keep = new QPushButton(QStringLiteral("Keep Editing"), dialog->panel());
    keep->setObjectName(QStringLiteral("keepEditing"));
    keep->setProperty("variant", "outlined");
    auto* discard = new QPushButton(QStringLiteral("Discard"), dialog->panel());
    discard->setObjectName(QStringLiteral("discardDocument"));
    discard->setProperty("variant", "filled");
    // Without this the button would become the default as soon as it got the focus, and Enter
    // would discard the document.
    discard->setAutoDefault(false);
    actions->addWidget(keep);
    actions->addWidget(discard);
    dialog->content()->setSpacing(12);
    dialog->content()->addWidget(title);
    dialog->content()->addWidget(text);
    dialog->content()->addLayout(actions);
    // Enter and Escape both keep the work: only the button throws it away.
    keep->setDefault(true);
    connect(keep, &QPushButton::clicked, dialog, &QDialog::reject);
    QPointer<CreateDocumentScreen> self(this);
    connect(discard, &QPushButton::clicked, dialog, [dialog, self] {
        // The question closes before the page does, because it is a child of the page and would
        // otherwise go down with it.
        dialog->accept();
        if (self) self->finish(std::nullopt);
    });
    discardQuestion_ = dialog;
    // present() comes before setFocus(), as only a shown button can take the focus. The answer
    // arrives later through the two buttons' handlers.
    dialog->present();
    keep->setFocus();
}
