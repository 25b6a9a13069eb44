/*
 * Builds the plain Qt pieces the inventory pages share: a tab bar that paints itself, card lists,
 * frameless scroll areas and margin-free columns. The tab bar measures its tabs in tabSizeHint(),
 * and paintEvent() draws inside the rectangles Qt lays out from those sizes. The other functions
 * create and set up one widget or layout and hand it back for the caller to place.
 */
#include "screens/inventory/inventory_widgets.h"

#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "screens/inventory/inventory_delegates.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"

namespace InventoryWidgets {

UnderlineTabBar::UnderlineTabBar(QWidget* parent) : QTabBar(parent) {
    setFont(AppTheme::font(13.5, 600));
    setExpanding(false);
    setUsesScrollButtons(false);  // the bar sits in a scroll area on narrow screens
    setDrawBase(false);
    setElideMode(Qt::ElideNone);
    setFocusPolicy(Qt::TabFocus);
}

QSize UnderlineTabBar::tabSizeHint(int index) const {
    // This leaves 16 pixels on either side of the text: a text 80 wide gets a tab 112 by 42.
    return {QFontMetrics(font()).horizontalAdvance(tabText(index)) + 32, 42};
}

void UnderlineTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = AppPalette::primaryAccent(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), AppPalette::border(this));
    for (int i = 0; i < count(); ++i) {
        const QRect r = tabRect(i);
        const bool chosen = i == currentIndex();
        p.setFont(font());
        p.setPen(chosen ? accent : AppPalette::muted(this));
        p.drawText(r, Qt::AlignCenter, tabText(i));
        if (!chosen) continue;
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        // For a tab 112 by 42 at the top left, the line is 92 wide and runs from y 38.5 to 41.5,
        // over the hairline.
        p.drawRoundedRect(QRectF(r.left() + 10, r.bottom() - 2.5, r.width() - 20, 3), 1.5, 1.5);
        if (hasFocus()) {
            p.setPen(QPen(accent, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(r).adjusted(4, 5, -4, -7), 6, 6);
        }
    }
}

QListView* cardList(QWidget* parent, bool fitted) {
    QListView* view = fitted ? new FitListView(parent) : new QListView(parent);
    view->setFrameShape(QFrame::NoFrame);
    view->setMouseTracking(true);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cards may differ in height, so the view must ask for the size of each row.
    view->setUniformItemSizes(false);
    view->setResizeMode(QListView::Adjust);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cards draw their own surface on what the view sits on.
    view->viewport()->setAutoFillBackground(false);
    view->setAttribute(Qt::WA_TranslucentBackground);
    return view;
}

QWidget* scrolled(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the controls inside, which the area scrolls into view; the area is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    // setWidget() turns the content's background fill on, so it has to be turned off after that
    // call, not before.
    content->setAutoFillBackground(false);
    return scroll;
}

QVBoxLayout* tightColumn(QWidget* host, int spacing) {
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

}  // namespace InventoryWidgets
