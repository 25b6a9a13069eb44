/*
 * Lays out a tree of elements in points and writes it to PDF. A parent asks each child for its
 * size at a given width, then paints it into a rectangle of that size, so measure and paint must
 * agree. Document::toPdf first flows every section's blocks onto pages, splitting those that can
 * be split, and then paints the pages in a second pass. Context carries the device, its scale and
 * the fonts through both passes; Text keeps its last layout, so painting at the measured width
 * repeats no work.
 */
#include "services/pdf/pdf_layout.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QThread>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace pdf {

namespace {

// Rounding slack: a block measured at exactly the space left must still fit.
constexpr double kFitSlack = 0.01;

// Mitred joins keep the corners of boxes square, and flat caps end a line exactly at its end
// points; Qt's default square cap would run past them by half the pen width.
QPen penOf(const QColor& color, double width) {
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The coordinate is the centre of the stroke, so a caller who wants the line inside an area passes
// its edge plus half the width.
void hline(QPainter& painter, double x1, double x2, double y, const QColor& color, double width) {
    painter.setPen(penOf(color, width));
    painter.drawLine(QPointF(x1, y), QPointF(x2, y));
}

void vline(QPainter& painter, double x, double y1, double y2, const QColor& color, double width) {
    painter.setPen(penOf(color, width));
    painter.drawLine(QPointF(x, y1), QPointF(x, y2));
}

}  // namespace

// Keeps a pointer to the device, which must outlive the context. The scale is read once here, so
// the device's resolution must be set before; 720 dpi gives 10 units per point.
Context::Context(QPaintDevice& device, FontTheme theme)
    : device_(&device), unitsPerPoint_(device.logicalDpiY() / 72.0), theme_(std::move(theme)) {}

// Text is measured and painted with the font made here, so that both agree. With no families
// given, the application's default font is used.
QFont Context::font(const TextStyle& style) const {
    QFont font;
    if (!theme_.families.isEmpty()) font.setFamilies(theme_.families);
    font.setPointSizeF(style.size);
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    // Unhinted outlines keep advances proportional to the size, as the PDF draws them.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The default offers neither part; toPdf calls split only on elements whose canSplit is true.
std::pair<ElementPtr, ElementPtr> Element::split(const Context&, double, double, bool) const { return {}; }

// ---- Text

Text::Text(QString text, TextStyle style, Align align, Wrap wrap)
    : text_(std::move(text)), style_(style), align_(align), wrap_(wrap) {
    // Paragraphs are later cut at "\n" alone, so a "\r" left in would stay at the end of each
    // paragraph's text.
    text_.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

namespace {

// Lays out one paragraph; calls `onLine` with each finished line.
template <typename OnLine>
void layoutParagraph(QTextLayout& layout, double widthUnits, bool wrap, OnLine onLine) {
    QTextOption option;
    // A word longer than the line is broken inside the word instead of running over the edge.
    // Without wrapping, a paragraph stays on one line whatever its width.
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides which characters the line takes, so it must be set before the line is
        // measured and before the next one is created.
        line.setLineWidth(widthUnits);
        onLine(line);
    }
    layout.endLayout();
}

}  // namespace

namespace {

// Shaped paragraphs kept from one document to the next: most texts of an invoice (labels, the
// firm's name, address, bank details and terms) are the same on the next one. A kept paragraph
// is lent to one text at a time; a second text with the same words while it is lent shapes its
// own. Only the UI thread keeps them (font engines belong to a thread), and they are let go
// when the application's fonts change.
class ShapedParagraphs {
public:
    // Returns a layout that no other text is using. The caller breaks it into lines for its own
    // width, so two texts sharing one would overwrite each other's lines.
    static std::shared_ptr<QTextLayout> take(const QString& text, const QFont& font, const QPaintDevice& device) {
        auto* app = QCoreApplication::instance();
        // Other threads leave here before the shared table is touched, which is why it needs no
        // lock.
        if (app == nullptr || QThread::currentThread() != app->thread()) return shape(text, font, device);
        ShapedParagraphs& kept = instance();
        // Holds what the shaping depends on. It names the device's resolution and not the device
        // itself, so a later document with a new writer of the same resolution finds the entry.
        const QString key = font.families().join(QLatin1Char(',')) + QLatin1Char(';') + font.key() + QLatin1Char('@') +
                            QString::number(device.logicalDpiY()) + QLatin1Char('|') + text;
        const auto it = kept.layouts_.constFind(key);
        // A count of 1 means that only the table holds the layout. If it is lent, a new one is
        // shaped below but not stored, as the key is already taken.
        if (it != kept.layouts_.cend() && it->use_count() == 1) return *it;
        auto layout = shape(text, font, device);
        if (it == kept.layouts_.cend()) {
            // A full table is emptied at once. Layouts still lent live on through their borrowers'
            // pointers.
            if (kept.layouts_.size() >= kLimit) kept.layouts_.clear();
            kept.layouts_.insert(key, layout);
        }
        return layout;
    }

private:
    static constexpr qsizetype kLimit = 4000;

    static std::shared_ptr<QTextLayout> shape(const QString& text, const QFont& font, const QPaintDevice& device) {
        auto layout = std::make_shared<QTextLayout>(text, font, &device);
        // The glyphs stay after each layout and paint, so breaking lines again costs no shaping.
        layout->setCacheEnabled(true);
        return layout;
    }

    static ShapedParagraphs& instance() {
        // Never destroyed: its font engines must not outlive the application at exit.
        static auto* kept = [] {
            auto* k = new ShapedParagraphs;
            // With the application as the receiver, the connection ends when the application goes.
            // Layouts that texts hold at that moment are not changed.
            if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                QObject::connect(gui, &QGuiApplication::fontDatabaseChanged, gui, [k] { k->layouts_.clear(); });
            return k;
        }();
        return *kept;
    }

    QHash<QString, std::shared_ptr<QTextLayout>> layouts_;
};

}  // namespace

// Works in two stages: a new device needs new paragraphs, a new width only new line breaks. A text
// measured at 200 points and painted at 150 is therefore shaped once and broken twice. The result
// is kept in the element even though the method is const, so one Text must not be laid out on two
// threads at once.
const Text::Laid& Text::layout(const Context& ctx, double width) const {
    if (laid_.width == width && laid_.device == &ctx.device()) return laid_;
    if (laid_.device != &ctx.device()) {
        // Shaped once for this device (or taken as shaped for an earlier document).
        laid_.paragraphs.clear();
        const QFont font = ctx.font(style_);
        for (const QString& paragraph : text_.split(QLatin1Char('\n')))
            laid_.paragraphs.push_back(ShapedParagraphs::take(paragraph, font, ctx.device()));
        laid_.device = &ctx.device();
    }
    breakLines(ctx, width);
    return laid_;
}

void Text::breakLines(const Context& ctx, double width) const {
    const double k = ctx.unitsPerPoint();
    laid_.width = width;
    laid_.lines.clear();
    laid_.height = 0;
    laid_.naturalWidth = 0;
    // A hair wider than the width, as the text is painted, so that it wraps as measured.
    const double widthUnits = std::max(1.0, width * k + 1.0);
    // The line breaks live in the paragraphs' own layouts, which paint reads back; the sizes kept
    // here are converted from device units to points.
    for (const auto& layout : laid_.paragraphs) {
        layoutParagraph(*layout, widthUnits, wrap_ == Wrap::Words, [&](QTextLine& line) {
            laid_.lines.push_back({line.naturalTextWidth() / k});
            laid_.height += line.height() / k;
            laid_.naturalWidth = std::max(laid_.naturalWidth, line.naturalTextWidth() / k);
        });
    }
}

QSizeF Text::measure(const Context& ctx, double maxWidth) const {
    const Laid& laid = layout(ctx, maxWidth);
    // The extra device unit allowed when breaking lines can leave one slightly wider than asked,
    // so the width is capped.
    return {std::min(maxWidth, laid.naturalWidth), laid.height};
}

void Text::paint(const Context& ctx, QPainter& painter, const QRectF& rect) const {
    const double k = ctx.unitsPerPoint();
    const Laid& laid = layout(ctx, rect.width());
    painter.save();
    // Undoes the page's scale from points to device units, because the text layouts are already in
    // device units. Positions from the rectangle are multiplied by the same factor to match.
    painter.scale(1 / k, 1 / k);
    painter.setPen(style_.color);
    painter.setFont(ctx.font(style_));
    double y = rect.top() * k;
    for (const auto& layout : laid.paragraphs) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextLine line = layout->lineAt(i);
            double x = 0;
            const double spare = rect.width() * k - line.naturalTextWidth();
            // Wrapped text is never moved left of its box. Unwrapped text may be: right-aligned
            // text 120 units wide in a box of 100 starts at -20 and keeps its right edge in place.
            const double least = wrap_ == Wrap::Words ? 0.0 : -1e9;
            if (align_ == Align::Right) x = std::max(least, spare);
            if (align_ == Align::Centre) x = std::max(least, spare / 2);
            // Line positions are relative to the origin given to draw, so the top is taken off
            // again.
            line.setPosition(QPointF(x, y - rect.top() * k));
            y += line.height();
        }
        // Every paragraph is drawn from the same origin; the running height already in its line
        // positions puts it below the one before.
        layout->draw(&painter, QPointF(rect.left() * k, rect.top() * k));
    }
    painter.restore();
}

