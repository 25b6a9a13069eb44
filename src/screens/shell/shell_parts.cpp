/*
 * Builds the frame around the module view: the header, the collapsible sidebar, and the strip that
 * serves as rail or bottom bar. These widgets never touch the store. Their owner pushes in texts,
 * selection and what is offered through setters, and the sidebar and the strip report clicks as
 * signals that carry an index. An entry's position, its button-group id and that index are the
 * same number. A click checks its entry at once, so an owner that turns the change down must call
 * setSelected() with the index still shown.
 */
#include "screens/shell/shell_parts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "screens/shell/module_registry.h"
#include "screens/shell/nav_button.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/box_shadow.h"

namespace {

QColor argb(quint32 v) { return QColor::fromRgba(v); }

// Built at program start, before there is an application object. That works for QColor, a plain
// value, but would not for a pixmap or an icon drawn into one.
const QColor teal = argb(0xFF0A847A);
const QColor navy = argb(0xFF0B2C54);
const QColor ochre = argb(0xFFE7C472);

// "TA" on a gradient tile, with the word beside it in the compact header.
class BrandMark : public QWidget {
public:
    enum class Look { HeaderChip, SidebarTile };
    BrandMark(Look look, QWidget* parent) : QWidget(parent), look_(look) {
        setFixedSize(look == Look::HeaderChip ? QSize(118, 36) : QSize(36, 36));
        setAccessibleName(QStringLiteral("Tamberlo"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by half a pixel so that the outline of the sidebar tile falls on whole pixels.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (look_ == Look::HeaderChip) {
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, teal);
            g.setColorAt(1, navy);
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawRoundedRect(r, 10, 10);
            p.setPen(Qt::white);
            p.setFont(AppTheme::font(13, 900));
            p.drawText(QRectF(10, 0, 24, r.height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TA"));
            p.setFont(AppTheme::font(14, 800));
            // The word starts at 36, to the right of the "TA" box that ends at 34, and stops 4
            // pixels before the chip's right edge.
            p.drawText(QRectF(36, 0, r.width() - 40, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                       QStringLiteral("Tamberlo"));
            return;
        }
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, navy);
        g.setColorAt(1, teal);
        p.setBrush(g);
        p.setPen(QPen(AppPalette::withOpacity(ochre, 0.48), 1));
        p.drawRoundedRect(r, 11, 11);
        p.setPen(Qt::white);
        p.setFont(AppTheme::font(14, 900));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("TA"));
    }

private:
    Look look_;
};

// The button shows no text, so the tip doubles as its accessible name. The colour is fixed in the
// icon when it is made: a change of theme needs a new icon, as setDarkShown() does for the theme
// button.
QPushButton* iconButton(AppIcon icon, const QColor& color, const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setProperty("variant", "text");
    b->setIcon(AppIcons::icon(icon, color, 22));
    b->setIconSize(QSize(22, 22));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setFixedSize(40, 40);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

// ---- SearchBox

SearchBox::SearchBox(QWidget* parent) : QAbstractButton(parent) {
    // Looks like a text field but is a button: it takes clicks and no typing. Without a focus
    // policy, a click on it leaves the keyboard where it was.
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Search"));
}

// The mode changes the hint and the "Ctrl+K" cap but not the size, so a repaint is enough.
void SearchBox::setCompact(bool compact) {
    compact_ = compact;
    update();
}

QString SearchBox::hint() const {
    return compact_ ? QStringLiteral("Search items, parties...")
                    : QStringLiteral("Search items, parties, invoices... (Ctrl+K)");
}

void SearchBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(AppPalette::border(this), 1));
    p.setBrush(AppPalette::surfaceAlt(this));
    p.drawRoundedRect(r, 12, 12);
    const QColor muted = AppPalette::muted(this);
    AppIcons::paint(p, AppIcon::Search, QRectF(12, (r.height() - 18) / 2, 18, 18), muted);
    // The right end of the room for the hint. It moves left when the key cap is drawn.
    qreal right = r.width() - 12;
    if (!compact_) {
        p.setFont(AppTheme::font(11, 700));
        const QString cap = QStringLiteral("Ctrl+K");
        const qreal capW = p.fontMetrics().horizontalAdvance(cap) + 12;
        // The cap gives way to the hint in a narrow box: a cap 50 wide needs a box wider than 170.
        // In a box 300 wide it starts at 238, and the hint gets the 192 pixels from 38 to 230.
        if (r.width() > capW + 120) {
            const QRectF capBox(right - capW, (r.height() - 22) / 2, capW, 22);
            p.setPen(QPen(AppPalette::border(this), 1));
            p.setBrush(AppPalette::surface(this));
            p.drawRoundedRect(capBox, 6, 6);
            p.setPen(muted);
            p.drawText(capBox, Qt::AlignCenter, cap);
            right = capBox.left() - 8;
        }
    }
    p.setFont(AppTheme::font(13.5));
    p.setPen(muted);
    // Below a width of 50 the difference would turn negative, so it is held at 0.
    const QRectF textBox(38, 0, std::max<qreal>(0, right - 38), r.height());
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(hint(), Qt::ElideRight, int(textBox.width())));
}

// ---- ShellHeader

ShellHeader::ShellHeader(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("shellHeader"));
    // The margins of 11 above and below leave 40 pixels, the height of the icon buttons.
    setFixedHeight(62);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 11, 16, 11);
    row->setSpacing(0);

    brand_ = new BrandMark(BrandMark::Look::HeaderChip, this);
    row->addWidget(brand_);
    row->addSpacing(8);
    search_ = new SearchBox(this);
    search_->setObjectName(QStringLiteral("searchBox"));
    row->addWidget(search_, 1);
    row->addSpacing(10);

    firm_ = new QPushButton(this);
    firm_->setObjectName(QStringLiteral("firmSwitcher"));
    firm_->setProperty("variant", "chip");
    firm_->setIcon(AppIcons::icon(AppIcon::Storefront, teal, 18));
    firm_->setToolTip(QStringLiteral("Switch Firm"));
    firm_->setCursor(Qt::PointingHandCursor);
    firm_->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(firm_);
    row->addSpacing(8);
    sync_ = iconButton(AppIcon::CloudDone, argb(0xFF047857), QStringLiteral("Sync Data"), this);
    sync_->setObjectName(QStringLiteral("syncButton"));
    row->addWidget(sync_);
    theme_ = iconButton(AppIcon::Moon, AppPalette::primaryAccent(this), QStringLiteral("Dark Mode"), this);
    theme_->setObjectName(QStringLiteral("themeToggle"));
    row->addWidget(theme_);
    row->addSpacing(6);
    quick_ = new QPushButton(QStringLiteral("Quick +"), this);
    quick_->setObjectName(QStringLiteral("quickCreateButton"));
    quick_->setIcon(AppIcons::icon(AppIcon::Add, Qt::white, 18));
    quick_->setCursor(Qt::PointingHandCursor);
    row->addWidget(quick_);
    // Has to come last, since it reaches into widgets made above. Until the owner sets another
    // layout, the brand chip is hidden and the buttons show.
    setLayoutMode(ShellLayout::Sidebar);
}

