/*
 * Shows documents as cards and payments as tiles in list views, and carries out what is chosen on
 * a card. A delegate looks up the record of a row, derives its facts, and computes the rectangles
 * that painting, clicks, tooltips and hovering share; the buttons are painted, not widgets. A
 * press goes from the delegate through DocumentCardList::request() to the actionRequested signal,
 * which carries the document. DocumentActions::trigger() takes such a document and reads it again
 * from the store before acting. Heights follow from width and fonts alone, since the lists treat
 * their rows as equally high.
 */
#include "screens/transactions/document_card.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>

#include "screens/entry_points.h"
#include "state/app_store.h"
#include "state/permissions.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_icon.h"
#include "widgets/message_bar.h"
#include "widgets/modal_overlay.h"
#include "widgets/status_pill.h"
#include "widgets/focus_ring.h"
#include "fonts/app_fonts.h"

namespace {

using Action = DocumentCardAction;
using Tone = AppPalette::CardTone;

// cardHeight() and geometry() both add up these sizes, so a new gap or line must go into both, or
// the content no longer fits the row.
constexpr int padH = 16, padV = 14;
constexpr int lineGap = 8;
constexpr int buttonH = 34, buttonPad = 12, buttonGap = 8, iconSize = 16, iconGap = 6;
constexpr int pillGap = 6;
constexpr int minDetailWidth = 260;  // beside the actions on a wide card
constexpr qreal cardRadius = 14;

// What every card measures with: the fonts, and the sizes that depend on them alone. Built once
// (again when the fonts registered change), since a list paints every visible card whenever a row
// moves, and building fonts and metrics per card was most of a card's painting.
struct CardMetrics {
    // The fontsKey() these values were built from; metrics() rebuilds them when it differs.
    QString key;
    QFont number, total, due, detail, button, pill;
    // widestRow is the width of the fullest set of buttons on one line, and decides between the
    // wide and the narrow card.
    int firstLineH = 0, detailH = 0, pillH = 0, widestRow = 0;
    QHash<QString, int> buttonText;  // a button label's width
    QHash<QString, QSize> pills;     // a pill's size by its label and icon
};

// Family names alone would not show that a face was loaded later under the same name, so the
// loaded faces are added as a number: 1 for regular, 2 for bold, 3 for both.
QString fontsKey() {
    return AppFonts::sansFamily() + QLatin1Char('|') + AppFonts::teluguFamily() + QLatin1Char('|') +
           QString::number(int(AppFonts::isLoaded(AppFonts::Face::SansRegular)) + 2 * int(AppFonts::isLoaded(AppFonts::Face::SansBold)));
}

// Declared ahead because metrics() measures the widest row, while these functions in turn read
// metrics().
int rowWidth(const std::vector<std::pair<Action, QString>>& buttons);
std::vector<std::pair<Action, QString>> widestActions();

const CardMetrics& metrics() {
    static CardMetrics m;
    QString key = fontsKey();
    if (m.key != key || key.isEmpty()) {
        // Starting from an empty object also drops the cached button and pill widths, which were
        // measured in the old fonts.
        m = CardMetrics();
        m.number = AppTheme::font(15, 800);
        m.total = AppTheme::tabular(AppTheme::font(15, 800));
        m.due = AppTheme::tabular(AppTheme::font(13, 700));
        m.detail = AppTheme::font(13);
        m.button = AppTheme::font(13, 600);
        m.pill = StatusPill::pillFont();
        m.firstLineH = std::max(QFontMetrics(m.number).height(), QFontMetrics(m.total).height());
        m.detailH = QFontMetrics(m.detail).height();
        // A sample pill without an icon supplies the height used for the whole line of pills.
        m.pillH = StatusPill::sizeFor({QStringLiteral("Paid"), Qt::black, AppIcon::None}, m.pill).height();
        // The key must be stored before the widest row is measured. rowWidth() comes back into
        // metrics() through buttonWidth(), and with the key in place that inner call returns the
        // fonts set above; otherwise it would start another rebuild, without end.
        m.key = std::move(key);
        m.widestRow = rowWidth(widestActions());
    }
    return m;
}

const QFont& numberFont() { return metrics().number; }
const QFont& totalFont() { return metrics().total; }
const QFont& dueFont() { return metrics().due; }
const QFont& detailFont() { return metrics().detail; }
const QFont& buttonFont() { return metrics().button; }

// Adds two pixels to the advance. The result serves as the width of a text box, and drawElided()
// shortens anything wider than its box.
int textWidth(const QFont& font, const QString& text) { return QFontMetrics(font).horizontalAdvance(text) + 2; }

// A label measured at 80 makes a button of 80 + 2 * 12 = 104. The PDF button adds 16 for its icon
// and 6 for the gap, which gives 126. paintButton() takes off the same amounts, so the two must
// change together.
int buttonWidth(Action action, const QString& label) {
    if (action == Action::Delete) return buttonH;  // the icon alone, with its tooltip
    // metrics() returns a const reference, but the object behind it is not const, so the cache may
    // be filled through the cast. A label is measured the first time it is met.
    auto& widths = const_cast<CardMetrics&>(metrics()).buttonText;
    auto it = widths.constFind(label);
    if (it == widths.cend()) it = widths.insert(label, textWidth(buttonFont(), label));
    int w = *it + 2 * buttonPad;
    if (action == Action::ViewPdf) w += iconSize + iconGap;
    return w;
}

// The colour of a look does not affect its size and is left out of the key, so the same label in
// another tone or theme finds the same entry.
QSize pillSize(const StatusPillLook& look) {
    auto& sizes = const_cast<CardMetrics&>(metrics()).pills;
    const QString key = look.label + QLatin1Char('|') + QString::number(int(look.icon));
    auto it = sizes.constFind(key);
    if (it == sizes.cend()) it = sizes.insert(key, StatusPill::sizeFor(look, metrics().pill));
    return *it;
}

// A gap goes before each button but the first: widths of 100 and 60 give 100 + 8 + 60 = 168. No
// buttons give 0.
int rowWidth(const std::vector<std::pair<Action, QString>>& buttons) {
    int w = 0;
    for (const auto& [action, label] : buttons) w += (w ? buttonGap : 0) + buttonWidth(action, label);
    return w;
}

// How many rows the buttons take when they flow in `width`.
int rowsFor(const std::vector<std::pair<Action, QString>>& buttons, int width) {
    // The count starts at one, so a card without buttons still keeps a row.
    int rows = 1, x = 0;
    for (const auto& [action, label] : buttons) {
        const int w = buttonWidth(action, label);
        // Testing x > 0 lets a button wider than the whole line take a row by itself. With a width
        // of 200 and buttons of 126, 100 and 34, the second would reach 234 and wraps; the third
        // ends at 142 on that row, so the result is 2.
        if (x > 0 && x + buttonGap + w > width) {
            ++rows;
            x = w;
        } else {
            x += (x ? buttonGap : 0) + w;
        }
    }
    return rows;
}

// The most a card can offer: a convertible document never also has a balance to settle.
std::vector<std::pair<Action, QString>> widestActions() {
    // These labels are measured to reserve room for all cards. If actionLabel() gives a longer
    // text, it has to be changed here too, or a card may need more rows than its height allows.
    return {{Action::ViewPdf, QStringLiteral("View / Print PDF")},
            {Action::Convert, QStringLiteral("Convert to Purchase")},
            {Action::Edit, QStringLiteral("Edit")},
            {Action::Delete, QString()}};
}

int pillHeight() { return metrics().pillH; }
int lineHeight(const QFont& font) { return QFontMetrics(font).height(); }
int firstLineHeight() { return metrics().firstLineH; }

// The order here is the order on the card, and it also ranks the pills: on a narrow card the last
// ones are the first to be left off. Type and status are present on every document, while the
// other two need their number filled in.
std::vector<StatusPillLook> pillsOf(const BusinessDocument& doc, const QWidget* w) {
    std::vector<StatusPillLook> pills;
    pills.push_back({DocTypeMeta::of(doc.docType).shortLabel, AppPalette::cardTone(Tone::DocKind, w), AppIcon::None});
    pills.push_back(StatusPill::lookForDocStatus(doc.status, doc.isOverdue()));
    if (!doc.irn.isEmpty()) pills.push_back({QStringLiteral("IRN"), AppPalette::cardTone(Tone::Irn, w), AppIcon::None});
    if (!doc.eWayBillNo.isEmpty())
        pills.push_back({QStringLiteral("E-Way"), AppPalette::cardTone(Tone::EWay, w), AppIcon::None});
    return pills;
}

int pillsWidth(const std::vector<StatusPillLook>& pills) {
    int w = 0;
    for (const auto& p : pills) w += (w ? pillGap : 0) + pillSize(p).width();
    return w;
}

// Judged by the fullest row of buttons and not by the card's own, so all cards of one width take
// the same form and height. With a widest row of 420 the limit is 420 + 16 + 260 = 696: an inner
// width of 696 is wide, 695 is not.
bool isWide(int innerWidth) { return innerWidth >= metrics().widestRow + 16 + minDetailWidth; }

// Measures with the font set on the painter, so the caller must set the font before calling.
void drawElided(QPainter& p, const QRect& r, const QString& text, Qt::Alignment align) {
    p.drawText(r, int(align | Qt::AlignVCenter), p.fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
}

// An outlined button as the theme draws one, raised under the mouse.
void paintButton(QPainter& p, const QRect& r, Action action, const QString& label, bool hovered, const QWidget* w) {
    p.setPen(QPen(hovered ? AppPalette::primaryAccent(w) : AppPalette::border(w), 1));
    p.setBrush(hovered ? AppPalette::surfaceAlt(w) : AppPalette::surface(w));
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // Drawn as a cross without words; the label appears as the tooltip from helpEvent().
    if (action == Action::Delete) {
        const QRectF icon(r.center().x() - iconSize / 2.0 + 0.5, r.center().y() - iconSize / 2.0 + 0.5, iconSize, iconSize);
        AppIcons::paint(p, AppIcon::Close, icon, hovered ? AppPalette::danger(w) : AppPalette::muted(w));
        return;
    }
    QRect text = r.adjusted(buttonPad, 0, -buttonPad, 0);
    if (action == Action::ViewPdf) {
        AppIcons::paint(p, AppIcon::Print, QRectF(text.left(), r.center().y() - iconSize / 2.0 + 0.5, iconSize, iconSize),
                        AppPalette::primaryAccent(w));
        // The label is centred in what remains beside the icon, not in the whole button.
        text.setLeft(text.left() + iconSize + iconGap);
    }
    p.setFont(buttonFont());
    p.setPen(AppPalette::text(w));
    p.drawText(text, Qt::AlignCenter, label);
}

// A small centred question over the window; `confirmed` runs only on its confirming button.
void confirmDelete(QWidget* context, const QString& number, std::function<void()> confirmed) {
    auto* dialog = new ModalOverlay(context, ModalOverlay::Placement::Centre);
    dialog->setObjectName(QStringLiteral("confirmDeleteDialog"));
    dialog->setPadding(24);
    dialog->setPanelWidth(420);
    auto* title = new QLabel(QStringLiteral("Delete Document?"), dialog->panel());
    title->setFont(AppTheme::font(18, 800));
    auto* text = new QLabel(dialog->panel());
    // The document number is data, so it is shown as typed and not read as rich text.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setProperty("tone", "muted");
    text->setText(QStringLiteral("%1 will be deleted and its stock effect reversed. This cannot be undone.").arg(number));
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog->panel());
    cancel->setObjectName(QStringLiteral("cancelDelete"));
    cancel->setProperty("variant", "text");
    cancel->setAutoDefault(false);
    auto* yes = new QPushButton(QStringLiteral("Delete"), dialog->panel());
    yes->setObjectName(QStringLiteral("confirmDelete"));
    yes->setProperty("variant", "filled");
    actions->addWidget(cancel);
    actions->addWidget(yes);
    dialog->content()->setSpacing(12);
    dialog->content()->addWidget(title);
    dialog->content()->addWidget(text);
    dialog->content()->addLayout(actions);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Shared through a pointer, because the handler cannot change a value it captured by copy, and
    // copies of the handler must see the same flag.
    auto done = std::make_shared<bool>(false);
    QObject::connect(yes, &QPushButton::clicked, dialog, [dialog, confirmed, done] {
        if (*done) return;  // a second press deletes nothing more
        *done = true;
        // The question is closed before the callback runs, so whatever the callback changes or
        // opens comes after it.
        dialog->accept();
        confirmed();
    });
    dialog->present();
    cancel->setFocus();
}

// The card's outline: the accent around the current card of a focused list.
void paintCardFrame(QPainter& p, const QRect& card, const QStyleOptionViewItem& option, const QWidget* w) {
    const bool current = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    QColor edge = AppPalette::border(w);
    // The current card and a hovered one get the same edge, 45 percent of the way from the border
    // colour to the accent.
    if (current || hovered) edge = AppPalette::lerp(AppPalette::border(w), AppPalette::primaryAccent(w), 0.45);
    p.setPen(QPen(edge, 1));
    p.setBrush(AppPalette::surface(w));
    p.drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
    FocusRing::paintIfWanted(p, option, QRectF(card), cardRadius, w);
}

}  // namespace