// ---- Image, spacer, divider, drawing

Image::Image(QImage image, QSizeF sizePt) : image_(std::move(image)), size_(sizePt) {}

// Too wide an image shrinks in proportion: 100 by 50 points in a width of 80 becomes 80 by 40. An
// image is never enlarged.
QSizeF Image::measure(const Context&, double maxWidth) const {
    if (size_.width() <= maxWidth || size_.width() <= 0) return size_;
    return {maxWidth, size_.height() * maxWidth / size_.width()};
}

void Image::paint(const Context& ctx, QPainter& painter, const QRectF& rect) const {
    // A missing picture still takes up its measured space.
    if (image_.isNull()) return;
    const QSizeF box = measure(ctx, rect.width());
    // The picture keeps its own proportions and is centred in the box: 200 by 100 pixels in a box
    // of 80 by 80 is drawn 80 by 40, 20 points below the top.
    QSizeF fitted = QSizeF(image_.size()).scaled(box, Qt::KeepAspectRatio);
    const QPointF origin(rect.left() + (box.width() - fitted.width()) / 2, rect.top() + (box.height() - fitted.height()) / 2);
    painter.drawImage(QRectF(origin, fitted), image_);
}

QSizeF Spacer::measure(const Context&, double maxWidth) const { return {std::min(size_.width(), maxWidth), size_.height()}; }

