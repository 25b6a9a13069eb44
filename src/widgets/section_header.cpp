/*
 * Shows a title and subtitle with an optional control, placed beside or under them according to
 * the width. The header widget builds the labels and leaves their placing to its own layout, which
 * has one place for the heading and one for the control. Measuring and placing share doLayout():
 * heightForWidth() runs it without moving anything, setGeometry() runs it and moves the widgets.
 * Just the applying run updates the flag behind trailingBeside(), so the answer describes the last
 * placement.
 */
#include "widgets/section_header.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidgetItem>

#include <algorithm>
#include <cmath>

#include "theme/app_theme.h"

SectionHeader::SectionHeader(const QString& title, const QString& subtitle, QWidget* trailing, QWidget* parent)
    : QWidget(parent), trailing_(trailing) {
    auto* heading = new QWidget(this);
    auto* column = new QVBoxLayout(heading);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    title_ = new QLabel(title, heading);
    title_->setFont(AppTheme::font(16.5, 700));
    title_->setWordWrap(true);
    subtitle_ = new QLabel(subtitle, heading);
    subtitle_->setFont(AppTheme::font(12.5));
    subtitle_->setWordWrap(true);
    subtitle_->setProperty("tone", "muted");
    column->addWidget(title_);
    column->addWidget(subtitle_);
    // Passing this widget as the parent installs the layout on it and gives it ownership;
    // trailingBeside() relies on that for its cast.
    new SectionHeaderLayout(heading, trailing_, this);
}

QString SectionHeader::title() const { return title_->text(); }
QString SectionHeader::subtitle() const { return subtitle_->text(); }

bool SectionHeader::trailingBeside() const {
    return trailing_ != nullptr && static_cast<SectionHeaderLayout*>(layout())->beside();
}

SectionHeaderLayout::SectionHeaderLayout(QWidget* heading, QWidget* trailing, QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    // Makes the heading a child of the widget being laid out. The item created next merely wraps
    // it.
    addChildWidget(heading);
    heading_ = new QWidgetItem(heading);
    if (trailing != nullptr) {
        addChildWidget(trailing);
        trailing_ = new QWidgetItem(trailing);
    }
}

// Deletes the wrapping items; the widgets themselves belong to their parent.
SectionHeaderLayout::~SectionHeaderLayout() {
    delete heading_;
    delete trailing_;
}

void SectionHeaderLayout::addItem(QLayoutItem* item) {
    // The two places are fixed at construction.
    delete item;
}

QLayoutItem* SectionHeaderLayout::itemAt(int index) const {
    if (index == 0) return heading_;
    if (index == 1) return trailing_;
    return nullptr;
}

// The swap leaves null in the place, so the item passes to the caller and the destructor does not
// delete it again.
QLayoutItem* SectionHeaderLayout::takeAt(int index) {
    QLayoutItem* item = nullptr;
    if (index == 0) std::swap(item, heading_);
    else if (index == 1) std::swap(item, trailing_);
    return item;
}

int SectionHeaderLayout::count() const { return (heading_ != nullptr ? 1 : 0) + (trailing_ != nullptr ? 1 : 0); }

// Word-wrapped labels need more height as the width shrinks, so the plain size hint serves only a
// heading without that dependence.
int SectionHeaderLayout::headingHeight(int width) const {
    if (heading_ == nullptr) return 0;
    return heading_->hasHeightForWidth() ? heading_->heightForWidth(width) : heading_->sizeHint().height();
}

QSize SectionHeaderLayout::sizeHint() const {
    const QSize h = heading_ != nullptr ? heading_->sizeHint() : QSize();
    if (trailing_ == nullptr) return h;
    const QSize t = trailing_->sizeHint();
    // Asks for enough width to hold both side by side; a narrower width is handled in doLayout().
    return {h.width() + static_cast<int>(SectionHeaderArrangement::gapBeside) + t.width(), std::max(h.height(), t.height())};
}

QSize SectionHeaderLayout::minimumSize() const {
    const QSize h = heading_ != nullptr ? heading_->minimumSize() : QSize();
    if (trailing_ == nullptr) return h;
    // The control gives way (beside the heading it is cut to its share), so only the heading sets the width.
    const QSize t = trailing_->minimumSize();
    return {h.width(), std::max(h.height(), t.height())};
}

int SectionHeaderLayout::heightForWidth(int width) const {
    // The cast lets a const call share the code: with apply false, doLayout() writes no member and
    // moves no widget.
    return const_cast<SectionHeaderLayout*>(this)->doLayout(QRect(0, 0, width, 0), false);
}

void SectionHeaderLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

int SectionHeaderLayout::doLayout(const QRect& rect, bool apply) {
    const int width = rect.width();
    if (trailing_ == nullptr) {
        const int h = headingHeight(width);
        if (apply && heading_ != nullptr) heading_->setGeometry(QRect(rect.topLeft(), QSize(width, h)));
        return h;
    }
    const QSize t = trailing_->sizeHint();
    const bool beside = SectionHeaderArrangement::beside(width);
    if (apply) beside_ = beside;
    if (beside) {
        // The control gets its hinted width up to its share, rounded down. Were the share 150, a
        // hint of 200 would be cut to 150 and one of 90 kept; the heading takes what remains after
        // the gap, never less than 0.
        const int maxTrailing = static_cast<int>(std::floor(SectionHeaderArrangement::maxTrailingWidth(width)));
        const int tw = std::clamp(t.width(), 0, std::max(0, maxTrailing));
        const int hw = std::max(0, width - tw - static_cast<int>(SectionHeaderArrangement::gapBeside));
        const int th = trailing_->hasHeightForWidth() ? trailing_->heightForWidth(tw) : t.height();
        const int hh = headingHeight(hw);
        // The taller of the two sets the row and the other is centred in it: beside a heading 40
        // high, a control 30 high starts 5 lower.
        const int rowHeight = std::max(hh, th);
        if (apply) {
            heading_->setGeometry(QRect(rect.left(), rect.top() + (rowHeight - hh) / 2, hw, hh));
            // Straight to the widget: its own minimum must not push it past its share.
            const QRect r(rect.left() + width - tw, rect.top() + (rowHeight - th) / 2, tw, th);
            if (QWidget* w = trailing_->widget()) w->setGeometry(r);
            else trailing_->setGeometry(r);
        }
        return rowHeight;
    }
    const int hh = headingHeight(width);
    // Under the heading the control keeps its hinted width at the left edge, and is narrowed only
    // when the header itself is narrower.
    const int tw = std::min(t.width(), width);
    const int th = trailing_->hasHeightForWidth() ? trailing_->heightForWidth(tw) : t.height();
    const int gap = static_cast<int>(SectionHeaderArrangement::gapUnder);
    if (apply) {
        heading_->setGeometry(QRect(rect.left(), rect.top(), width, hh));
        const QRect r(rect.left(), rect.top() + hh + gap, tw, th);
        if (QWidget* w = trailing_->widget()) w->setGeometry(r);
        else trailing_->setGeometry(r);
    }
    // Uses the same heights and gap as the placing above, so the measured height matches what
    // setGeometry() fills.
    return hh + gap + th;
}
