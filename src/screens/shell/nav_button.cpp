/*
 * Draws one navigation entry in three looks and moves the keyboard between entries. An entry finds
 * its neighbours through its QButtonGroup, and being checked decides both the highlight and
 * whether Tab stops on it. Arrow keys shift the focus without changing the selection; Enter clicks
 * the focused entry. The sidebar row paints with fixed dark colours, while the rail and the bottom
 * bar share one path that reads the current theme on each paint.
 */
#include "screens/shell/nav_button.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/focus_ring.h"

namespace {
// Takes 0xAARRGGBB. The QColor constructor for a QRgb would ignore the alpha byte; fromRgba()
// keeps it.
QColor argb(quint32 v) { return QColor::fromRgba(v); }
}  // namespace

NavButton::NavButton(Look look, const QString& label, AppIcon icon, QWidget* parent)
    : QAbstractButton(parent), look_(look), icon_(icon) {
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // One Tab stop for the whole list: the selected entry. The arrows reach the others, and a
    // click never moves the keyboard away from what the user was typing in.
    setFocusPolicy(Qt::NoFocus);
    // In an exclusive group, checking one entry unchecks the previous one, so the Tab stop moves
    // along with the selection. Arrow keys can still reach the others, as setFocus() works
    // whatever the focus policy is.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus); });
    setToolTip(label);
    setAccessibleName(label);
}

void NavButton::keyPressEvent(QKeyEvent* event) {
    // A bottom bar runs sideways and the other looks run downwards. An arrow across that direction
    // leaves step at 0 and goes to the base class.
    const bool along = look_ == Look::BottomBar;
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Up: step = along ? 0 : -1; break;
    case Qt::Key_Down: step = along ? 0 : 1; break;
    case Qt::Key_Left: step = along ? -1 : 0; break;
    case Qt::Key_Right: step = along ? 1 : 0; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The Enter key of the number pad carries KeypadModifier, so it has to be let through as
        // well. With Ctrl, Shift or Alt held the key goes on to the base class.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            click();
            return;
        }
        break;
    default: break;
    }
    const QList<QAbstractButton*> entries = group() ? group()->buttons() : QList<QAbstractButton*>();
    if (step == 0 || entries.isEmpty()) return QAbstractButton::keyPressEvent(event);
    const int at = int(entries.indexOf(this));
    // Hidden and disabled entries are stepped over: from entry 3, Down with entry 4 hidden puts
    // the focus on 5.
    for (int i = at + step; i >= 0 && i < entries.size(); i += step) {
        QAbstractButton* next = entries[i];
        if (next->isVisible() && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    event->accept();  // the first and last entries go no further
}

// The size hint depends on the flag, so the layout must be told as well as the painter. The other
// two looks ignore the flag.
void NavButton::setCollapsed(bool collapsed) {
    collapsed_ = collapsed;
    updateGeometry();
    update();
}

QSize NavButton::sizeHint() const {
    switch (look_) {
    case Look::SidebarRow: return {collapsed_ ? 50 : 224, 44};
    case Look::Rail: return {80, 58};
    case Look::BottomBar: return {72, 64};
    }
    return {};
}

void NavButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    const QRectF r = QRectF(rect());

    if (look_ == Look::SidebarRow) {
        // The sidebar keeps its dark colours in both themes.
        if (selected) {
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, AppPalette::withOpacity(argb(0xFF0A847A), 0.28));
            g.setColorAt(1, AppPalette::withOpacity(argb(0xFF0B2C54), 0.38));
            p.setBrush(g);
            p.setPen(QPen(AppPalette::withOpacity(argb(0xFFE7C472), 0.36), 1));
            // The half-pixel inset puts the 1-pixel border on pixel centres and keeps it from
            // being cut at the widget's edge.
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        } else if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(AppPalette::withOpacity(Qt::white, 0.05));
            p.drawRoundedRect(r, 12, 12);
        }
        // Collapsed, the 20-pixel icon is centred: at a width of 50 the inset is 15. Expanded it
        // starts at 12.
        const qreal inset = collapsed_ ? (r.width() - 20) / 2 : 12;
        const QRectF iconBox(inset, (r.height() - 20) / 2, 20, 20);
        if (selected) AppIcons::paintFilled(p, icon_, iconBox, argb(0xFF2EE6C5));
        else AppIcons::paint(p, icon_, iconBox, AppPalette::withOpacity(Qt::white, 0.6));
        // The sidebar is dark in both themes: its ring takes the dark theme's colour.
        if (hasFocus()) {
            p.save();
            p.setPen(QPen(AppPalette::colors(true).primaryAccent, AppTheme::focusRingWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 11, 11);
            p.restore();
        }
        if (!collapsed_) {
            p.setFont(AppTheme::font(13.5, selected ? 800 : 500));
            p.setPen(selected ? QColor(Qt::white) : AppPalette::withOpacity(Qt::white, 0.7));
            // At a width of 224 the icon ends at 32, the text starts at 43 and has 173 pixels,
            // which leaves 8 free at the right.
            const QRectF textBox(iconBox.right() + 11, 0, r.width() - iconBox.right() - 11 - 8, r.height());
            p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                       p.fontMetrics().elidedText(text(), Qt::ElideRight, int(textBox.width())));
        }
        return;
    }

    const ThemeData theme = AppPalette::isDark(this) ? AppTheme::dark() : AppTheme::light();
    const ThemeData::Navigation& n = look_ == Look::Rail ? theme.navigationRail : theme.bottomNavigation;
    // The cap keeps the icon inside the 30-pixel pill, with at least 3 pixels above and below.
    const qreal iconSize = std::min<qreal>(n.iconSize, 24);
    const QRectF pill(r.center().x() - 28, look_ == Look::Rail ? 6 : 8, 56, 30);
    if (selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(n.indicator);
        p.drawRoundedRect(pill, 15, 15);
    }
    // Placed by the pill even when no pill is drawn, so the icon does not jump when the entry is
    // selected.
    const QRectF iconBox(pill.center().x() - iconSize / 2, pill.center().y() - iconSize / 2, iconSize, iconSize);
    const QColor iconColor = n.icon.resolve(selected);
    if (selected) AppIcons::paintFilled(p, icon_, iconBox, iconColor);
    else AppIcons::paint(p, icon_, iconBox, iconColor);
    const LabelTokens& label = selected ? n.selectedLabel : n.otherLabel;
    // The rail uses its own small size so that labels fit its narrow entries. The bottom bar takes
    // the theme's size, or 12 when the theme gives none.
    const qreal size = look_ == Look::Rail ? 10.5 : (label.size > 0 ? label.size : 12);
    p.setFont(AppTheme::font(size, label.weight));
    p.setPen(label.color.isValid() ? label.color : AppPalette::text(this));
    if (hasFocus()) FocusRing::paint(p, r.adjusted(1, 1, -1, -1), 12, this);
    // The label gets what is left below the pill: on a rail entry 58 high the pill ends at 36, so
    // the text runs from 38 down over 20 pixels.
    const QRectF textBox(2, pill.bottom() + 2, r.width() - 4, r.height() - pill.bottom() - 2);
    p.drawText(textBox, Qt::AlignHCenter | Qt::AlignTop,
               p.fontMetrics().elidedText(text(), Qt::ElideRight, int(textBox.width())));
}