QSizeF Divider::measure(const Context&, double maxWidth) const { return {maxWidth, thickness_}; }

void Divider::paint(const Context&, QPainter& painter, const QRectF& rect) const {
    // Also keeps a thickness of zero away from the division below.
    if (dash_ <= 0 || thickness_ <= 0) {
        hline(painter, rect.left(), rect.right(), rect.top() + thickness_ / 2, color_, thickness_);
        return;
    }
    // Qt measures dash patterns in pen widths.
    QPen pen = penOf(color_, thickness_);
    // Dashes and gaps are equally long; a dash of 3 points at a thickness of 0.5 is 6 pen widths.
    pen.setDashPattern({dash_ / thickness_, dash_ / thickness_});
    painter.setPen(pen);
    const double y = rect.top() + thickness_ / 2;
    painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
}

// ---- Flow

std::vector<Flow::Placed> Flow::place(const Context& ctx, double maxWidth, QSizeF* size) const {
    // Fills lines from left to right and is used by both measure and paint, so the two cannot
    // disagree on where a line breaks.
    std::vector<Placed> placed;
    double x = 0, y = 0, lineHeight = 0, width = 0;
    for (const ElementPtr& item : items_) {
        const QSizeF s = item->measure(ctx, maxWidth);
        const double w = std::min(s.width(), maxWidth);
        // The first item of a line is never moved down, however wide it is, or an empty line would
        // come before it. At a width of 100 with spacing 5, items of 60 and 50 would reach 115, so
        // the second starts a new line.
        if (x > 0 && x + w > maxWidth + kFitSlack) {
            y += lineHeight + lineSpacing_;
            x = 0;
            lineHeight = 0;
        }
        // Measured again at the width it will get, as the height may depend on it.
        const double h = item->measure(ctx, w).height();
        placed.push_back({QRectF(x, y, w, h)});
        width = std::max(width, x + w);
        lineHeight = std::max(lineHeight, h);
        x += w + spacing_;
    }
    // The recorded width leaves out the spacing after the last item of a line.
    if (size) *size = QSizeF(std::min(width, maxWidth), placed.empty() ? 0 : y + lineHeight);
    return placed;
}

