/*
 * Runs two order dialogs. The test checkout turns the screen's cart into draft_ once, in its
 * constructor, and placeOrder hands that draft to AppStore, empties the cart and closes. The live
 * storefront goes through the sync service: load fetches a catalogue by slug, the row delegate
 * turns clicks on its painted buttons into changeQty calls, and placeLiveOrder submits the cart.
 * Its state is storefront_, cart_ and busy_, and update() rebuilds the widgets from them, so it
 * has to follow a change to any of the three.
 */
#include "screens/online_store/online_store_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "gst/gst_calculator.h"
#include "screens/online_store/online_store_screen.h"
#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"
#include "utils/clock.h"
#include "widgets/message_bar.h"
#include "widgets/focus_ring.h"

using namespace OnlineStoreBooks;

namespace {
// The object name lets findChild locate the field. Both dialogs use names such as customerName, so
// a lookup has to start from the right dialog.
QLineEdit* field(const char* name, QWidget* parent) {
    auto* f = new QLineEdit(parent);
    f->setObjectName(name);
    return f;
}

QPlainTextEdit* addressField(QWidget* parent) {
    auto* f = new QPlainTextEdit(parent);
    f->setObjectName(QStringLiteral("customerAddress"));
    // Without this, Tab would insert a tab character and keyboard users could not move on to the
    // next field.
    f->setTabChangesFocus(true);
    // Room for two lines of text plus 16 pixels: a line spacing of 17 gives a height of 50.
    f->setFixedHeight(f->fontMetrics().lineSpacing() * 2 + 16);
    return f;
}
}  // namespace

// ---- Test checkout

TestCheckoutDialog::TestCheckoutDialog(OnlineStoreScreen& screen) : QDialog(&screen), screen_(screen) {
    setObjectName(QStringLiteral("testCheckoutDialog"));
    setWindowTitle(QStringLiteral("Submit Online Store Order"));
    AppStore& store = screen.appStore();
    const auto firm = store.activeFirm();
    // With no active firm, firmId_ and draft_ keep their initial values, and the Place button
    // below follows whether that draft has lines.
    if (firm) {
        firmId_ = firm->id;
        // The draft is worked out only here. The total on the label and the amounts in the placed
        // order come from this same draft, so they agree even if the inventory changes while the
        // dialog is open.
        draft_ = checkoutDraft(screen.cart(), [&store](const QString& id) { return store.itemById(id); }, *firm);
    }
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = field("customerName", this);
    phone_ = field("customerPhone", this);
    address_ = addressField(this);
    form->addRow(QStringLiteral("Customer Name *"), name_);
    nameMessage_ = new QLabel(QStringLiteral("Enter the customer's name."), this);
    nameMessage_->setObjectName(QStringLiteral("customerNameMessage"));
    nameMessage_->setProperty("tone", "error");
    nameMessage_->hide();
    // The empty label puts the message in the field column, directly under the name.
    form->addRow(QString(), nameMessage_);
    form->addRow(QStringLiteral("Mobile / WhatsApp"), phone_);
    form->addRow(QStringLiteral("Delivery Address"), address_);
    box->addLayout(form);
    // textEdited fires for typing but not for setText. Spaces alone leave the message up, since
    // placeOrder trims the name before testing it.
    connect(name_, &QLineEdit::textEdited, nameMessage_, [this](const QString& text) {
        if (!text.trimmed().isEmpty()) nameMessage_->hide();
    });
    auto* total = new QLabel(QStringLiteral("Order Total: %1 (%2 items)")
                                 .arg(AppFormatters::currency(draft_.grandTotal))
                                 .arg(draft_.lines.size()),
                             this);
    total->setObjectName(QStringLiteral("orderTotal"));
    total->setProperty("tone", "accent");
    box->addWidget(total);
    if (draft_.missingItems > 0) {
        auto* missing = new QLabel(QStringLiteral("%1 item(s) in the cart are no longer in your inventory and were left out.")
                                       .arg(draft_.missingItems),
                                   this);
        missing->setObjectName(QStringLiteral("missingItemsNote"));
        missing->setProperty("tone", "error");
        missing->setWordWrap(true);
        box->addWidget(missing);
    }
    auto* buttons = new QDialogButtonBox(this);
    auto* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    place_ = buttons->addButton(QStringLiteral("Place Order"), QDialogButtonBox::AcceptRole);
    place_->setObjectName(QStringLiteral("placeOrderButton"));
    place_->setProperty("variant", "filled");
    place_->setDefault(true);
    place_->setEnabled(!draft_.lines.empty());
    box->addWidget(buttons);
    // The buttons are wired through their own clicked signals, not the box's accepted signal, so
    // placeOrder can refuse an empty name and keep the dialog open.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(place_, &QPushButton::clicked, this, &TestCheckoutDialog::placeOrder);
    setMinimumWidth(420);
}