// ---- DocumentCardGeometry

QRect DocumentCardGeometry::actionRect(DocumentCardAction action) const {
    // An action the card does not offer gives a null rectangle, which contains no point.
    for (const auto& [a, r] : actions)
        if (a == action) return r;
    return {};
}

// The gaps between buttons belong to none of them, so a point there gives no action, as does the
// rest of the card.
std::optional<DocumentCardAction> DocumentCardGeometry::actionAt(const QPoint& point) const {
    for (const auto& [a, r] : actions)
        if (r.contains(point)) return a;
    return std::nullopt;
}

// ---- DocumentCardDelegate

DocumentCardDelegate::DocumentCardDelegate(QListView* view, Lookup lookup, std::function<bool()> mayDelete)
    : QStyledItemDelegate(view), view_(view), lookup_(std::move(lookup)), mayDelete_(std::move(mayDelete)) {}

QFont DocumentCardDelegate::fontOf(Text text) {
    switch (text) {
    case Text::Number: return numberFont();
    case Text::Total: return totalFont();
    case Text::Due: return dueFont();
    case Text::Detail: return detailFont();
    }
    return {};
}

// Depends on the width alone, as uniform row sizes require, so room is kept for the fullest card.
// Suppose lines of 20 and 18 and pills of 22: the top part is 14 + 20 + 8 + 22 + 8 = 72. A wide
// card is then 72 + 34 + 14 = 120 high, and a narrow one with two rows of buttons 72 + 18 + 12 +
// 76 + 14 = 192.
int DocumentCardDelegate::cardHeight(int width) const {
    const int inner = width - 2 * padH;
    const int top = padV + firstLineHeight() + lineGap + pillHeight() + lineGap;
    if (isWide(inner)) return top + buttonH + padV;
    const int rows = rowsFor(widestActions(), inner);
    return top + metrics().detailH + 12 + rows * buttonH + (rows - 1) * buttonGap + padV;
}