QSizeF Flow::measure(const Context& ctx, double maxWidth) const {
    QSizeF size;
    place(ctx, maxWidth, &size);
    return size;
}

void Flow::paint(const Context& ctx, QPainter& painter, const QRectF& rect) const {
    // One place comes back for each item, in the same order, so a single index serves both lists.
    const std::vector<Placed> placed = place(ctx, rect.width(), nullptr);
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i]->paint(ctx, painter, placed[i].rect.translated(rect.topLeft()));
}

QSizeF Drawing::measure(const Context&, double) const { return size_; }

void Drawing::paint(const Context&, QPainter& painter, const QRectF& rect) const {
    // Whatever pen, brush or transform the callback sets ends with it. It is given the drawing's
    // own size, not that of the rectangle.
    painter.save();
    paint_(painter, QRectF(rect.topLeft(), size_));
    painter.restore();
}

// ---- Box

Box::Box(ElementPtr child, BoxStyle style) : child_(std::move(child)), style_(style) {}

// A fixed width is kept even if it exceeds the space offered. Otherwise the box shrinks to its
// child: a child 40 wide with 10 of padding across measures 50.
QSizeF Box::measure(const Context& ctx, double maxWidth) const {
    const double outer = style_.width.value_or(maxWidth);
    const double inner = std::max(0.0, outer - style_.padding.width());
    const QSizeF child = child_ ? child_->measure(ctx, inner) : QSizeF();
    const double width = style_.width ? *style_.width : std::min(maxWidth, child.width() + style_.padding.width());
    const double height = style_.height ? *style_.height : child.height() + style_.padding.height();
    return {width, height};
}

void Box::paint(const Context& ctx, QPainter& painter, const QRectF& rect) const {
    // Without a fixed width the box fills the rectangle it is given, so a stretched box can be
    // painted wider than it measured.
    const QRectF outer(rect.topLeft(), QSizeF(style_.width.value_or(rect.width()), rect.height()));
    painter.save();
    // A stroke is centred on its path, so the shape is drawn in by half the border to keep the
    // stroke inside the box; a 1 point border moves it by 0.5.
    const double half = style_.border ? style_.borderWidth / 2 : 0;
    const QRectF shape = outer.adjusted(half, half, -half, -half);
    if (style_.fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*style_.fill);
        if (style_.radius > 0) painter.drawRoundedRect(shape, style_.radius, style_.radius);
        else painter.drawRect(shape);
    }
    if (style_.border && style_.borderWidth > 0) {
        if (style_.borderTopOnly) {
            hline(painter, outer.left(), outer.right(), outer.top() + half, *style_.border, style_.borderWidth);
        } else {
            painter.setPen(penOf(*style_.border, style_.borderWidth));
            painter.setBrush(Qt::NoBrush);
            if (style_.radius > 0) painter.drawRoundedRect(shape, style_.radius, style_.radius);
            else painter.drawRect(shape);
        }
    }
    // Restored before the child is painted, so that the box's pen and brush do not reach it.
    painter.restore();
    if (!child_) return;
    const QRectF inner = outer.adjusted(style_.padding.left, style_.padding.top, -style_.padding.right,
                                        -style_.padding.bottom);
    const QSizeF child = child_->measure(ctx, std::max(0.0, inner.width()));
    double x = inner.left();
    double width = inner.width();
    if (style_.contentAlign != Align::Left) {
        // A centred or right-aligned child gets only its natural width; a left-aligned one gets
        // the whole inner width and can fill it.
        width = std::min(child.width(), inner.width());
        x = style_.contentAlign == Align::Centre ? inner.left() + (inner.width() - width) / 2 : inner.right() - width;
    }
    double y = inner.top();
    // A child taller than the box starts at the top instead of being pushed above it.
    if (style_.centreVertically) y += std::max(0.0, (inner.height() - child.height()) / 2);
    child_->paint(ctx, painter, QRectF(x, y, width, child_->measure(ctx, width).height()));
}

// ---- Column

Column::Column(std::initializer_list<ElementPtr> elements, CrossAlign align) {
    for (const ElementPtr& e : elements) items_.push_back({e, align});
}

