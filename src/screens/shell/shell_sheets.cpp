/*
 * Builds the surfaces that open over the shell: two bottom sheets, the firm switcher's menu and
 * the add-firm dialog. The sheets and the dialog come back already shown, while the menu is left
 * for its caller to pop up. A choice in a sheet goes through closeThen(), so the sheet is closed
 * before navigation or another dialog starts. Access rules are read while a sheet is built, and
 * entries they refuse are left out. The handlers keep the store by address, so it must outlive the
 * surfaces and the shell.
 */
#include "screens/shell/shell_sheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "screens/entry_points.h"
#include "screens/shell/module_registry.h"
#include "state/access_rules.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/id_source.h"
#include "widgets/flow_layout.h"
#include "widgets/modal_overlay.h"
#include "widgets/focus_ring.h"

namespace {

// Takes the alpha from the top byte, so the colours written below need their leading 0xFF: without
// it they would be fully transparent.
QColor argb(quint32 v) { return QColor::fromRgba(v); }

QLabel* sheetHeading(const QString& text, QWidget* parent) {
    auto* h = new QLabel(text, parent);
    h->setFont(AppTheme::font(17, 800));
    h->setObjectName(QStringLiteral("sheetHeading"));
    return h;
}

// Runs `action` after the overlay has closed, so that what it opens sits over the shell.
void closeThen(ModalOverlay* overlay, QWidget* shell, std::function<void()> action) {
    // accept() comes first and the action waits for the next turn of the event loop, outside the
    // click handler that called this. The shell is the timer's context and is also held weakly, so
    // nothing runs once it has been destroyed.
    QPointer<QWidget> target(shell);
    overlay->accept();
    QTimer::singleShot(0, shell, [target, action] {
        if (target) action();
    });
}

}  // namespace

// The fixed width of 150 matches sizeHint(), which gives the tiles equal columns in the flow
// layout; a longer label wraps inside its tile.
QuickTile::QuickTile(const QString& label, AppIcon icon, const QColor& color, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), color_(color) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFixedWidth(150);
}

void QuickTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side puts the one-pixel border on pixel centres, so it stays sharp
    // and is not cut off at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(AppPalette::withOpacity(color_, 0.25), 1));
    // Pressed is tested before hovered, because the mouse is normally over a tile while it is held
    // down.
    p.setBrush(AppPalette::withOpacity(color_, isDown() ? 0.18 : underMouse() ? 0.14 : 0.10));
    p.drawRoundedRect(r, 14, 14);
    AppIcons::paint(p, icon_, QRectF(14, (r.height() - 20) / 2, 20, 20), color_);
    p.setPen(AppPalette::text(this));
    p.setFont(AppTheme::font(12.5, 700));
    // The text starts after the 14 pixel margin, the 20 pixel icon and a gap of 8, which makes 42.
    // A tile 150 wide has r.width() 149, so 149 - 42 - 14 leaves 93 pixels for the words.
    const QRectF textBox(42, 0, r.width() - 42 - 14, r.height());
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
    if (hasFocus()) FocusRing::paint(p, QRectF(rect()), 14, this);
}