// Rail and Sidebar give the same header. The theme button is left alone and so stays in the
// compact header, beside the brand and the search box.
void ShellHeader::setLayoutMode(ShellLayout layout) {
    const bool compact = layout == ShellLayout::Compact;
    brand_->setVisible(compact);
    search_->setCompact(compact);
    firm_->setVisible(!compact);
    sync_->setVisible(!compact);
    quick_->setVisible(!compact);
}

void ShellHeader::setFirmName(const QString& name) {
    firmName_ = name;
    // The name is cut to 180 pixels first and its "&" doubled afterwards. The other way round, the
    // added signs would count towards the width and the cut could split a pair, leaving a single
    // "&" to be read as a mnemonic.
    const QFontMetrics fm(firm_->font());
    // A firm name may hold "&", which a button would take for a mnemonic.
    firm_->setText(fm.elidedText(name, Qt::ElideRight, 180).replace(QLatin1Char('&'), QStringLiteral("&&")) +
                   QStringLiteral("  ▾"));
    // Screen readers get the whole name, without the cut, the doubled signs or the arrow.
    firm_->setAccessibleName(name);
}

// Changes the tip and the accessible name; the cloud icon stays the same in both states.
void ShellHeader::setSignedIn(bool signedIn) {
    const QString tip = signedIn ? QStringLiteral("Live Sync with Supabase Cloud") : QStringLiteral("Sync Data");
    sync_->setToolTip(tip);
    sync_->setAccessibleName(tip);
}

// Icon and tip name what a click would switch to: while dark is shown, a sun and "Light Mode". The
// colour follows the flag passed in. Nothing here changes the theme itself.
void ShellHeader::setDarkShown(bool dark) {
    const QString tip = dark ? QStringLiteral("Light Mode") : QStringLiteral("Dark Mode");
    theme_->setIcon(AppIcons::icon(dark ? AppIcon::Sun : AppIcon::Moon, AppPalette::colors(dark).primaryAccent, 22));
    theme_->setToolTip(tip);
    theme_->setAccessibleName(tip);
    firm_->setIcon(AppIcons::icon(AppIcon::Storefront, teal, 18));
    update();
}

void ShellHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppPalette::surface(this));
    p.fillRect(QRect(0, height() - 1, width(), 1), AppPalette::border(this));
}

// ---- ShellSidebar

ShellSidebar::ShellSidebar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shellSidebar"));
    setFixedWidth(expandedWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 14);
    column->setSpacing(12);

    auto* brandRow = new QHBoxLayout;
    brandRow->setContentsMargins(16, 0, 10, 0);
    brandRow->setSpacing(10);
    auto* tile = new BrandMark(BrandMark::Look::SidebarTile, this);
    new ShadowCaster(tile, 11, [] { return QList<BoxShadow>{{AppPalette::withOpacity(teal, 0.35), QPointF(0, 4), 12, 0}}; });
    brandRow->addWidget(tile);
    // One wrapper for both labels, so that applyCollapsed() can hide them together.
    brandWords_ = new QWidget(this);
    auto* words = new QVBoxLayout(brandWords_);
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(1);
    auto* name = new QLabel(QStringLiteral("Tamberlo"), brandWords_);
    name->setFont(AppTheme::font(16, 900));
    name->setStyleSheet(QStringLiteral("color: white;"));
    businessType_ = new QLabel(brandWords_);
    businessType_->setObjectName(QStringLiteral("sidebarBusinessType"));
    businessType_->setFont(AppTheme::font(10.5, 600));
    businessType_->setStyleSheet(QStringLiteral("color: %1;").arg(ochre.name()));
    words->addWidget(name);
    words->addWidget(businessType_);
    brandRow->addWidget(brandWords_, 1);
    collapse_ = new QPushButton(this);
    collapse_->setObjectName(QStringLiteral("sidebarCollapse"));
    collapse_->setProperty("variant", "text");
    collapse_->setFixedSize(28, 28);
    collapse_->setIconSize(QSize(18, 18));
    collapse_->setCursor(Qt::PointingHandCursor);
    brandRow->addWidget(collapse_);
    column->addLayout(brandRow);

    newSale_ = new QPushButton(QStringLiteral("New Sale Invoice"), this);
    newSale_->setObjectName(QStringLiteral("newSaleInvoice"));
    newSale_->setIcon(AppIcons::icon(AppIcon::Add, Qt::white, 18));
    newSale_->setCursor(Qt::PointingHandCursor);
    newSale_->setToolTip(QStringLiteral("New Sale Invoice"));
    auto* saleRow = new QHBoxLayout;
    saleRow->setContentsMargins(12, 0, 12, 0);
    saleRow->addWidget(newSale_);
    column->addLayout(saleRow);
    connect(newSale_, &QPushButton::clicked, this, &ShellSidebar::newSaleInvoice);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list's Tab stop is its selected entry, not the scroll area around it.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Made without a parent; setWidget() below hands it to the scroll area, which then owns it
    // together with its rows.
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(12, 10, 12, 10);
    rows->setSpacing(3);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    const auto& all = moduleEntries();
    for (int i = 0; i < int(all.size()); ++i) {
        auto* b = new NavButton(NavButton::Look::SidebarRow, all[i].label, all[i].icon, list);
        b->setObjectName(QStringLiteral("sidebarEntry%1").arg(i));
        // The group id is the navigation index, which lets setSelected() look a button up
        // directly.
        group_->addButton(b, i);
        entries_.append(b);
        rows->addWidget(b);
        // Bound to clicked and not to toggled: setSelected() checks an entry without sending
        // navigate, so the owner can answer the signal with it and not start a loop.
        connect(b, &QAbstractButton::clicked, this, [this, i] { emit navigate(i); });
    }
    rows->addStretch();
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    userBox_ = new QFrame(this);
    userBox_->setObjectName(QStringLiteral("sidebarUserBox"));
    // The selector names the box because a QLabel is a QFrame too: a rule for plain QFrame would
    // put the border and background on the labels inside as well.
    userBox_->setStyleSheet(QStringLiteral("QFrame#sidebarUserBox { background: #102038; border: 1px solid #1E3354;"
                                           " border-radius: 12px; }"));
    auto* userRow = new QHBoxLayout(userBox_);
    userRow->setContentsMargins(10, 9, 10, 9);
    userRow->setSpacing(10);
    auto* badge = new QLabel(userBox_);
    QPixmap badgePixmap(56, 56);
    // 56 real pixels at ratio 2 make a 28-pixel badge that stays sharp on dense screens. The
    // drawing below therefore uses coordinates from 0 to 28.
    badgePixmap.setDevicePixelRatio(2);
    badgePixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter bp(&badgePixmap);
        bp.setRenderHint(QPainter::Antialiasing);
        bp.setPen(Qt::NoPen);
        bp.setBrush(teal);
        bp.drawEllipse(QRectF(0, 0, 28, 28));
        AppIcons::paint(bp, AppIcon::ShieldCheck, QRectF(6, 6, 16, 16), Qt::white);
    }
    badge->setPixmap(badgePixmap);
    badge->setFixedSize(28, 28);
    badge->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    userRow->addWidget(badge);
    auto* userText = new QVBoxLayout;
    userText->setSpacing(1);
    userName_ = new QLabel(userBox_);
    userName_->setObjectName(QStringLiteral("sidebarUserName"));
    userName_->setFont(AppTheme::font(11.5, 700));
    userName_->setStyleSheet(QStringLiteral("color: white; background: transparent; border: none;"));
    userLine_ = new QLabel(userBox_);
    userLine_->setObjectName(QStringLiteral("sidebarUserLine"));
    userLine_->setFont(AppTheme::font(10));
    userLine_->setStyleSheet(QStringLiteral("color: rgba(255,255,255,153); background: transparent; border: none;"));
    userText->addWidget(userName_);
    userText->addWidget(userLine_);
    userRow->addLayout(userText, 1);
    auto* userWrap = new QHBoxLayout;
    userWrap->setContentsMargins(12, 0, 12, 0);
    userWrap->addWidget(userBox_);
    column->addLayout(userWrap);

    connect(collapse_, &QPushButton::clicked, this, &ShellSidebar::collapseToggled);

    widthAnimation_ = new QVariantAnimation(this);
    widthAnimation_->setDuration(200);
    widthAnimation_->setEasingCurve(QEasingCurve::InOutCubic);
    // Each step sets a fixed width, so the layout around the sidebar moves along with the
    // animation.
    connect(widthAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setFixedWidth(v.toInt()); });
    // Brings texts, icons and margins in line with collapsed_. It must follow the creation of all
    // the widgets it changes.
    applyCollapsed();
}