QSizeF Column::measure(const Context& ctx, double maxWidth) const {
    double height = 0, width = 0;
    for (const Item& item : items_) {
        const QSizeF s = item.element->measure(ctx, maxWidth);
        height += s.height();
        width = std::max(width, s.width());
    }
    return {std::min(width, maxWidth), height};
}

void Column::paint(const Context& ctx, QPainter& painter, const QRectF& rect) const {
    double y = rect.top();
    for (const Item& item : items_) {
        const QSizeF s = item.element->measure(ctx, rect.width());
        double x = rect.left(), width = rect.width();
        // Only a stretched item gets the column's full width; the others are painted at their
        // natural width and shifted.
        if (item.align != CrossAlign::Stretch) {
            width = std::min(s.width(), rect.width());
            if (item.align == CrossAlign::Centre) x += (rect.width() - width) / 2;
            if (item.align == CrossAlign::End) x += rect.width() - width;
        }
        const double height = item.align == CrossAlign::Stretch ? s.height() : item.element->measure(ctx, width).height();
        item.element->paint(ctx, painter, QRectF(x, y, width, height));
        // Advances by the height found at full width, the same figure measure adds up, so the
        // column ends where it was measured to end.
        y += s.height();
    }
}

// ---- Row

std::vector<double> Row::widths(const Context& ctx, double maxWidth) const {
    // Shares out the width in three passes: fixed widths first, then the natural widths of items
    // with neither width nor flex, then the rest by flex. With 300 points, a fixed 100, a natural
    // 50 and flexes of 1 and 2, the last two get 50 and 100.
    std::vector<double> result(items_.size(), 0);
    double remaining = maxWidth;
    double flexSum = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].width) {
            result[i] = *items_[i].width;
            remaining -= result[i];
        }
        flexSum += items_[i].flex;
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].width || items_[i].flex > 0) continue;
        // Items are served in order, each capped at what is left, so the later ones are the first
        // to be squeezed.
        result[i] = std::clamp(items_[i].element->measure(ctx, std::max(0.0, remaining)).width(), 0.0, std::max(0.0, remaining));
        remaining -= result[i];
    }
    if (flexSum > 0) {
        for (size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].flex > 0) result[i] = std::max(0.0, remaining) * items_[i].flex / flexSum;
        }
    }
    return result;
}

QSizeF Row::measure(const Context& ctx, double maxWidth) const {
    const std::vector<double> w = widths(ctx, maxWidth);
    double height = 0, width = 0;
    bool flexible = false;
    for (size_t i = 0; i < items_.size(); ++i) {
        height = std::max(height, items_[i].element->measure(ctx, w[i]).height());
        width += w[i];
        flexible = flexible || items_[i].flex > 0;
    }
    // Flexible items use up the spare width, so such a row reports the full width even when its
    // contents are narrow.
    return {flexible ? maxWidth : std::min(width, maxWidth), height};
}

void Row::paint(const Context& ctx, QPainter& painter, const QRectF& rect) const {
    const std::vector<double> w = widths(ctx, rect.width());
    double x = rect.left();
    for (size_t i = 0; i < items_.size(); ++i) {
        const double h = items_[i].element->measure(ctx, w[i]).height();
        const double y = valign_ == VAlign::Centre ? rect.top() + (rect.height() - h) / 2 : rect.top();
        items_[i].element->paint(ctx, painter, QRectF(x, y, w[i], h));
        x += w[i];
    }
}

// ---- Table

Table::Table(std::vector<TableColumn> columns, Cells header, std::vector<Cells> rows, TableStyle style,
             Insets headerPadding, Insets cellPadding)
    : columns_(std::move(columns)),
      header_(std::move(header)),
      rows_(std::make_shared<const std::vector<Cells>>(std::move(rows))),
      style_(std::move(style)),
      headerPadding_(headerPadding),
      cellPadding_(cellPadding) {
    // A table prints the half-open range from_ to to_ of its rows, at first all of them. The rows
    // are shared and constant, so the parts made by split refer to them without copying.
    to_ = rows_->size();
}

