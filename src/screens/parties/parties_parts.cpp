/*
 * Paints and sizes the rows of the party list and the ledger, and supplies the small widgets drawn
 * around them. A view turns a click or a key press into one signal carrying the index; the
 * delegates read their texts from sibling columns of that index and ask an optional callback how
 * the row should look. The delegates keep no row data, so a changed answer from a callback shows
 * only after the viewport is repainted. The credit bar and the coloured text do hold a value, and
 * their setters schedule the repaint.
 */
#include "screens/parties/parties_parts.h"

#include <QKeyEvent>
#include <QPainter>

#include "screens/parties/parties_model.h"
#include "screens/parties/party_list_models.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/focus_ring.h"

namespace {

bool dark(const QStyleOptionViewItem& option) { return AppPalette::isDark(option.widget); }

// Measures with the painter's current font, so the caller must set the font before the call.
// Vertical centring is added here; callers pass only the horizontal side.
void drawElided(QPainter& p, const QRect& box, const QString& text, Qt::Alignment align) {
    p.drawText(box, int(align | Qt::AlignVCenter), p.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
}

// The side colours are dark greens; on a dark surface they need lifting to stay readable.
QColor readable(const QColor& color, bool isDark) { return isDark ? color.lighter(170) : color; }

}  // namespace

// ---- View

PartyListView::PartyListView(QWidget* parent) : QListView(parent) {
    // Moves must arrive with no button held, so that the row under the pointer is known and the
    // delegates can paint their hover fill.
    setMouseTracking(true);
    // Without selection there is still a current index, which the arrow keys move and
    // keyPressEvent reads.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One size is measured and used for all rows, which holds for the party rows' fixed height. A
    // list with rows of mixed height must turn this off after construction, as the ledger does.
    setUniformItemSizes(true);
    viewport()->setAutoFillBackground(false);
    connect(this, &QListView::clicked, this, &PartyListView::chosen);
}

// Feeds the same signal as a click, so a listener needs one connection for mouse and keyboard. A
// handled key stops here; with no current row, the keys go on to QListView like the rest.
void PartyListView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid()) {
        emit chosen(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

// ---- Party rows

QSize PartyRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The gap is part of the item, 64 + 8 = 72 high, because paint leaves the lowest 8 empty to
    // part the cards.
    return {option.rect.width(), rowHeight + gap};
}

void PartyRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QPainter& p = *painter;
    // The view uses one painter for its rows, so pen, brush, font and hints are restored at the
    // end, or they would leak into the next row.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool isDark = dark(option);
    const auto& c = AppPalette::colors(isDark);
    // The half-unit inset puts the 1 wide outline on whole pixels instead of smearing it over two;
    // the bottom also gives up the gap.
    const QRectF row = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -gap - 0.5);
    // An unset callback must be tested first, since calling an empty std::function throws.
    const bool shown = isShown && isShown(index);
    // The list view hands over an index of one column only; the other fields of the party are
    // reached through its siblings in the same row.
    const auto cell = [&index](int column, int role = Qt::DisplayRole) { return index.siblingAtColumn(column).data(role); };
    const QString name = cell(PartyListTable::NameColumn).toString();
    const bool hovered = option.state & QStyle::State_MouseOver;
    // The shown mark wins over hover, so the party on show does not change its fill under the
    // pointer.
    QColor fill = c.surface;
    if (shown) fill = AppPalette::lerp(c.surface, c.primaryAccent, 0.08);
    else if (hovered) fill = c.surfaceAlt;
    p.setBrush(fill);
    // The party on show keeps a softer edge than the keyboard's ring, so the two never look alike.
    p.setPen(QPen(shown ? AppPalette::lerp(c.border, c.primaryAccent, 0.45) : c.border, 1));
    p.drawRoundedRect(row, 14, 14);
    FocusRing::paintIfWanted(p, option, row.adjusted(-0.5, -0.5, 0.5, 0.5), 14, option.widget);

    // For a 72 high item the body is 48 high, and the two text lines, at 2 and 26 from its top,
    // end at 24 and 44.
    const QRect body = row.toAlignedRect().adjusted(12, 8, -14, -8);
    // Badge.
    const QRectF badge(body.left(), body.center().y() - 19, 38, 38);
    p.setPen(Qt::NoPen);
    p.setBrush(AppPalette::withOpacity(c.primaryAccent, isDark ? 0.25 : 0.12));
    p.drawEllipse(badge);
    p.setPen(isDark ? c.primaryAccent.lighter(150) : c.primaryAccent);
    p.setFont(AppTheme::font(15, 700));
    p.drawText(badge, Qt::AlignCenter, PartyRules::badgeLetter(name));

    // Amount and side at the right.
    const int rightWidth = 128;
    const QRect right(body.right() - rightWidth, body.top(), rightWidth, body.height());
    // The side comes from the raw number under the Amount role, not from the formatted text, which
    // is only drawn. A side without a colour falls back to the muted tone.
    const auto side = PartyRules::sideOf(cell(PartyListTable::BalanceColumn, TableRoles::Amount).toDouble());
    const auto sideColor = PartyRules::sideColor(side);
    p.setFont(AppTheme::tabular(AppTheme::font(14, 700)));
    p.setPen(sideColor ? readable(*sideColor, isDark) : c.muted);
    drawElided(p, QRect(right.left(), right.top() + 2, right.width(), 22),
               cell(PartyListTable::BalanceColumn).toString(), Qt::AlignRight);
    p.setFont(AppTheme::font(11, 600));
    p.setPen(c.muted);
    drawElided(p, QRect(right.left(), right.top() + 26, right.width(), 18),
               cell(PartyListTable::SideColumn).toString(), Qt::AlignRight);

    // Name and second line.
    const QRect text(int(badge.right()) + 12, body.top(), right.left() - int(badge.right()) - 20, body.height());
    p.setFont(AppTheme::font(14, 600));
    p.setPen(c.text);
    drawElided(p, QRect(text.left(), text.top() + 2, text.width(), 22), name, Qt::AlignLeft);
    const QString dot = QStringLiteral(" • ");
    const QString subtitle = cell(PartyListTable::GroupColumn).toString() + dot +
                             cell(PartyListTable::StateColumn).toString() + dot +
                             cell(PartyListTable::PhoneColumn).toString();
    p.setFont(AppTheme::font(12));
    p.setPen(c.muted);
    drawElided(p, QRect(text.left(), text.top() + 26, text.width(), 18), subtitle, Qt::AlignLeft);
    p.restore();
}