// The single source of positions for a card. The rectangles are in the coordinates of rowRect,
// which for the callers here are those of the viewport, so they move with scrolling and should be
// computed afresh rather than kept.
DocumentCardGeometry DocumentCardDelegate::geometry(const QRect& rowRect, const BusinessDocument& doc,
                                                    const DocumentCardFacts& facts) const {
    DocumentCardGeometry g;
    // The card takes its own height and not the row's, which leaves the gap added by sizeHint()
    // free below it.
    g.card = QRect(rowRect.left(), rowRect.top(), rowRect.width(), cardHeight(rowRect.width()));
    const QRect inner = g.card.adjusted(padH, padV, -padH, -padV);
    const bool wide = isWide(inner.width());

    // The number, with the total at its right.
    const int h1 = firstLineHeight();
    // The total gets at most half the line, so the number keeps the other part. In 300 pixels a
    // total needing 180 gets 150 and is elided when drawn.
    const int totalW = std::min(textWidth(totalFont(), facts.totalText), inner.width() / 2);
    // QRect::right() is the last pixel inside, so 1 is added to reach the edge. For an inner left
    // of 16 and a width of 300, right() is 315; a total 80 wide starts at 316 - 80 = 236 and ends
    // on pixel 315.
    g.total = QRect(inner.right() + 1 - totalW, inner.top(), totalW, h1);
    g.number = QRect(inner.left(), inner.top(), std::max(0, g.total.left() - 12 - inner.left()), h1);

    // The pills, with the balance due at their right when both fit on the line.
    int y = g.number.bottom() + 1 + lineGap;
    const int pillH = pillHeight();
    const int pillsW = pillsWidth(pillsOf(doc, view_));
    const int dueW = facts.hasDue ? textWidth(dueFont(), facts.dueText) : 0;
    // Without a due amount this is true, and the pills get the full line. In 300 pixels, pills of
    // 190 and a due of 80 need 282 and share the line; pills of 220 would need 312, so they do
    // not.
    const bool dueBesidePills = !facts.hasDue || pillsW + 12 + dueW <= inner.width();
    if (facts.hasDue && dueBesidePills) g.due = QRect(inner.right() + 1 - dueW, y, dueW, pillH);
    g.pills = QRect(inner.left(), y, dueBesidePills && facts.hasDue ? g.due.left() - 12 - inner.left() : inner.width(), pillH);
    y = g.pills.bottom() + 1 + lineGap;

    std::vector<std::pair<Action, QString>> buttons;
    // The right to delete is asked at each call, so a change of rights shows at the next paint
    // without rebuilding the list.
    for (Action a : facts.actions(mayDelete_())) buttons.emplace_back(a, facts.actionLabel(a));

    if (wide) {
        // One line: the party line at the left, the actions at the right.
        int x = inner.right() + 1 - rowWidth(buttons);
        // Starting from the width of the whole row makes the last button end at the inner right
        // edge, whatever the number of buttons.
        for (const auto& [a, label] : buttons) {
            const int w = buttonWidth(a, label);
            g.actions.emplace_back(a, QRect(x, y, w, buttonH));
            x += w + buttonGap;
        }
        // The first button is the leftmost, and the party line stops 16 pixels before it. Without
        // buttons, the right edge of the card takes its place.
        const int left = g.actions.empty() ? inner.right() + 1 : g.actions.front().second.left();
        g.detail = QRect(inner.left(), y, left - 16 - inner.left(), buttonH);
    } else {
        const int detailH = metrics().detailH;
        g.detail = QRect(inner.left(), y, inner.width(), detailH);
        if (!dueBesidePills) {
            // The due amount takes the end of the party line instead.
            const int w = std::min(dueW, inner.width() / 2);
            g.due = QRect(inner.right() + 1 - w, y, w, detailH);
            // Moves the right edge only, so the party line is shortened and still starts at the
            // left.
            g.detail.setRight(g.due.left() - 12);
        }
        // The actions flow under it; a card with fewer of them than the most keeps the room below.
        int rowY = g.detail.bottom() + 1 + 12;
        int x = inner.left();
        for (const auto& [a, label] : buttons) {
            const int w = std::min(buttonWidth(a, label), inner.width());
            // Must wrap at the same points as rowsFor(), which set the card's height. Here x
            // already includes the gap, so the comparison is the same one.
            if (x > inner.left() && x + w > inner.right() + 1) {
                x = inner.left();
                rowY += buttonH + buttonGap;
            }
            g.actions.emplace_back(a, QRect(x, rowY, w, buttonH));
            x += w + buttonGap;
        }
    }
    return g;
}