std::vector<double> Table::columnWidths(double width) const {
    double fixed = 0, flex = 0;
    for (const TableColumn& c : columns_) {
        if (c.flex > 0) flex += c.flex;
        else fixed += c.width;
    }
    // Fixed columns are served first: with 500 points, 200 of them fixed, flexes of 2 and 1 get
    // 200 and 100. If the fixed columns take everything, the flexible ones get 0.
    const double spare = std::max(0.0, width - fixed);
    std::vector<double> result;
    for (const TableColumn& c : columns_) result.push_back(c.flex > 0 ? spare * c.flex / flex : c.width);
    return result;
}

double Table::rowHeight(const Context& ctx, const Cells& cells, const std::vector<double>& widths,
                        const Insets& padding) const {
    double height = 0;
    // Cells beyond the last column are ignored, and a null cell leaves its place blank; paint
    // follows the same rules.
    for (size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
        if (!cells[i]) continue;
        height = std::max(height, cells[i]->measure(ctx, std::max(0.0, widths[i] - padding.width())).height());
    }
    return height + padding.height();
}

QSizeF Table::measure(const Context& ctx, double maxWidth) const {
    const std::vector<double> widths = columnWidths(maxWidth);
    double height = showHeader_ ? rowHeight(ctx, header_, widths, headerPadding_) : 0;
    for (size_t r = from_; r < to_; ++r) height += rowHeight(ctx, (*rows_)[r], widths, cellPadding_);
    return {maxWidth, height};
}

std::shared_ptr<Table> Table::part(bool withHeader, size_t from, size_t to) const {
    auto copy = std::make_shared<Table>(*this);
    copy->showHeader_ = withHeader;
    copy->from_ = from;
    copy->to_ = to;
    return copy;
}

// Takes as many whole rows as fit and returns them with the remainder; a null second part means
// that nothing is left. At the top of a page it must return a first part, or the loop in toPdf
// would never end.
std::pair<ElementPtr, ElementPtr> Table::split(const Context& ctx, double width, double height, bool atPageTop) const {
    const std::vector<double> widths = columnWidths(width);
    double used = showHeader_ ? rowHeight(ctx, header_, widths, headerPadding_) : 0;
    size_t end = from_;
    while (end < to_) {
        const double h = rowHeight(ctx, (*rows_)[end], widths, cellPadding_);
        // With a height of 100, a header of 20 and rows of 30, two rows reach 80 and a third would
        // reach 110, so the split comes after two.
        if (used + h > height + kFitSlack) break;
        used += h;
        ++end;
    }
    if (end == to_) return {part(showHeader_, from_, to_), nullptr};
    if (end == from_) {
        // Not even one row fits, so everything moves to the next page and the header is not left
        // alone at the bottom of this one.
        if (!atPageTop) return {nullptr, part(showHeader_, from_, to_)};
        end = from_ + 1;  // a row taller than a page: print it cut rather than loop
    }
    // The remainder shows a header only if the style repeats it, and passes that choice on when it
    // is split again.
    return {part(showHeader_, from_, end), part(style_.repeatHeader, end, to_)};
}

void Table::paint(const Context& ctx, QPainter& painter, const QRectF& rect) const {
    const std::vector<double> widths = columnWidths(rect.width());
    // Holds one more entry than there are columns; the last is the right edge of the last column.
    std::vector<double> edges{rect.left()};
    for (double w : widths) edges.push_back(edges.back() + w);

    auto paintCells = [&](const Cells& cells, double top, double height, const Insets& padding) {
        for (size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
            if (!cells[i]) continue;
            const double w = std::max(0.0, widths[i] - padding.width());
            const double h = cells[i]->measure(ctx, w).height();
            cells[i]->paint(ctx, painter, QRectF(edges[i] + padding.left, top + padding.top, w, h));
        }
        (void)height;
    };

    std::vector<double> rowTops;
    double y = rect.top();
    if (showHeader_) {
        const double h = rowHeight(ctx, header_, widths, headerPadding_);
        if (style_.headerFill) painter.fillRect(QRectF(rect.left(), y, rect.width(), h), *style_.headerFill);
        paintCells(header_, y, h, headerPadding_);
        rowTops.push_back(y);
        y += h;
    }
    for (size_t r = from_; r < to_; ++r) {
        const double h = rowHeight(ctx, (*rows_)[r], widths, cellPadding_);
        paintCells((*rows_)[r], y, h, cellPadding_);
        rowTops.push_back(y);
        y += h;
    }
    const double bottom = y;

    // The rules are drawn after the cells, so the header's fill does not cover them.
    painter.save();
    if (style_.rules == TableStyle::Rules::Grid) {
        // Starts at 1 because the first top is the table's own upper edge, drawn below. A header
        // and two rows give three tops and so two inner lines.
        for (size_t i = 1; i < rowTops.size(); ++i)
            hline(painter, rect.left(), rect.right(), rowTops[i], style_.ruleColor, style_.ruleWidth);
        hline(painter, rect.left(), rect.right(), rect.top(), style_.ruleColor, style_.ruleWidth);
        hline(painter, rect.left(), rect.right(), bottom, style_.ruleColor, style_.ruleWidth);
        for (double x : edges) vline(painter, x, rect.top(), bottom, style_.ruleColor, style_.ruleWidth);
    } else {
        // This style has no vertical lines, and its outer lines have their own colour and width.
        for (size_t i = 1; i < rowTops.size(); ++i)
            hline(painter, rect.left(), rect.right(), rowTops[i], style_.ruleColor, style_.ruleWidth);
        hline(painter, rect.left(), rect.right(), rect.top(), style_.outerColor, style_.outerWidth);
        hline(painter, rect.left(), rect.right(), bottom, style_.outerColor, style_.outerWidth);
    }
    painter.restore();
}

