#include "screens/shell/app_shell.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "screens/entry_points.h"
#include "screens/online_store/online_store_screen.h"
#include "screens/shell/global_search_dialog.h"
#include "screens/shell/resume_watcher.h"
#include "screens/shell/shell_cloud.h"
#include "screens/shell/module_registry.h"
#include "screens/shell/shell_parts.h"
#include "screens/shell/shell_sheets.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "widgets/focus_return.h"
#include "widgets/message_bar.h"

namespace {
const QColor noticeGreen = QColor::fromRgba(0xFF047857);
}  // namespace

AppShell::AppShell(AppStore& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("appShell"));
    // The shell holds the keyboard for its keys when nothing inside does, but Tab never stops on it.
    setFocusPolicy(Qt::ClickFocus);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    sidebar_ = new ShellSidebar(this);
    rail_ = new ShellNavStrip(ShellNavStrip::Kind::Rail, this);
    row->addWidget(sidebar_);
    row->addWidget(rail_);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new ShellHeader(this);
    column->addWidget(header_);
    moduleHost_ = new QWidget(this);
    moduleHost_->setObjectName(QStringLiteral("moduleHost"));
    moduleLayout_ = new QVBoxLayout(moduleHost_);
    moduleLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(moduleHost_, 1);
    bottomBar_ = new ShellNavStrip(ShellNavStrip::Kind::BottomBar, this);
    column->addWidget(bottomBar_);
    row->addLayout(column, 1);

    fab_ = new QPushButton(this);
    fab_->setObjectName(QStringLiteral("quickCreateFab"));
    fab_->setToolTip(QStringLiteral("Quick Create"));
    fab_->setIcon(AppIcons::icon(AppIcon::Add, Qt::white, 24));
    fab_->setIconSize(QSize(24, 24));
    fab_->setFixedSize(56, 56);
    fab_->setStyleSheet(QStringLiteral("QPushButton { background: #0A847A; border: none; border-radius: 28px; }"
                                       "QPushButton:hover { background: #0C9488; }"));
    fab_->setCursor(Qt::PointingHandCursor);

    connect(header_->searchBox(), &QAbstractButton::clicked, this, &AppShell::openGlobalSearch);
    connect(header_->firmSwitcher(), &QPushButton::clicked, this, &AppShell::openFirmMenu);
    connect(header_->syncButton(), &QPushButton::clicked, this, &AppShell::runSync);
    connect(header_->themeToggle(), &QPushButton::clicked, this, [this] { store_.toggleThemeMode(); });
    connect(header_->quickCreateButton(), &QPushButton::clicked, this, &AppShell::openQuickCreateSheet);
    connect(fab_, &QPushButton::clicked, this, &AppShell::openQuickCreateSheet);
    connect(sidebar_, &ShellSidebar::navigate, this, [this](int i) { store_.setNavIndex(i); });
    connect(sidebar_, &ShellSidebar::newSaleInvoice, this, &AppShell::newSaleInvoice);
    connect(sidebar_, &ShellSidebar::collapseToggled, this, [this] {
        sidebarCollapsed_ = !sidebarCollapsed_;
        sidebar_->setCollapsed(sidebarCollapsed_, true);
    });
    connect(rail_, &ShellNavStrip::chosen, this, [this](int i) { store_.setNavIndex(i); });
    connect(bottomBar_, &ShellNavStrip::chosen, this, [this](int d) {
        if (d == compactMoreDestination) {
            openMoreModulesSheet();
            bottomBar_->setSelected(compactDestinationFor(store_.navIndex()));
        } else {
            store_.setNavIndex(d);
        }
    });

    // Shortcuts act while the focus is inside the shell; a modal sheet or dialog is a window of
    // its own, so they do not fire through it.
    const auto bind = [this](const QKeySequence& keys, auto action) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, action);
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_K), [this] { openGlobalSearch(); });
    bind(QKeySequence(Qt::Key_F2), [this] {
        if (mayTake(store_, GuardedAction::OpenPos)) store_.setNavIndex(navIndexOf(ModuleId::Pos));
    });
    bind(QKeySequence(Qt::Key_F3), [this] { newSaleInvoice(); });

    QPointer<AppShell> self(this);
    store_.setOnNotice([self](const QString& text, const QString& orderId) {
        if (self) self->showNewOrderNotice(text, orderId);
    });

    connect(&store_, &AppStore::changed, this, &AppShell::refresh);
    applyLayout(ShellLayout::Sidebar);
    refresh();
}

AppShell::~AppShell() {
    // The root view clears the store's notice callback when it stops showing the shell; a shell
    // deleted later must not clear the callback of the shell that replaced it.
}

void AppShell::refresh() {
    const int index = store_.navIndex();
    const auto firm = store_.activeFirm();
    const auto staff = store_.activeStaff();
    header_->setFirmName(firm->name);
    header_->setSignedIn(ShellCloud::signedIn(store_));
    header_->setDarkShown(AppPalette::isDark(this));
    sidebar_->setSelected(index);
    sidebar_->setBusinessType(firm->businessType);
    sidebar_->setUser(staff->name, !firm->email.isEmpty() ? firm->email : staff->role + QStringLiteral(" • F2 POS"));
    rail_->setSelected(navIndexOf(moduleForNavIndex(index)));
    bottomBar_->setSelected(compactDestinationFor(index));
    for (const ModuleEntry& entry : moduleEntries()) {
        const bool offered = mayOpen(store_, entry.id);
        sidebar_->setEntryOffered(navIndexOf(entry.id), offered);
        rail_->setEntryOffered(navIndexOf(entry.id), offered);
        if (navIndexOf(entry.id) < compactMoreDestination) bottomBar_->setEntryOffered(navIndexOf(entry.id), offered);
    }
    sidebar_->setNewSaleOffered(mayTake(store_, GuardedAction::NewSaleInvoice));
    showModule(moduleForNavIndex(index));
}