// Reads the viewport, not the index, so one answer holds for all rows. Below 240 pixels the width
// no longer shrinks, and the gap between cards is part of the row.
QSize DocumentCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    const int width = std::max(240, view_->viewport()->width());
    return {width, cardHeight(width) + gap};
}

void DocumentCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto doc = lookup_(index.row());
    // A row whose document cannot be had is left blank and keeps its height.
    if (!doc) return;
    const auto facts = DocumentCardFacts::of(*doc);
    const auto g = geometry(option.rect, *doc, facts);
    const QWidget* w = view_;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    paintCardFrame(*p, g.card, option, w);

    p->setPen(AppPalette::text(w));
    p->setFont(numberFont());
    drawElided(*p, g.number, doc->docNumber, Qt::AlignLeft);
    p->setFont(totalFont());
    drawElided(*p, g.total, facts.totalText, Qt::AlignRight);

    // Pills that do not fit are left off rather than drawn over the due amount.
    int x = g.pills.left();
    const QFont& pillFont = metrics().pill;
    for (const auto& look : pillsOf(*doc, w)) {
        const QSize size = pillSize(look);
        // Stops at the first pill that does not fit, so a shorter one behind it never moves
        // forward out of order.
        if (x + size.width() > g.pills.right() + 1) break;
        StatusPill::paint(*p, QRect(QPoint(x, g.pills.top()), size), look, pillFont);
        x += size.width() + pillGap;
    }
    if (facts.hasDue) {
        p->setFont(dueFont());
        p->setPen(AppPalette::brandRed(w));
        drawElided(*p, g.due, facts.dueText, Qt::AlignRight);
    }
    p->setFont(detailFont());
    p->setPen(AppPalette::muted(w));
    drawElided(*p, g.detail, facts.detailLine, Qt::AlignLeft);

    // The hovered button is known to DocumentCardList; under any other list view the cards are
    // drawn with no button raised.
    const auto* list = qobject_cast<const DocumentCardList*>(view_);
    const auto hovered = list ? list->hovered() : std::nullopt;
    for (const auto& [a, r] : g.actions)
        paintButton(*p, r, a, facts.actionLabel(a), hovered && hovered->first == index.row() && hovered->second == a, w);
    p->restore();
}