// An index without an entry clears the selection, so no entry stays highlighted for a page that is
// not in the list.
void ShellSidebar::setSelected(int navIndex) {
    if (auto* b = group_->button(navIndex)) b->setChecked(true);
    else if (auto* checked = group_->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for this one change.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

// A hidden entry keeps its id and its place in entries_, so the indices of the others do not
// shift, and the arrow keys pass over it. An index out of range is ignored.
void ShellSidebar::setEntryOffered(int navIndex, bool offered) {
    if (navIndex >= 0 && navIndex < entries_.size()) entries_[navIndex]->setHidden(!offered);
}

void ShellSidebar::setNewSaleOffered(bool offered) { newSale_->setHidden(!offered); }

// Asking for the state already set does nothing, even while the animation is still on its way
// there.
void ShellSidebar::setCollapsed(bool collapsed, bool animate) {
    if (collapsed_ == collapsed) return;
    collapsed_ = collapsed;
    const int target = collapsed ? collapsedWidth : expandedWidth;
    widthAnimation_->stop();
    if (animate) {
        // Starts from the present width and not from a fixed end, so a second click halfway turns
        // the movement round without a jump.
        widthAnimation_->setStartValue(width());
        widthAnimation_->setEndValue(target);
        widthAnimation_->start();
    } else {
        setFixedWidth(target);
    }
    // The contents change at once in both cases; with animation, the width follows them over the
    // next 200 ms.
    applyCollapsed();
}

void ShellSidebar::applyCollapsed() {
    brandWords_->setVisible(!collapsed_);
    userBox_->setVisible(!collapsed_);
    // Without its text the button shrinks to the plus icon, and the tip set in the constructor
    // still names it.
    newSale_->setText(collapsed_ ? QString() : QStringLiteral("New Sale Invoice"));
    collapse_->setIcon(AppIcons::icon(collapsed_ ? AppIcon::ChevronRight : AppIcon::ChevronLeft,
                                      AppPalette::withOpacity(Qt::white, 0.7), 18));
    collapse_->setToolTip(collapsed_ ? QStringLiteral("Expand") : QStringLiteral("Collapse"));
    for (auto* b : entries_) b->setCollapsed(collapsed_);
    // The list widget is not kept as a member, so its layout is reached through the first entry's
    // parent.
    auto* rows = entries_.isEmpty() ? nullptr : entries_.front()->parentWidget()->layout();
    if (rows) rows->setContentsMargins(collapsed_ ? 14 : 12, 10, collapsed_ ? 14 : 12, 10);
}

void ShellSidebar::setBusinessType(const QString& text) { businessType_->setText(text); }

// Labels show at most 160 pixels of each text. The whole text goes into the tip and the "fullText"
// property, which userName() and userLine() read, so they never return a shortened one. Before the
// first call they return empty strings.
void ShellSidebar::setUser(const QString& name, const QString& secondLine) {
    const QFontMetrics nameFm(userName_->font());
    const QFontMetrics lineFm(userLine_->font());
    userName_->setText(nameFm.elidedText(name, Qt::ElideRight, 160));
    userName_->setToolTip(name);
    userLine_->setText(lineFm.elidedText(secondLine, Qt::ElideRight, 160));
    userLine_->setToolTip(secondLine);
    userName_->setProperty("fullText", name);
    userLine_->setProperty("fullText", secondLine);
}

QString ShellSidebar::userName() const { return userName_->property("fullText").toString(); }
QString ShellSidebar::userLine() const { return userLine_->property("fullText").toString(); }

// Uses fixed colours and does not ask the theme. The last fill is a 1-pixel line along the right
// edge.
void ShellSidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, argb(0xFF060F1E));
    g.setColorAt(1, argb(0xFF0C1E38));
    p.fillRect(rect(), g);
    p.fillRect(QRect(width() - 1, 0, 1, height()), argb(0xFF1E3354));
}