void TestCheckoutDialog::placeOrder() {
    // placing_ stops a second click from storing the order twice. It is set only after the name
    // check, so a refused attempt can be repeated, and it is never reset because a placed order
    // closes the dialog.
    if (placing_ || draft_.lines.empty()) return;
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        nameMessage_->show();
        name_->setFocus();
        return;
    }
    placing_ = true;
    AppStore& store = screen_.appStore();
    OnlineOrder order;
    order.id = QStringLiteral("ord_") + QString::number(AppClock::now().millisSinceEpoch());
    order.firmId = firmId_;
    // The count is read before this order is added: with 3 stored orders the number is WEB-104,
    // and with none it is WEB-101.
    order.orderNumber = QStringLiteral("WEB-") + QString::number(store.onlineOrders().size() + 101);
    order.customerName = name;
    order.customerPhone = phone_->text().trimmed();
    order.customerAddress = address_->toPlainText().trimmed();
    order.date = AppClock::now();
    order.items = draft_.lines;
    order.subtotal = draft_.subtotal;
    order.deliveryFee = draft_.deliveryFee;
    order.grandTotal = draft_.grandTotal;
    store.placeOnlineOrder(order);
    // The cart is emptied only after the order has been handed to the store, and the orders tab is
    // selected before the dialog closes over it.
    screen_.clearCart();
    screen_.showTab(OnlineStoreScreen::OrdersTab);
    accept();
}

// ---- Live storefront rows

namespace {
// Painting and hit testing share these sizes through controlRect, so a change here moves the drawn
// buttons and their click areas together.
constexpr int rowPadH = 12, controlSize = 30, qtyWidth = 32;
}

// Places the controls from the right edge inwards: minus, quantity gap, plus. For a row starting
// at x 0 and 400 wide, inner.right() is 387, so plus starts at 358 and minus at 358 - 32 - 30 =
// 296. QRect::right() is the last pixel inside the rectangle, hence the + 1.
QRect StorefrontRowDelegate::controlRect(const QRect& row, Control control) {
    const QRect inner = row.adjusted(rowPadH, 0, -rowPadH, 0);
    const int y = inner.top() + (rowHeight - controlSize) / 2;
    const QRect plus(inner.right() + 1 - controlSize, y, controlSize, controlSize);
    if (control == Control::Plus) return plus;
    return QRect(plus.left() - qtyWidth - controlSize, y, controlSize, controlSize);
}

// The width follows the viewport, so a row fills the list without sideways scrolling. When the
// option carries no list view 480 is used, and the result is never below 200.
QSize StorefrontRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const auto* view = qobject_cast<const QListView*>(option.widget);
    const int width = view ? view->viewport()->width() : 480;
    return {std::max(200, width), rowHeight};
}

void StorefrontRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The item is read through CatalogueModel itself, so a view with another model, a proxy
    // included, paints nothing here.
    const auto* model = qobject_cast<const CatalogueModel*>(index.model());
    if (!model) return;
    const InventoryItem& item = model->item(index.row());
    const double qty = index.data(CatalogueModel::QtyRole).toDouble();
    const QWidget* w = option.widget;
    const QRect row = option.rect;
    // The view passes the same painter to row after row; without the save and restore pair, this
    // row's pen, brush and font would carry over to the next.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // A divider under every row but the last.
    if (index.row() + 1 < model->rowCount()) {
        p->setPen(AppPalette::border(w));
        p->drawLine(row.left() + rowPadH, row.bottom(), row.right() - rowPadH, row.bottom());
    }
    FocusRing::paintIfWanted(*p, option, QRectF(row).adjusted(2, 2, -2, -2), 10, w);
    const QRect plus = controlRect(row, Control::Plus), minus = controlRect(row, Control::Minus);
    // The text gives way to the minus button only while it is shown. In a 400-pixel row starting
    // at 0, the text ends at 358 - 12 = 346 for quantity 0 and at 296 - 12 = 284 otherwise.
    const int textRight = (qty > 0 ? minus.left() : plus.left()) - 12;
    // The clamp to 0 keeps a very narrow row from producing a negative text width.
    const QRect text(row.left() + rowPadH, row.top(), std::max(0, textRight - row.left() - rowPadH), rowHeight);
    QFont name = AppTheme::font(14, 600);
    QFont line = AppTheme::font(12.5);
    const QFontMetrics nm(name), lm(line);
    // The name, a 2-pixel gap and the detail line are centred in the row as one block.
    const int top = text.top() + (rowHeight - nm.height() - 2 - lm.height()) / 2;
    p->setFont(name);
    p->setPen(AppPalette::text(w));
    p->drawText(QRect(text.left(), top, text.width(), nm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                nm.elidedText(item.name, Qt::ElideRight, text.width()));
    p->setFont(line);
    p->setPen(AppPalette::muted(w));
    p->drawText(QRect(text.left(), top + nm.height() + 2, text.width(), lm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                lm.elidedText(storefrontItemLine(item.category, item.salePrice), Qt::ElideRight, text.width()));

    // Round icon buttons in the accent; the quantity between them while the item is in the cart.
    const QColor accent = AppPalette::primaryAccent(w);
    // Both buttons share the horizontal stroke; the vertical one is added only for plus.
    auto roundButton = [&](const QRect& r, bool plusSign) {
        p->setPen(QPen(AppPalette::withOpacity(accent, 0.6), 1.2));
        p->setBrush(AppPalette::withOpacity(accent, 0.08));
        p->drawEllipse(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
        p->setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = QRectF(r).center();
        p->drawLine(QPointF(c.x() - 6, c.y()), QPointF(c.x() + 6, c.y()));
        if (plusSign) p->drawLine(QPointF(c.x(), c.y() - 6), QPointF(c.x(), c.y() + 6));
    };
    if (qty > 0) {
        roundButton(minus, false);
        p->setFont(AppTheme::tabular(AppTheme::font(14, 700)));
        p->setPen(AppPalette::text(w));
        // The quantity fills the gap between the buttons: with minus ending at 325 and plus
        // starting at 358, it begins at 326 and is 32 wide. The integer cast matters for large
        // values, since a double of 1234567 would print as 1.23457e+06.
        p->drawText(QRect(minus.right() + 1, minus.top(), plus.left() - minus.right() - 1, minus.height()), Qt::AlignCenter,
                    QString::number(qint64(qty)));
    }
    roundButton(plus, true);
    p->restore();
}

// Turns mouse events on the painted buttons into changeQty signals, as no real button widgets
// exist in the row. Returning false leaves the event to the view's normal handling.
bool StorefrontRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) {
    const auto type = event->type();
    // This filter also makes the cast to QMouseEvent below valid.
    if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    const double qty = index.data(CatalogueModel::QtyRole).toDouble();
    int delta = 0;
    // Minus counts only while the item is in the cart, matching paint, which leaves it out at
    // quantity 0.
    if (controlRect(option.rect, Control::Plus).contains(at)) delta = 1;
    else if (qty > 0 && controlRect(option.rect, Control::Minus).contains(at)) delta = -1;
    if (delta == 0) return false;
    // Presses and double clicks on a button are consumed, but only the release changes the
    // quantity. A double click contains two releases, so it adds 2.
    if (type == QEvent::MouseButtonRelease) emit changeQty(index.row(), delta);
    return true;
}

// ---- Live storefront

LiveStorefrontDialog::LiveStorefrontDialog(AppStore& store, QWidget* parent) : QDialog(parent), store_(store) {
    setObjectName(QStringLiteral("liveStorefrontDialog"));
    setWindowTitle(QStringLiteral("Live Public Storefront (Supabase)"));
    auto* box = new QVBoxLayout(this);
    auto* slugRow = new QHBoxLayout;
    slug_ = field("storeSlug", this);
    slug_->setPlaceholderText(QStringLiteral("my-shop-abc123"));
    if (const auto firm = store_.activeFirm()) slug_->setText(store_.syncService().storeSlugFor(*firm));
    load_ = new QPushButton(QStringLiteral("Load"), this);
    load_->setObjectName(QStringLiteral("loadButton"));
    load_->setProperty("variant", "outlined");
    slugRow->addWidget(new QLabel(QStringLiteral("Public Store Slug"), this));
    slugRow->addWidget(slug_, 1);
    slugRow->addWidget(load_);
    box->addLayout(slugRow);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("errorText"));
    error_->setProperty("tone", "error");
    // The text can come from a service error; plain format shows any markup in it literally
    // instead of letting the label interpret it.
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->hide();
    box->addWidget(error_);

    stack_ = new QStackedWidget(this);
    auto* hint = new QLabel(
        QStringLiteral("Enter a published store slug and tap Load to browse live catalog items & place an external customer order."));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);
    hint->setProperty("tone", "muted");
    // The order of the pages matters: this hint is index 0 and the loaded page below is index 1,
    // the numbers update() switches between.
    stack_->addWidget(hint);
    auto* loaded = new QWidget;
    auto* lbox = new QVBoxLayout(loaded);
    lbox->setContentsMargins(0, 0, 0, 0);
    heading_ = new QLabel;
    heading_->setObjectName(QStringLiteral("storefrontHeading"));
    heading_->setTextFormat(Qt::PlainText);
    QFont hf = heading_->font();
    hf.setBold(true);
    heading_->setFont(hf);
    lbox->addWidget(heading_);
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("storefrontItems"));
    // Row widths come from the viewport, so the list has to lay its rows out again when it is
    // resized.
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Neither setModel nor setItemDelegate takes ownership, so the list is made the parent of both
    // and deletes them with itself.
    items_ = new CatalogueModel(list_);
    list_->setModel(items_);
    auto* delegate = new StorefrontRowDelegate(list_);
    list_->setItemDelegate(delegate);
    // The signal carries a row number, which is turned into an item id here because the cart is
    // keyed by id.
    connect(delegate, &StorefrontRowDelegate::changeQty, this, [this](int row, int delta) {
        if (row >= 0 && row < items_->rowCount()) changeQty(items_->item(row).id, delta);
    });
    lbox->addWidget(list_, 1);
    auto* form = new QFormLayout;
    name_ = field("customerName", loaded);
    phone_ = field("customerPhone", loaded);
    address_ = addressField(loaded);
    form->addRow(QStringLiteral("Customer Name *"), name_);
    form->addRow(QStringLiteral("Mobile / WhatsApp"), phone_);
    form->addRow(QStringLiteral("Delivery Address"), address_);
    lbox->addLayout(form);
    stack_->addWidget(loaded);
    stack_->setFixedSize(520, 460);
    box->addWidget(stack_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setProperty("variant", "text");
    place_ = new QPushButton(this);
    place_->setObjectName(QStringLiteral("placeLiveOrderButton"));
    place_->setProperty("variant", "filled");
    buttons->addWidget(close);
    buttons->addWidget(place_);
    box->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(load_, &QPushButton::clicked, this, &LiveStorefrontDialog::load);
    connect(slug_, &QLineEdit::returnPressed, this, &LiveStorefrontDialog::load);
    connect(place_, &QPushButton::clicked, this, &LiveStorefrontDialog::placeLiveOrder);
    update();
}