// Runs before the view's own handling, and returning true keeps the event from going further.
// Other mouse buttons, and clicks beside the painted buttons, go on to the base class.
bool DocumentCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto doc = lookup_(index.row());
        if (doc && mouse->button() == Qt::LeftButton) {
            // Laid out with the same option rectangle as in paint(), so a click meets the button
            // where it was drawn.
            const auto g = geometry(option.rect, *doc, DocumentCardFacts::of(*doc));
            if (const auto action = g.actionAt(mouse->position().toPoint())) {
                // The press and a double click are taken too, so a button never opens the preview.
                if (type == QEvent::MouseButtonRelease) emit actionPressed(index.row(), *action);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool DocumentCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip) {
        if (const auto doc = lookup_(index.row())) {
            const auto facts = DocumentCardFacts::of(*doc);
            if (const auto action = geometry(option.rect, *doc, facts).actionAt(event->pos())) {
                QToolTip::showText(event->globalPos(), facts.actionLabel(*action), view);
                return true;
            }
        }
        // Away from a button, any tooltip still showing is taken down, and the event counts as
        // handled so that the base class shows none of its own.
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// ---- DocumentCardList

DocumentCardList::DocumentCardList(DocumentCardDelegate::Lookup lookup, std::function<bool()> mayDelete, QWidget* parent)
    : QListView(parent), delegate_(new DocumentCardDelegate(this, std::move(lookup), std::move(mayDelete))) {
    // The delegate is a child of this list, so it is destroyed together with it.
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    // One height for every card: the list lays out a hundred thousand of them without measuring each.
    setUniformItemSizes(true);
    // Without tracking, mouse moves would arrive only while a button is held, and no painted
    // button would be raised.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setProperty("cardList", true);
    // Neither viewport nor list fills its background, so what lies behind shows in the gaps
    // between the cards.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    connect(delegate_, &DocumentCardDelegate::actionPressed, this, &DocumentCardList::request);
}

// Uses the row's present place in the viewport, so the result holds until the next scroll, resize
// or change of rows. A missing model, a row out of range or a document that cannot be had gives an
// empty geometry.
DocumentCardGeometry DocumentCardList::geometryOf(int row) const {
    if (!model() || row < 0 || row >= model()->rowCount()) return {};
    const auto doc = delegate_->documentAt(row);
    if (!doc) return {};
    return delegate_->geometry(visualRect(model()->index(row, modelColumn())), *doc, DocumentCardFacts::of(*doc));
}

QRect DocumentCardList::actionRect(int row, DocumentCardAction action) const { return geometryOf(row).actionRect(action); }

void DocumentCardList::request(int row, DocumentCardAction action) {
    // Fetched before the current row changes, so the signal carries the document that was pressed
    // even if something reacting to that change alters the rows.
    const auto doc = delegate_->documentAt(row);
    if (!doc) return;
    if (model()) setCurrentIndex(model()->index(row, modelColumn()));
    emit actionRequested(doc, action);
}

// Makes the row current and opens its menu without waiting for a choice. Returns null when the row
// has no document; otherwise the menu deletes itself on closing, so the pointer is good only until
// then.
QMenu* DocumentCardList::openMenu(int row, std::optional<QPoint> globalPos) {
    const auto doc = delegate_->documentAt(row);
    if (!doc) return nullptr;
    setCurrentIndex(model()->index(row, modelColumn()));
    const auto facts = DocumentCardFacts::of(*doc);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("documentCardMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (Action a : facts.actions(delegate_->mayDelete())) {
        QAction* item = menu->addAction(facts.actionLabel(a));
        item->setData(int(a));
        // The menu holds the document itself: a change of the list while it is open moves no action.
        connect(item, &QAction::triggered, this, [this, doc, a] { emit actionRequested(doc, a); });
    }
    // Without a position, as from the keyboard, the menu opens just under the first line of the
    // card. For a card at 0, 100 with a first line of 20, that is 16, 134 in the viewport. A card
    // without a valid rectangle falls back to the viewport's corner.
    if (!globalPos) {
        const QRect card = geometryOf(row).card;
        globalPos = viewport()->mapToGlobal(card.isValid() ? card.topLeft() + QPoint(padH, padV + firstLineHeight())
                                                           : QPoint(0, 0));
    }
    menu->popup(*globalPos);
    return menu;
}

void DocumentCardList::reset() {
    // The rows were read again: the raised button belonged to a row that may be another now.
    hovered_.reset();
    QListView::reset();
}

// The menu keys and Delete act on the current row. Delete needs the right to delete, and without
// it the key goes to the base class like any other.
void DocumentCardList::keyPressEvent(QKeyEvent* event) {
    const QModelIndex at = currentIndex();
    if (at.isValid()) {
        const bool menuKey = event->key() == Qt::Key_Menu ||
                             (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
        if (menuKey) {
            openMenu(at.row());
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && delegate_->mayDelete()) {
            request(at.row(), Action::Delete);
            event->accept();
            return;
        }
    }
    QListView::keyPressEvent(event);
}

// A click opens the menu of the row under the pointer, and the menu is not opened over empty
// space. A request from the keyboard uses the current row, since its position says nothing about a
// card.
void DocumentCardList::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex at = indexAt(event->pos());
        if (at.isValid()) openMenu(at.row(), event->globalPos());
    } else if (currentIndex().isValid()) {
        openMenu(currentIndex().row());
    }
    // Accepted even when no menu opened, so the request does not travel on to a parent widget.
    event->accept();
}

void DocumentCardList::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // Stays empty over the bare parts of a card and between cards, which lowers the button raised
    // before.
    std::optional<std::pair<int, Action>> now;
    if (index.isValid())
        if (const auto action = geometryOf(index.row()).actionAt(at)) now = std::make_pair(index.row(), *action);
    setHovered(now);
}