void AppShell::showModule(ModuleId module) {
    // A module keeps its view (and what is typed in it) until another module is chosen; it
    // refreshes itself on the store's notifications. A switch to a member who may not open the
    // module shown replaces it with the locked page, and a switch back rebuilds it.
    const bool allowed = mayOpen(store_, module);
    if (module == shownModule_ && module_ && allowed == shownAllowed_) return;
    // A module opened from a control inside the one shown (a "Go to ..." button, a quick action)
    // takes the keyboard with it; hiding the old one would hand the focus to whatever follows in
    // the window, such as the sidebar's collapse button.
    QWidget* holder = QApplication::focusWidget();
    const bool keyboardInModule = module_ && holder && (holder == module_ || module_->isAncestorOf(holder));
    if (module_) {
        moduleLayout_->removeWidget(module_);
        module_->hide();
        module_->deleteLater();
    }
    shownModule_ = module;
    shownAllowed_ = allowed;
    module_ = allowed ? createModuleView(module, store_, moduleHost_) : createLockedModuleView(module, store_, moduleHost_);
    moduleLayout_->addWidget(module_);
    fab_->raise();
    if (keyboardInModule) {
        // The new view is shown by its layout after this returns: the focus follows once it is.
        QTimer::singleShot(0, module_, [view = QPointer<QWidget>(module_)] {
            if (!view || !view->isVisible()) return;
            QWidget* now = QApplication::focusWidget();
            if (now && view->isAncestorOf(now)) return;
            FocusReturn::moveInside(view, true);
        });
    }
}

void AppShell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), AppPalette::bg(this));
}

void AppShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const ShellLayout wanted = shellLayoutForWidth(event->size().width());
    if (wanted != layout_ || !layoutApplied_) applyLayout(wanted);
    placeFab();
}

void AppShell::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!focusTaken_) {
        focusTaken_ = true;
        setFocus(Qt::OtherFocusReason);
    }
    if (!resume_ && window()) resume_ = new ResumeWatcher(window(), [this] { ShellCloud::appResumed(store_); }, this);
}

void AppShell::applyLayout(ShellLayout layout) {
    layout_ = layout;
    layoutApplied_ = true;
    header_->setLayoutMode(layout);
    sidebar_->setVisible(layout == ShellLayout::Sidebar);
    sidebar_->setCollapsed(sidebarCollapsed_, false);
    rail_->setVisible(layout == ShellLayout::Rail);
    bottomBar_->setVisible(layout == ShellLayout::Compact);
    fab_->setVisible(layout == ShellLayout::Compact);
    placeFab();
}

void AppShell::placeFab() {
    const int bottom = bottomBar_->isVisibleTo(this) ? bottomBar_->height() : 0;
    fab_->move(width() - fab_->width() - 16, height() - bottom - fab_->height() - 16);
    fab_->raise();
}

void AppShell::newSaleInvoice() {
    if (!mayTake(store_, GuardedAction::NewSaleInvoice)) return;
    EntryPoints::openDocumentEditor(this, DocType::saleInvoice, store_);
}

void AppShell::openGlobalSearch() { GlobalSearchDialog::open(this, store_); }

void AppShell::openQuickCreateSheet() { ::openQuickCreateSheet(this, store_); }

void AppShell::openMoreModulesSheet() { ::openMoreModulesSheet(this, store_); }

void AppShell::openFirmMenu() {
    // The mark follows the firm active at the last refresh, as the chip shows it.
    const QString activeId = store_.activeFirm()->id;
    QPointer<AppShell> self(this);
    QMenu* menu = buildFirmMenu(this, store_, activeId, [self](const QString& value) {
        if (!self) return;
        if (value == addFirmMenuValue) self->openAddFirmDialog();
        else self->store_.switchFirm(value);
    });
    QPushButton* chip = header_->firmSwitcher();
    menu->popup(chip->mapToGlobal(QPoint(0, chip->height() + 4)));
}

void AppShell::openAddFirmDialog() { AddFirmDialog::open(this, store_); }

void AppShell::runSync() {
    QPointer<AppShell> self(this);
    ShellCloud::syncNow(store_, [self](const QString& message) {
        if (self) MessageBar::showTransient(self, message);
    });
}

void AppShell::showNewOrderNotice(const QString& text, const QString& orderId) {
    QPointer<AppShell> self(this);
    MessageBar::showNotice(this, text, noticeGreen, QStringLiteral("View Order"), [self, orderId] {
        if (!self) return;
        self->store_.setNavIndex(navIndexOf(ModuleId::OnlineStore));
        // The online store opens on its orders, with this order selected.
        auto* store = qobject_cast<OnlineStoreScreen*>(self->module_);
        if (!store && self->module_) store = self->module_->findChild<OnlineStoreScreen*>();
        if (store && !orderId.isEmpty()) store->showOrder(orderId);
        else if (store) store->showTab(OnlineStoreScreen::OrdersTab);
    });
}