// isVisible() is false while the dialog itself is not shown, so a non-empty text counts as an
// error too.
QString LiveStorefrontDialog::errorText() const { return error_->isVisible() || !error_->text().isEmpty() ? error_->text() : QString(); }

// Going busy wipes the previous error, so a new attempt does not start under an old message;
// leaving the busy state keeps the text.
void LiveStorefrontDialog::setBusy(bool busy) {
    busy_ = busy;
    if (busy) error_->clear();
    update();
}

// Hides QWidget::update(), so a plain update() call in this class refreshes the widgets from the
// state and does not merely schedule a repaint.
void LiveStorefrontDialog::update() {
    error_->setVisible(!error_->text().isEmpty());
    load_->setEnabled(!busy_);
    stack_->setCurrentIndex(storefront_ ? 1 : 0);
    if (storefront_) {
        heading_->setText(QStringLiteral("%1 (%2 items)").arg(storefront_->businessName).arg(storefront_->items.size()));
        // The rows are rebuilt on each call, copying the storefront's items into InventoryItem
        // because that is what CatalogueModel shows. The unit travels in itemCode, and the
        // quantities come from cart_, passed alongside.
        Items shown;
        for (const auto& item : storefront_->items) {
            InventoryItem cell;
            cell.id = item.id;
            cell.name = item.name;
            cell.category = item.category;
            cell.itemCode = item.unit;
            cell.salePrice = item.salePrice;
            shown.push_back(std::make_shared<const InventoryItem>(cell));
        }
        items_->setRows(shown, cart_);
    }
    // The total the order will carry, GST included.
    const double amount = storefront_ ? OnlineStoreBooks::liveOrderTotal(*storefront_, cart_) : 0;
    // The order button appears only with a storefront loaded and something in the cart; during a
    // request it stays visible but disabled.
    place_->setVisible(storefront_ && !cart_.empty());
    place_->setText(QStringLiteral("Place Live Order (%1)").arg(AppFormatters::currency(amount, false)));
    place_->setEnabled(!busy_);
}