// No further move arrives once the pointer has left, so the raised button is lowered here.
void DocumentCardList::leaveEvent(QEvent* event) {
    QListView::leaveEvent(event);
    setHovered(std::nullopt);
}

void DocumentCardList::setHovered(std::optional<std::pair<int, DocumentCardAction>> now) {
    // Mouse moves come in quick succession, and most steps within one button change nothing, so
    // they cost no repaint.
    if (now == hovered_) return;
    const auto before = hovered_;
    hovered_ = now;
    viewport()->setCursor(now ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The row left behind must lose its raised button and the new one must gain it; the other rows
    // are not repainted.
    for (const auto& h : {before, now})
        if (h && model()) viewport()->update(visualRect(model()->index(h->first, modelColumn())));
}

void DocumentCardList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // The cards take the list's width, and their height follows it as the actions wrap.
    if (viewport()->width() != measuredWidth_) {
        // Remembering the width spares a new layout when only the height of the view changed, as
        // the cards do not depend on it.
        measuredWidth_ = viewport()->width();
        setUniformItemSizes(true);  // drops the measured card
        scheduleDelayedItemsLayout();
    }
}

// ---- PaymentTileDelegate

namespace {
// tileHeight() and geometry() share these sizes, as the card's constants are shared above.
constexpr int tilePadH = 16, tilePadV = 12, badgeSize = 40;
QFont tileTitleFont() { return AppTheme::font(14, 700); }
QFont tileDetailFont() { return AppTheme::font(12.5); }
QFont tileAmountFont() { return AppTheme::tabular(AppTheme::font(15, 800)); }
}  // namespace