// ---- Ledger rows

QSize LedgerRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // A row with both a debit and a credit stacks three lines at the right instead of two. This
    // test must match the one in paint: 76 less the 16 of padding is 60, just room for three lines
    // of 20.
    const bool both = !index.siblingAtColumn(PartyLedgerTable::DebitColumn).data().toString().isEmpty() &&
                      !index.siblingAtColumn(PartyLedgerTable::CreditColumn).data().toString().isEmpty();
    return {option.rect.width(), both ? 76 : 60};
}

void LedgerRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool isDark = dark(option);
    const auto& c = AppPalette::colors(isDark);
    const QRect row = option.rect;
    const auto cell = [&index](int column) { return index.siblingAtColumn(column).data().toString(); };
    // The local has the field's name, so the callback needs this->. Rows that open nothing get no
    // hover fill.
    const bool opens = this->opens && this->opens(index.row());
    if (opens && (option.state & QStyle::State_MouseOver)) {
        p.setPen(Qt::NoPen);
        p.setBrush(c.surfaceAlt);
        p.drawRoundedRect(QRectF(row).adjusted(0, 1, 0, -1), 10, 10);
    }
    FocusRing::paintIfWanted(p, option, QRectF(row).adjusted(0, 1, 0, -1), 10, option.widget);
    // A hairline between rows.
    if (index.row() > 0) {
        p.setPen(QPen(c.border, 1));
        p.drawLine(QPointF(row.left() + 8, row.top() + 0.5), QPointF(row.right() - 8, row.top() + 0.5));
    }

    const QRect body = row.adjusted(10, 8, -10, -8);
    // The amounts take 190 at most and never over half: a body 300 wide gives them 150, one of 380
    // or more the full 190.
    const int rightWidth = std::min(190, body.width() / 2);
    const QRect right(body.right() - rightWidth, body.top(), rightWidth, body.height());
    QStringList lines;
    QList<QColor> colors;
    const QString debit = cell(PartyLedgerTable::DebitColumn);
    const QString credit = cell(PartyLedgerTable::CreditColumn);
    // Texts and colours are filled in step, because the loop below uses one index for both. An
    // empty amount takes no line, and the rest move up.
    if (!debit.isEmpty()) {
        lines << debit;
        colors << readable(QColor::fromRgba(0xFF047857), isDark);
    }
    if (!credit.isEmpty()) {
        lines << credit;
        colors << readable(QColor::fromRgba(0xFF0A847A), isDark);
    }
    // The balance is added last and without a condition, so the loop can tell it by position and
    // give it the smaller, lighter font.
    lines << cell(PartyLedgerTable::BalanceColumn);
    colors << c.muted;
    int y = right.top();
    for (int i = 0; i < lines.size(); ++i) {
        const bool last = i == lines.size() - 1;
        p.setFont(AppTheme::tabular(AppTheme::font(last ? 11 : 13, last ? 500 : 700)));
        p.setPen(colors[i]);
        drawElided(p, QRect(right.left(), y, right.width(), 20), lines[i], Qt::AlignRight);
        y += last ? 18 : 20;
    }

    const QRect left(body.left(), body.top(), right.left() - body.left() - 12, body.height());
    p.setFont(AppTheme::font(13, 700));
    p.setPen(c.text);
    drawElided(p, QRect(left.left(), left.top(), left.width(), 20), cell(PartyLedgerTable::HeadingColumn),
               Qt::AlignLeft);
    p.setFont(AppTheme::font(12));
    p.setPen(c.muted);
    drawElided(p, QRect(left.left(), left.top() + 22, left.width(), 18), cell(PartyLedgerTable::DetailColumn),
               Qt::AlignLeft);
    p.restore();
}