// Keeps one cart line per item id, with a quantity of at least 1. Plus on an absent item adds a
// line of 1, plus again makes it 2, and two minuses bring it to 0 and remove it. A minus on an
// absent item changes nothing.
void LiveStorefrontDialog::changeQty(const QString& itemId, int delta) {
    for (auto at = cart_.begin(); at != cart_.end(); ++at) {
        if (at->itemId != itemId) continue;
        at->qty += delta;
        // Erasing invalidates the iterator, so the function returns without advancing the loop.
        // itemId may refer into the model rows that update() replaces, so it must not be read
        // after that call.
        if (at->qty < 1) cart_.erase(at);
        update();
        return;
    }
    if (delta > 0) cart_.push_back({itemId, double(delta)});
    update();
}

void LiveStorefrontDialog::load() {
    if (busy_) return;
    setBusy(true);
    // The callbacks may run after the dialog has been closed and deleted, so each tests this
    // guarded pointer before touching a member.
    QPointer<LiveStorefrontDialog> self(this);
    // The slug is copied before the wait, so typing in the field meanwhile does not alter the
    // running request.
    const QString slug = slug_->text();
    store_.syncService().ensureInitialized([self, slug] {
        if (!self) return;
        self->store_.syncService().fetchPublicStorefront(slug, [self](SyncResult<std::optional<PublicStorefront>> result) {
            if (!self) return;
            // There are three outcomes. A failed fetch shows its error and keeps the storefront
            // and cart as they were, a successful fetch without a storefront clears both, and a
            // found storefront replaces the old one.
            if (!result.ok()) {
                self->error_->setText(result.error->printed());
            } else if (!*result.value) {
                // Nothing of the storefront before stays: an order could otherwise go to it.
                self->storefront_.reset();
                self->cart_.clear();
                self->error_->setText(QStringLiteral("Store not published yet. Sign in and tap \"Publish Storefront Live\"."));
            } else {
                // The first dereference reaches the inner optional, the second the storefront. The
                // cart is emptied because its item ids belong to the catalogue shown before.
                self->storefront_ = **result.value;
                self->cart_.clear();
            }
            self->busy_ = false;
            self->update();
        });
    });
}

void LiveStorefrontDialog::placeLiveOrder() {
    // The button's own state is not relied on: a call during a request, before a load or with an
    // empty cart does nothing.
    if (busy_ || !storefront_ || cart_.empty()) return;
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        error_->setText(QStringLiteral("Enter customer name."));
        update();
        return;
    }
    setBusy(true);
    // The order is built once, before the request, and copied into the callback, so the closing
    // message quotes the same number and total that were submitted.
    const OnlineOrder order = liveOrder(*storefront_, cart_, {name, phone_->text(), address_->toPlainText()}, AppClock::now());
    QPointer<LiveStorefrontDialog> self(this);
    // The success message appears on the parent because this dialog is closing by then. The
    // pointer is null if the dialog was opened without a parent or the parent has since been
    // destroyed, and the message is then skipped.
    QPointer<QWidget> host(parentWidget());
    const QString business = storefront_->businessName;
    store_.syncService().submitPublicOnlineOrder(order, *storefront_, [self, host, order, business](std::optional<SyncError> error) {
        if (!self) return;
        // On failure the dialog stays open with the cart and customer fields untouched, so the
        // order can be sent again.
        if (error) {
            self->error_->setText(error->printed());
            self->busy_ = false;
            self->update();
            return;
        }
        self->busy_ = false;
        self->accept();
        if (host)
            MessageBar::showTransient(host, QStringLiteral("Live order %1 (%2) sent to %3!")
                                                .arg(order.orderNumber, AppFormatters::currency(order.grandTotal), business));
    });
}

namespace OnlineStoreDialogs {
// The screen is dereferenced, so it must not be null; openLiveStorefront, by contrast, can take a
// null parent.
void openTestCheckout(OnlineStoreScreen* screen) {
    auto* dialog = new TestCheckoutDialog(*screen);
    // open() returns at once while the dialog is still showing, so it cannot live on the stack;
    // this attribute deletes it once it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void openLiveStorefront(QWidget* parent, AppStore& store) {
    auto* dialog = new LiveStorefrontDialog(store, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
}  // namespace OnlineStoreDialogs