PaymentTileDelegate::PaymentTileDelegate(QListView* view, Lookup lookup)
    : QStyledItemDelegate(view), view_(view), lookup_(std::move(lookup)) {}

QFont PaymentTileDelegate::fontOf(Text text) {
    switch (text) {
    case Text::Title: return tileTitleFont();
    case Text::Detail: return tileDetailFont();
    case Text::Amount: return tileAmountFont();
    }
    return {};
}

// Either the badge or the two lines of text set the height. With lines of 20 and 18 the text needs
// 20 + 4 + 18 = 42, more than the badge's 40, so the tile is 24 + 42 = 66 high. The width plays no
// part, since nothing wraps.
int PaymentTileDelegate::tileHeight() {
    const int text = lineHeight(tileTitleFont()) + 4 + lineHeight(tileDetailFont());
    return 2 * tilePadV + std::max(badgeSize, text);
}

PaymentTileGeometry PaymentTileDelegate::geometry(const QRect& rowRect, const PaymentTileFacts& facts) const {
    PaymentTileGeometry g;
    g.tile = QRect(rowRect.left(), rowRect.top(), rowRect.width(), tileHeight());
    const QRect inner = g.tile.adjusted(tilePadH, tilePadV, -tilePadH, -tilePadV);
    g.badge = QRect(inner.left(), inner.top() + (inner.height() - badgeSize) / 2, badgeSize, badgeSize);
    // At most half of the inner width, so a long amount cannot push out the title.
    const int amountW = std::min(textWidth(tileAmountFont(), facts.amountText), inner.width() / 2);
    g.amount = QRect(inner.right() + 1 - amountW, inner.top(), amountW, inner.height());
    const int left = g.badge.right() + 1 + 12;
    // For a tile 300 wide at 0, the badge ends at 56 and the text starts at 68. An amount of 80
    // starts at 204, which leaves 204 - 12 - 68 = 124 pixels for the text. The result is held at 0
    // when the tile is too narrow.
    const int textW = std::max(0, g.amount.left() - 12 - left);
    const int titleH = lineHeight(tileTitleFont()), detailH = lineHeight(tileDetailFont());
    // Both lines are centred as one block, level with the middle of the badge.
    const int top = inner.top() + (inner.height() - titleH - 4 - detailH) / 2;
    g.title = QRect(left, top, textW, titleH);
    g.detail = QRect(left, g.title.bottom() + 1 + 4, textW, detailH);
    return g;
}

QSize PaymentTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {std::max(240, view_->viewport()->width()), tileHeight() + gap};
}

void PaymentTileDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto payment = lookup_(index.row());
    if (!payment) return;
    const auto facts = PaymentTileFacts::of(*payment);
    const auto g = geometry(option.rect, facts);
    const QWidget* w = view_;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    paintCardFrame(*p, g.tile, option, w);

    // One colour, chosen by the direction of the money, serves the badge, its arrow and the
    // amount.
    const QColor tone = AppPalette::cardTone(facts.moneyIn ? Tone::MoneyIn : Tone::MoneyOut, w);
    p->setPen(Qt::NoPen);
    p->setBrush(AppPalette::withOpacity(tone, AppPalette::isDark(w) ? 0.22 : 0.12));
    p->drawEllipse(QRectF(g.badge));
    const QRectF arrow = QRectF(g.badge).adjusted(10, 10, -10, -10);
    // A second save around the arrow, so that the half turn does not carry over to the texts drawn
    // after it.
    p->save();
    if (!facts.moneyIn) {
        // Up-right: the down-left arrow turned half a turn.
        p->translate(arrow.center());
        p->rotate(180);
        p->translate(-arrow.center());
    }
    AppIcons::paint(*p, AppIcon::ArrowDownLeft, arrow, tone);
    p->restore();

    p->setFont(tileTitleFont());
    p->setPen(AppPalette::text(w));
    drawElided(*p, g.title, facts.title, Qt::AlignLeft);
    p->setFont(tileDetailFont());
    p->setPen(AppPalette::muted(w));
    drawElided(*p, g.detail, facts.detailLine, Qt::AlignLeft);
    p->setFont(tileAmountFont());
    p->setPen(tone);
    drawElided(*p, g.amount, facts.amountText, Qt::AlignRight);
    p->restore();
}