// ---- Credit bar

CreditBar::CreditBar(QWidget* parent) : QWidget(parent) {
    setFixedHeight(7);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The share is kept as given, 1 meaning the whole limit; paintEvent copes with values outside 0 to
// 1.
void CreditBar::setUse(double use) {
    use_ = use;
    update();
}

QColor CreditBar::fillColor() const {
    return QColor::fromRgba(PartyRules::creditUseHigh(use_) ? 0xFFBE123C : 0xFF1D4FB8);
}

void CreditBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppPalette::surfaceAlt(this));
    const QRectF track(rect());
    p.drawRoundedRect(track, 6, 6);
    // Nothing in use, or a negative share, leaves the bare track.
    if (use_ <= 0) return;
    p.setBrush(fillColor());
    QRectF filled = track;
    filled.setWidth(track.width() * use_);
    // The full track is drawn again through a clip, so the left end keeps its rounding at small
    // shares. At 0.4 a 200 wide bar shows 80; above 1 the clip is wider than the track and the bar
    // is simply full.
    p.setClipRect(filled);
    p.drawRoundedRect(track, 6, 6);
}

// ---- Divider

PaneDivider::PaneDivider(QWidget* parent) : QWidget(parent) {
    setFixedWidth(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void PaneDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppPalette::border(this));
}

// ---- Coloured text

ColouredText::ColouredText(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The width hint depends on the text, so the layout is told as well; equal text returns early and
// spares a new layout pass. Colour and alignment leave the size alone and need only a repaint.
void ColouredText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    updateGeometry();
    update();
}

void ColouredText::setColour(std::optional<QColor> colour) {
    colour_ = colour;
    update();
}

void ColouredText::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

QSize ColouredText::sizeHint() const {
    // Measured with the widget's own font, the one paintEvent sets, so the hint and the drawn text
    // agree. The text is elided only when the widget gets less width than it needs.
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text_) + 2, fm.height() + 2};
}

void ColouredText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool isDark = AppPalette::isDark(this);
    p.setPen(colour_ ? readable(*colour_, isDark) : AppPalette::text(this));
    p.setFont(font());
    p.drawText(rect(), int(alignment_ | Qt::AlignVCenter), p.fontMetrics().elidedText(text_, Qt::ElideRight, width()));
}