// ---- ShellNavStrip

ShellNavStrip::ShellNavStrip(Kind kind, QWidget* parent) : QFrame(parent), kind_(kind) {
    setProperty("themeRole", kind == Kind::Rail ? "rail" : "navigation");
    // Has the background drawn from the style sheet, where the themeRole property can select the
    // rule.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(kind == Kind::Rail ? QStringLiteral("shellRail") : QStringLiteral("shellBottomBar"));
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    QBoxLayout* box = nullptr;
    if (kind == Kind::Rail) {
        box = new QVBoxLayout(this);
        box->setContentsMargins(4, 8, 4, 8);
        box->setSpacing(2);
        // The 80 pixels of a rail entry plus 4 on each side. The bar's height of 68 is likewise 64
        // plus 2 above and below.
        setFixedWidth(88);
        const auto& all = moduleEntries();
        for (int i = 0; i < int(all.size()); ++i) {
            auto* b = new NavButton(NavButton::Look::Rail, all[i].railLabel, all[i].icon, this);
            // NavButton uses its label as the tip, here the short one. This puts the full one
            // back: "POS" gets the tip "POS Terminal".
            b->setToolTip(all[i].label);
            entries_.append(b);
        }
    } else {
        box = new QHBoxLayout(this);
        box->setContentsMargins(4, 2, 4, 2);
        box->setSpacing(0);
        setFixedHeight(68);
        for (const auto& d : compactDestinations())
            entries_.append(new NavButton(NavButton::Look::BottomBar, d.label, d.icon, this));
    }
    // Shared by both kinds, but the numbers differ in meaning: on the rail i is a navigation
    // index, on the bottom bar a destination from 0 to 4, where 4 is "More". An owner has to map
    // the index with compactDestinationFor() before it selects on the bar.
    for (int i = 0; i < entries_.size(); ++i) {
        auto* b = entries_[i];
        // Builds on the object name set above, for example "shellRailEntry3".
        b->setObjectName(QStringLiteral("%1Entry%2").arg(objectName()).arg(i));
        group_->addButton(b, i);
        // Bar entries share the width equally; rail entries keep their own height and the stretch
        // below holds them at the top.
        box->addWidget(b, kind == Kind::BottomBar ? 1 : 0);
        connect(b, &QAbstractButton::clicked, this, [this, i] { emit chosen(i); });
    }
    if (kind == Kind::Rail) box->addStretch();
}

// Unlike the sidebar, an unknown destination leaves the present selection as it is.
void ShellNavStrip::setSelected(int destination) {
    if (auto* b = group_->button(destination)) b->setChecked(true);
}

// Gives -1 while no entry is checked.
int ShellNavStrip::selected() const { return group_->checkedId(); }

void ShellNavStrip::setEntryOffered(int destination, bool offered) {
    if (destination >= 0 && destination < entries_.size()) entries_[destination]->setHidden(!offered);
}