// ---- Measurer

struct Measurer::Device {
    // Declared before the writer, which holds its address, and so destroyed after it.
    QBuffer sink;
    QPdfWriter writer{&sink};
    // The same resolution as toPdf uses, so that sizes measured here hold for the finished file.
    Device() { writer.setResolution(kDeviceDpi); }
};

// The device comes first because the context reads its resolution and keeps a pointer to its
// writer.
Measurer::Measurer(FontTheme theme) : device_(std::make_unique<Device>()) {
    context_ = std::make_unique<Context>(device_->writer, std::move(theme));
}

// Defined here, where Device is a complete type, as its unique_ptr needs.
Measurer::~Measurer() = default;

// ---- Document

Document::Document(FontTheme theme) : theme_(std::move(theme)) {}

// A page height of 0 or less asks for a roll: one page as tall as its content. The footer may be
// empty.
void Document::addSection(PageFormat format, std::vector<ElementPtr> blocks, FooterFn footer) {
    sections_.push_back({format, std::move(blocks), std::move(footer)});
}

namespace {

// A block with its place on the page; y counts from the top of the content area, below the margin.
struct Placed {
    ElementPtr element;
    double y = 0;
    double height = 0;
};

struct Page {
    QSizeF size;
    std::vector<Placed> blocks;
};

}  // namespace