// ---- PaymentTileList

PaymentTileList::PaymentTileList(PaymentTileDelegate::Lookup lookup, QWidget* parent)
    : QListView(parent), delegate_(new PaymentTileDelegate(this, std::move(lookup))) {
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setAttribute(Qt::WA_Hover);
    setProperty("cardList", true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

// Guards against the same cases as the document list, and is likewise tied to the current scroll
// position.
PaymentTileGeometry PaymentTileList::geometryOf(int row) const {
    if (!model() || row < 0 || row >= model()->rowCount()) return {};
    const auto payment = delegate_->paymentAt(row);
    if (!payment) return {};
    return delegate_->geometry(visualRect(model()->index(row, modelColumn())), PaymentTileFacts::of(*payment));
}

// The tiles take the viewport's width, so the rows are laid out again after a resize, though their
// height stays the same.
void PaymentTileList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    setUniformItemSizes(true);
    scheduleDelayedItemsLayout();
}

// ---- DocumentActions

DocumentActions::DocumentActions(AppStore& store, QWidget* context) : QObject(context), store_(store), context_(context) {}

bool DocumentActions::mayDelete(const AppStore& store) { return hasPermission(store, PermissionKey::DeleteDocs); }

// Finds the stored document by id, as the one handed in may have changed or gone since its card
// was drawn. The callers do nothing when the result is null.
RecordPtr<BusinessDocument> DocumentActions::current(const BusinessDocument& document) const {
    return store_.data().documents.find(document.id);
}

void DocumentActions::showMessage(const QString& text) {
    // Kept as well as shown, so the text can still be read after the passing message has gone.
    lastMessage_ = text;
    MessageBar::showTransient(context_, text);
}

// A null document is ignored. The handlers receive it mainly for its id and look up the present
// state themselves.
void DocumentActions::trigger(const RecordPtr<BusinessDocument>& document, DocumentCardAction action) {
    if (!document) return;
    switch (action) {
    case Action::ViewPdf: viewPdf(*document); break;
    case Action::Convert: convert(*document); break;
    case Action::Settle: settle(*document); break;
    case Action::Edit: edit(*document); break;
    case Action::Delete: requestDelete(*document); break;
    }
}

void DocumentActions::viewPdf(const BusinessDocument& document) {
    if (const auto doc = current(document)) EntryPoints::showInvoicePreview(context_->window(), *doc, store_);
}

void DocumentActions::convert(const BusinessDocument& document) {
    // Read again: a second press after the conversion finds the source converted.
    const auto doc = current(document);
    if (!doc) return;
    const auto facts = DocumentCardFacts::of(*doc);
    if (!facts.canConvert) return;
    // Converting changes the store, and what reacts to that may destroy this object. showMessage()
    // uses its members, so this weak pointer is tested first.
    QPointer<DocumentActions> alive(this);
    const auto made = store_.convertDocument(*doc, facts.convertTarget);
    // A conversion that gives back no document shows no message.
    if (alive && made) showMessage(QStringLiteral("Converted to ") + made->docNumber);
}

void DocumentActions::settle(const BusinessDocument& document) {
    const auto doc = current(document);
    if (!doc) return;
    const auto facts = DocumentCardFacts::of(*doc);
    // Judged on the document just read, so one settled since the card was drawn opens no payment
    // dialog.
    if (!facts.canSettle) return;
    EntryPoints::showPaymentDialog(context_->window(), store_, EntryPoints::PaymentRequest{facts.settleType, *doc, std::nullopt});
}

void DocumentActions::edit(const BusinessDocument& document) {
    if (const auto doc = current(document)) EntryPoints::editDocument(context_->window(), *doc, store_);
}

void DocumentActions::requestDelete(const BusinessDocument& document) {
    // Asked here again, which covers the button, the menu and the Delete key alike, and a right
    // withdrawn since the card was drawn.
    if (!mayDelete(store_)) return;
    const auto doc = current(document);
    if (!doc) return;
    // The answer comes later, when this object may be gone, so the callback holds the store and
    // the id and not this object. The store itself must still exist by then.
    AppStore* store = &store_;
    const QString id = doc->id;
    confirmDelete(context_->window(), doc->docNumber, [store, id] { store->deleteDocument(id); });
}