// The Enter key of the number pad arrives with KeypadModifier set, so that modifier is let
// through. Enter with Ctrl, Shift or Alt is left to the base class.
void QuickTile::keyPressEvent(QKeyEvent* event) {
    // Enter opens the tile as Space does, as on every other button of the application.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// Tiles are filtered by their guard, so the sheet may hold fewer than the table lists, or none.
// The returned sheet is already on screen.
ModalOverlay* openQuickCreateSheet(QWidget* shell, AppStore& store) {
    auto* sheet = new ModalOverlay(shell, ModalOverlay::Placement::BottomSheet);
    sheet->setObjectName(QStringLiteral("quickCreateSheet"));
    sheet->setPadding(20);
    sheet->setPanelWidth(720);
    auto* body = new QWidget(sheet->panel());
    auto* flow = new FlowLayout(body, 12, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    sheet->content()->setSpacing(12);
    sheet->content()->addWidget(sheetHeading(QStringLiteral("Quick Create & Billing Actions"), sheet->panel()));

    struct Tile {
        QString label;
        AppIcon icon;
        quint32 color;
        GuardedAction guard;
        std::function<void(QWidget*, AppStore&)> action;
    };
    // Returns an action bound to one document type, so that the tiles opening the editor differ by
    // that value alone.
    const auto editor = [](DocType kind) {
        return [kind](QWidget* s, AppStore& st) { EntryPoints::openDocumentEditor(s, kind, st); };
    };
    const std::vector<Tile> tiles{
        {QStringLiteral("Sale Invoice"), AppIcon::Receipt, 0xFF0A847A, GuardedAction::NewSaleInvoice,
         editor(DocType::saleInvoice)},
        {QStringLiteral("POS Quick Bill"), AppIcon::CashRegister, 0xFF0B2C54, GuardedAction::PosQuickBill,
         [](QWidget*, AppStore& st) { st.setNavIndex(navIndexOf(ModuleId::Pos)); }},
        {QStringLiteral("Payment In"), AppIcon::ArrowDownLeft, 0xFF047857, GuardedAction::PaymentIn,
         [](QWidget* s, AppStore& st) { EntryPoints::showPaymentDialog(s, st, QStringLiteral("payment_in")); }},
        {QStringLiteral("Quotation"), AppIcon::RequestQuote, 0xFF1D4FB8, GuardedAction::NewQuotation,
         editor(DocType::estimate)},
        {QStringLiteral("Purchase Bill"), AppIcon::ShoppingBag, 0xFFB4690E, GuardedAction::NewPurchaseBill,
         editor(DocType::purchaseBill)},
        {QStringLiteral("Expense"), AppIcon::MoneyOff, 0xFF5B34B8, GuardedAction::NewExpense, editor(DocType::expense)},
    };
    // The click handlers run after this function has returned, so they hold the store's address.
    AppStore* st = &store;
    for (const auto& t : tiles) {
        // A refused action gets no tile at all, rather than a disabled one.
        if (!mayTake(store, t.guard)) continue;
        auto* tile = new QuickTile(t.label, t.icon, argb(t.color), body);
        tile->setObjectName(QStringLiteral("quickTile"));
        flow->addWidget(tile);
        // The action is copied out of the table, which is destroyed when this function returns.
        // With the sheet as context, the connection ends when the sheet does.
        QObject::connect(tile, &QAbstractButton::clicked, sheet, [sheet, shell, st, action = t.action] {
            closeThen(sheet, shell, [shell, st, action] { action(shell, *st); });
        });
    }
    // Reached when the guards refused every tile; the sheet then explains why it is empty. The
    // label is not a QuickTile, so the focus step below finds nothing and is skipped.
    if (flow->count() == 0) {
        auto* none = new QLabel(QStringLiteral("Your role includes none of these actions."), body);
        none->setObjectName(QStringLiteral("quickCreateNone"));
        flow->addWidget(none);
    }
    sheet->content()->addWidget(body);
    sheet->present();
    // The first action is ready for Enter; Tab and the arrows move on from it.
    if (auto* first = body->findChild<QuickTile*>()) first->setFocus(Qt::OtherFocusReason);
    return sheet;
}

// A row's number is its index in moduleEntries(), and that same index is what setNavIndex()
// receives.
ModalOverlay* openMoreModulesSheet(QWidget* shell, AppStore& store) {
    auto* sheet = new ModalOverlay(shell, ModalOverlay::Placement::BottomSheet);
    sheet->setObjectName(QStringLiteral("moreModulesSheet"));
    sheet->setPanelWidth(720);
    auto* scroll = new QScrollArea(sheet->panel());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Created without a parent, as QScrollArea::setWidget() takes ownership of it further down.
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    rows->addWidget(sheetHeading(QStringLiteral("All Tamberlo Modules"), list));
    rows->addSpacing(6);
    AppStore* st = &store;
    const auto& all = moduleEntries();
    for (int i = 0; i < int(all.size()); ++i) {
        // Skipping does not renumber: if entry 1 is refused, the next row is still moduleRow2 and
        // navigates to 2.
        if (!mayOpen(store, all[i].id)) continue;
        // A single ampersand in button text marks a shortcut letter and is not drawn; doubled, it
        // shows as one.
        auto* row = new QPushButton(QString(all[i].label).replace(QLatin1Char('&'), QStringLiteral("&&")), list);
        row->setObjectName(QStringLiteral("moduleRow%1").arg(i));
        row->setProperty("variant", "text");
        row->setIcon(AppIcons::icon(all[i].icon, AppPalette::primaryAccent(shell), 22));
        row->setIconSize(QSize(22, 22));
        row->setStyleSheet(QStringLiteral("text-align: left; padding: 10px 12px; font-weight: 600;"));
        row->setCursor(Qt::PointingHandCursor);
        rows->addWidget(row);
        QObject::connect(row, &QPushButton::clicked, sheet, [sheet, shell, st, i] {
            closeThen(sheet, shell, [st, i] { st->setNavIndex(i); });
        });
    }
    // Takes up spare height, so that a short list stays at the top instead of spreading out.
    rows->addStretch();
    scroll->setWidget(list);
    sheet->content()->addWidget(scroll);
    // Measured once all rows are in. A list asking for 300 gives a panel of 340; one asking for
    // 600 would need 640, is held at 560 and scrolls.
    sheet->setPanelHeight(std::min(560, list->sizeHint().height() + 40));
    sheet->present();
    return sheet;
}

// The chosen callback receives the id of a firm, or addFirmMenuValue for the last entry, so no
// firm may have that value as its id. The menu deletes itself on closing, and the pointer must not
// be used after that.
QMenu* buildFirmMenu(QWidget* parent, AppStore& store, const QString& activeFirmId,
                     std::function<void(const QString&)> chosen) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("firmMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu::item { padding: 14px 18px 14px 12px; }"));
    for (const auto& firm : store.firms()) {
        const bool active = firm->id == activeFirmId;
        auto* action = menu->addAction(QString(firm->name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setIcon(active ? AppIcons::icon(AppIcon::CheckCircle, argb(0xFF047857), 16)
                               : AppIcons::icon(AppIcon::Business, AppPalette::text(parent), 16));
        action->setData(firm->id);
        // Keeps the name as stored, since the action's text has its ampersands doubled for
        // display.
        action->setIconText(firm->name);
        action->setProperty("activeFirm", active);
    }
    menu->addSeparator();
    auto* add = menu->addAction(AppIcons::icon(AppIcon::AddBusiness, AppPalette::text(parent), 16),
                                QStringLiteral("Add New Firm / Branch"));
    add->setData(addFirmMenuValue);
    // One connection serves the firms and the add entry alike, because what was chosen travels in
    // the action's data.
    QObject::connect(menu, &QMenu::triggered, parent, [chosen](QAction* a) { chosen(a->data().toString()); });
    return menu;
}

// Outer blanks are dropped before the test, so a name of spaces counts as empty. The name "  North
// Branch " becomes "North Branch", and a GSTIN typed as " 27abc " is stored as "27ABC"; an empty
// GSTIN is accepted.
std::optional<FirmProfile> newFirmFrom(const QString& name, const QString& gstin, const QString& id) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    FirmProfile firm;
    firm.id = id;
    firm.name = trimmed;
    firm.gstin = gstin.trimmed().toUpper();
    return firm;
}

ModalOverlay* AddFirmDialog::open(QWidget* shell, AppStore& store) {
    auto* dialog = new ModalOverlay(shell, ModalOverlay::Placement::Centre);
    dialog->setObjectName(QStringLiteral("addFirmDialog"));
    dialog->setPadding(24);
    // 400 for the fields, plus the padding of 24 on both sides.
    dialog->setPanelWidth(400 + 48);
    auto* title = new QLabel(QStringLiteral("Add Additional Firm / Branch"), dialog->panel());
    title->setFont(AppTheme::font(18, 800));
    auto* name = new QLineEdit(dialog->panel());
    name->setObjectName(QStringLiteral("firmName"));
    name->setPlaceholderText(QStringLiteral("Firm Name *"));
    name->setAccessibleName(QStringLiteral("Firm Name *"));
    auto* gstin = new QLineEdit(dialog->panel());
    gstin->setObjectName(QStringLiteral("firmGstin"));
    gstin->setPlaceholderText(QStringLiteral("GSTIN (Optional)"));
    gstin->setAccessibleName(QStringLiteral("GSTIN (Optional)"));
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog->panel());
    cancel->setProperty("variant", "text");
    auto* create = new QPushButton(QStringLiteral("Create Firm"), dialog->panel());
    create->setObjectName(QStringLiteral("createFirm"));
    // As the default button of the dialog, it is also pressed by Enter in either field.
    create->setDefault(true);
    actions->addWidget(cancel);
    actions->addWidget(create);
    dialog->content()->setSpacing(0);
    dialog->content()->addWidget(title);
    dialog->content()->addSpacing(16);
    // Labels stay above the fields: a placeholder alone is gone once text is typed.
    const auto fieldLabel = [dialog](const QString& text, QLineEdit* field) {
        auto* label = new QLabel(text, dialog->panel());
        label->setProperty("tone", "muted");
        label->setFont(AppTheme::font(12.5, 700));
        label->setBuddy(field);
        return label;
    };
    dialog->content()->addWidget(fieldLabel(QStringLiteral("Firm Name *"), name));
    dialog->content()->addSpacing(4);
    dialog->content()->addWidget(name);
    dialog->content()->addSpacing(10);
    dialog->content()->addWidget(fieldLabel(QStringLiteral("GSTIN (Optional)"), gstin));
    dialog->content()->addSpacing(4);
    dialog->content()->addWidget(gstin);
    dialog->content()->addSpacing(20);
    dialog->content()->addLayout(actions);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    AppStore* st = &store;
    // Saving may set off work that destroys the dialog, so the handler looks at this weak pointer
    // before closing it.
    QPointer<ModalOverlay> alive(dialog);
    QObject::connect(create, &QPushButton::clicked, dialog, [alive, st, name, gstin] {
        // The id is made at the press, not when the dialog opens. A blank name yields no firm:
        // nothing is saved and the dialog stays open with what was typed.
        const auto firm = newFirmFrom(name->text(), gstin->text(), IdSource::millis(QStringLiteral("firm_")));
        if (!firm) return;
        st->saveFirm(*firm);
        if (alive) alive->accept();
    });
    dialog->present();
    name->setFocus();
    return dialog;
}