// Returns the whole file or throws PdfBuildError, never partial bytes. One context serves both
// passes, so texts shaped while flowing are not shaped again for painting.
QByteArray Document::toPdf() const {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kDeviceDpi);
    writer.setCreator(QString());
    const Context ctx(writer, theme_);

    // Flow every section onto pages first, so each footer knows the page count.
    struct SectionPages {
        const Section* section;
        std::vector<Page> pages;
        double footerHeight = 0;
    };
    std::vector<SectionPages> laidOut;
    for (const Section& section : sections_) {
        SectionPages sp{&section, {}, 0};
        const Insets& m = section.format.margins;
        const double contentWidth = section.format.size.width() - m.width();
        // Measured once with sample numbers, so a footer must not grow taller with the real ones;
        // the space kept free is the same on every page of the section.
        if (section.footer) sp.footerHeight = section.footer(1, 1)->measure(ctx, contentWidth).height();
        const bool rollPage = section.format.size.height() <= 0;
        // With endless space every block fits, so a roll is never broken into pages.
        const double available = rollPage ? std::numeric_limits<double>::infinity()
                                          : section.format.size.height() - m.height() - sp.footerHeight;
        // A queue, so that the rest of a split block can go back to the front and be tried on the
        // next page.
        std::deque<ElementPtr> queue(section.blocks.begin(), section.blocks.end());
        Page page{section.format.size, {}};
        double y = 0;
        auto place = [&](const ElementPtr& e, double h) {
            page.blocks.push_back({e, y, h});
            y += h;
        };
        auto nextPage = [&] {
            sp.pages.push_back(std::move(page));
            page = Page{section.format.size, {}};
            y = 0;
        };
        while (!queue.empty()) {
            const ElementPtr e = queue.front();
            const double h = e->measure(ctx, contentWidth).height();
            if (y + h <= available + kFitSlack) {
                place(e, h);
                queue.pop_front();
                continue;
            }
            // At the top of a page a new page would offer no more room, so a block must be placed
            // here even if it does not fit.
            const bool atTop = page.blocks.empty();
            if (e->canSplit()) {
                auto [first, rest] = e->split(ctx, contentWidth, available - y, atTop);
                if (first) {
                    place(first, first->measure(ctx, contentWidth).height());
                    queue.pop_front();
                    if (rest) queue.push_front(rest);
                    // The page is closed even if some space is left, because the rest has already
                    // been found not to fit.
                    nextPage();
                    continue;
                }
            } else if (atTop) {
                place(e, h);  // taller than a page: printed cut at the bottom
                queue.pop_front();
                continue;
            }
            // Reached when nothing of the block was placed. Any block but a spacer stays in the
            // queue for the new page.
            if (dynamic_cast<const Spacer*>(e.get())) queue.pop_front();  // no gap carried to the next page
            nextPage();
        }
        // A section without blocks still gives one blank page, while an empty page left by a final
        // split is dropped.
        if (!page.blocks.empty() || sp.pages.empty()) sp.pages.push_back(std::move(page));
        if (rollPage) {
            // On a roll y ends as the height of all the blocks; margins and footer are added to
            // it.
            for (Page& p : sp.pages) p.size.setHeight(y + m.height() + sp.footerHeight);
        }
        laidOut.push_back(std::move(sp));
    }

    int pageCount = 0;
    for (const SectionPages& sp : laidOut) pageCount += int(sp.pages.size());

    auto pageSizeOf = [](const QSizeF& size) {
        // An exact match keeps Qt from replacing the size with a standard one close to it.
        return QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch);
    };
    // Checked before the first section's first page is read below.
    if (laidOut.empty()) throw PdfBuildError("A PDF needs at least one page");
    writer.setPageLayout(QPageLayout(pageSizeOf(laidOut.front().pages.front().size), QPageLayout::Portrait, QMarginsF()));

    // Declared after the writer, so it is destroyed first if one of the errors below is thrown.
    QPainter painter;
    if (!painter.begin(&writer)) throw PdfBuildError("The PDF writer could not start");
    painter.setRenderHint(QPainter::Antialiasing);
    int pageNumber = 0;
    for (const SectionPages& sp : laidOut) {
        const Insets& m = sp.section->format.margins;
        for (const Page& page : sp.pages) {
            // Starting the painter opens the first page, whose layout was set above. Later pages
            // need theirs set before newPage, which applies it.
            if (pageNumber > 0) {
                writer.setPageLayout(QPageLayout(pageSizeOf(page.size), QPageLayout::Portrait, QMarginsF()));
                if (!writer.newPage()) throw PdfBuildError("The PDF writer could not add a page");
            }
            ++pageNumber;
            const double k = ctx.unitsPerPoint();
            // The scale is set anew for each page, not multiplied onto the last one; from here on
            // all coordinates are points.
            painter.resetTransform();
            painter.scale(k, k);
            const double contentWidth = page.size.width() - m.width();
            const double contentBottom = page.size.height() - m.bottom - sp.footerHeight;
            painter.save();
            // Cuts off a block taller than the page before it reaches the footer. The restore
            // below lifts the clip, as the footer lies outside it.
            painter.setClipRect(QRectF(m.left, m.top, contentWidth, contentBottom - m.top));
            for (const Placed& p : page.blocks)
                p.element->paint(ctx, painter, QRectF(m.left, m.top + p.y, contentWidth, p.height));
            painter.restore();
            if (sp.section->footer) {
                // Numbers run through all sections: the first page after a section of two is page
                // 3.
                const ElementPtr footer = sp.section->footer(pageNumber, pageCount);
                footer->paint(ctx, painter, QRectF(m.left, contentBottom, contentWidth, sp.footerHeight));
            }
        }
    }
    // Ending the painter completes the file, so the bytes are read only after it.
    if (!painter.end()) throw PdfBuildError("The PDF writer could not finish the file");
    buffer.close();
    if (buffer.data().isEmpty()) throw PdfBuildError("The PDF writer produced no bytes");
    return buffer.data();
}

}  // namespace pdf
