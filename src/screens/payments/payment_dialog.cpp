/*
 * Builds and runs the modal form that records money received or paid, and reports the outcome to
 * its caller once. Widgets write user input into PaymentDialogModel, and redraw() then copies the
 * model's state back to the widgets, so the model holds the truth and the widgets follow it. The
 * open documents take a longer way: a click or Space goes through OpenDocListModel::setData(),
 * which updates the form model and signals the dialog to redraw. Saving, cancelling and dismissal
 * all end in finish(), where finished_ keeps the answer single.
 */
#include "screens/payments/payment_dialog.h"
#include "screens/entry_points.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include "state/app_store.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"
#include "widgets/date_field.h"
#include "widgets/app_icon.h"
#include "widgets/message_bar.h"
#include "widgets/focus_ring.h"

namespace {

// The colours that carry the direction of a payment.
QColor accentFor(bool in) { return QColor::fromRgba(in ? 0xFF047857 : 0xFF0A847A); }

// The arrow on a tinted square: down-left for money received, up-right for money paid.
class DirectionBadge : public QWidget {
public:
    DirectionBadge(bool in, QWidget* parent) : QWidget(parent), in_(in) { setFixedSize(44, 44); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = accentFor(in_);
        p.setPen(Qt::NoPen);
        p.setBrush(AppPalette::withOpacity(accent, AppPalette::isDark(this) ? 0.22 : 0.12));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        // The 24 pixel glyph sits in the middle of the 44 pixel badge: 10 + 24 + 10.
        const QRectF box(10, 10, 24, 24);
        if (!in_) {
            // The same glyph turned half a circle points up and to the right.
            p.translate(box.center());
            // The rotation turns about the origin, so the box centre is moved there first and back
            // afterwards; without the two shifts the arrow would land outside the badge.
            p.rotate(180);
            p.translate(-box.center());
        }
        // The dark surface needs the accent lighter to keep the arrow readable.
        AppIcons::paint(p, AppIcon::ArrowDownLeft, box, AppPalette::isDark(this) ? accent.lighter(170) : accent);
    }

private:
    bool in_;
};

// The save button in the direction's colour, with its tick.
class AccentButton : public QPushButton {
public:
    AccentButton(const QString& text, const QColor& accent, QWidget* parent) : QPushButton(text, parent), accent_(accent) {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(40);
        setFont(AppTheme::font(14, 700));
    }
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        // Leaves room for what paintEvent() draws, which is the text plus 26 for icon and gap. A
        // text 100 wide gives 178, so the drawn content of 126 starts at x = 26 and has the same
        // margin on the right.
        return {fm.horizontalAdvance(text()) + 24 + 18 + 36, 42};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = accent_;
        // The order is the priority: a disabled button stays faded even under the mouse, and a
        // pressed one darkens rather than lightens although the mouse is over it too.
        if (!isEnabled()) fill = AppPalette::withOpacity(accent_, 0.45);
        else if (isDown()) fill = accent_.darker(115);
        else if (underMouse()) fill = accent_.lighter(110);
        p.setPen(hasFocus() ? QPen(AppPalette::text(this), 2) : Qt::NoPen);
        p.setBrush(fill);
        // The focus pen is 2 wide and centred on the outline, so the rectangle is pulled in by 1
        // to keep the ring inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        const QColor ink = Qt::white;  // on the fixed accent in both themes
        const QFontMetrics fm(font());
        const int textW = fm.horizontalAdvance(text());
        const qreal total = 18 + 8 + textW;
        const qreal x = (width() - total) / 2;
        AppIcons::paint(p, AppIcon::CheckCircle, QRectF(x, (height() - 18) / 2.0, 18, 18), ink);
        p.setPen(ink);
        p.setFont(font());
        // The offset of 26 is the 18 pixel icon plus the gap of 8 counted in total above; change
        // them together.
        p.drawText(QRectF(x + 26, 0, textW + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    QColor accent_;
};

// A tick row: the box, the number and date in bold, the amounts below in the muted colour.
class OpenDocDelegate : public QStyledItemDelegate {
public:
    OpenDocDelegate(QColor accent, QObject* parent) : QStyledItemDelegate(parent), accent_(accent) {}

    // PaymentDialog::redraw() multiplies the number of rows by this same 52 to size the list, so
    // both must change together.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {200, 52}; }

    // Draws the whole row itself without calling the base class, so no style drawing of selection
    // or check box appears. The title comes from DisplayRole and the second line from ToolTipRole,
    // as OpenDocListModel::data() supplies them.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QWidget* w = option.widget;
        // The view hands the same painter to the next row, so pen, brush, font and hints are put
        // back at the end.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        if (FocusRing::wanted(option)) {
            p->fillRect(r, AppPalette::withOpacity(AppPalette::primaryAccent(w), 0.08));
            FocusRing::paint(*p, QRectF(r), 8, w);
        }
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        const QRectF box(r.left() + 10, r.center().y() - 9, 18, 18);
        p->setPen(QPen(ticked ? accent_ : AppPalette::muted(w), 1.6));
        p->setBrush(ticked ? accent_ : Qt::transparent);
        p->drawRoundedRect(box, 4, 4);
        if (ticked) {
            QPainterPath tick;
            // Relative to the 18 pixel box the stroke runs from (4, 9) down to (7.5, 13.5) and up
            // to (14, 5).
            tick.moveTo(box.left() + 4, box.center().y());
            tick.lineTo(box.left() + 7.5, box.bottom() - 4.5);
            tick.lineTo(box.right() - 4, box.top() + 5);
            p->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p->setBrush(Qt::NoBrush);
            p->drawPath(tick);
        }
        const int textX = r.left() + 40;
        // Text starts 40 from the left, past the box that ends at 28, and stops 8 short of the
        // right edge. Longer text is elided to this width.
        const int textW = r.width() - 40 - 8;
        p->setPen(AppPalette::text(w));
        p->setFont(AppTheme::font(13.5, 700));
        const QFontMetrics titleFm(p->font());
        p->drawText(QRect(textX, r.top() + 7, textW, 20), Qt::AlignLeft | Qt::AlignVCenter,
                    titleFm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textW));
        p->setPen(AppPalette::muted(w));
        p->setFont(AppTheme::font(12));
        const QFontMetrics subFm(p->font());
        p->drawText(QRect(textX, r.top() + 27, textW, 18), Qt::AlignLeft | Qt::AlignVCenter,
                    subFm.elidedText(index.data(Qt::ToolTipRole).toString(), Qt::ElideRight, textW));
        // The separator belongs between rows, so the last one goes without.
        if (index.row() + 1 < index.model()->rowCount()) {
            p->setPen(QPen(AppPalette::border(w), 1));
            p->drawLine(QPointF(r.left() + 10, r.bottom() + 0.5), QPointF(r.right() - 10, r.bottom() + 0.5));
        }
        p->restore();
    }

private:
    QColor accent_;
};

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(AppTheme::font(12.5, 700));
    label->setProperty("tone", "muted");
    return label;
}

// The returned layout has no parent yet; the caller must add it to another layout or set it on a
// widget, which then owns it.
QVBoxLayout* fieldColumn(QLabel* label, QWidget* field) {
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(label);
    column->addWidget(field);
    return column;
}

// "₹ " before the amount, drawn in the muted colour.
QIcon rupeePrefix(QWidget* context) {
    // The pixmap is made in device pixels and drawn in logical ones: at a ratio of 2 it holds 32
    // by 32 pixels while the text rectangle stays 16 by 16.
    QPixmap pm(QSize(16, 16) * context->devicePixelRatioF());
    pm.setDevicePixelRatio(context->devicePixelRatioF());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(AppPalette::muted(context));
    p.setFont(AppTheme::font(14, 700));
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("₹"));
    return QIcon(pm);
}

}  // namespace

QIcon PaymentDialog::directionIcon(bool in, int size) {
    // Rendered at twice the size whatever the screen: for size 20 the pixmap has 40 by 40 pixels,
    // and the ratio of 2 keeps the drawing coordinates at 0 to 20.
    QPixmap pm(size * 2, size * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, size, size);
    // The half turn about the centre matches DirectionBadge, so icon and badge point the same way.
    if (!in) {
        p.translate(box.center());
        p.rotate(180);
        p.translate(-box.center());
    }
    AppIcons::paint(p, AppIcon::ArrowDownLeft, box, accentFor(in));
    return QIcon(pm);
}

// ---- OpenDocListModel

OpenDocListModel::OpenDocListModel(PaymentDialogModel& model, QObject* parent) : QAbstractListModel(parent), model_(model) {
    // The view reads this snapshot and not the form model directly. Row count and data therefore
    // change only in reload(), together with the signals a view needs.
    rows_ = model_.openDocRows();
}

// A flat list: a valid parent is a row, and rows have no children.
int OpenDocListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant OpenDocListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const auto& row = rows_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return row.title;
    case Qt::ToolTipRole: return row.subtitle;
    // A screen reader gets both drawn lines as one phrase, since the delegate paints them without
    // any widget to read.
    case Qt::AccessibleTextRole: return row.title + QStringLiteral(", ") + row.subtitle;
    case Qt::CheckStateRole: return row.ticked ? Qt::Checked : Qt::Unchecked;
    case Qt::UserRole: return row.document->id;
    default: return {};
    }
}

// Accepts only the check state, and any value other than Qt::Checked unticks. The rows are
// reloaded before ticked() goes out, so a listener that reads this model already sees the new
// state.
bool OpenDocListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= int(rows_.size())) return false;
    model_.setTicked(rows_[std::size_t(index.row())].document->id, value.toInt() == Qt::Checked);
    reload();
    emit ticked();
    return true;
}

Qt::ItemFlags OpenDocListModel::flags(const QModelIndex& index) const {
    // ItemIsUserCheckable is left out, so Qt's own check handling does not toggle a row. The
    // dialog's click handler and event filter do it, and one press counts once.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Chooses between a light update and a full reset. While the same records stand in the same order,
// only dataChanged is sent and the view keeps its current row and scroll position, which matters
// because each redraw() comes through here. Records are compared by pointer, so a replaced record
// with an unchanged id still causes a reset.
void OpenDocListModel::reload() {
    auto fresh = model_.openDocRows();
    // The sizes are compared first because std::equal with three iterators would read past rows_
    // if it were the shorter list.
    const bool sameDocs = fresh.size() == rows_.size() &&
                          std::equal(fresh.begin(), fresh.end(), rows_.begin(),
                                     [](const OpenDocRow& a, const OpenDocRow& b) { return a.document == b.document; });
    if (sameDocs) {
        rows_ = std::move(fresh);
        // With no rows there is no index to report, so an empty list sends nothing.
        if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1));
        return;
    }
    beginResetModel();
    rows_ = std::move(fresh);
    endResetModel();
}

// ---- PaymentDialog

PaymentDialog* PaymentDialog::show(QWidget* context, AppStore& store, const QString& paymentType,
                                   const std::optional<BusinessDocument>& initialDoc,
                                   const std::optional<QString>& initialPartyId, Result result) {
    auto backend = std::make_unique<AppStorePaymentBackend>(store);
    // Taken before the call because the same argument list moves backend away, and C++ does not
    // fix the order in which arguments are evaluated.
    auto& ref = *backend;
    auto* dialog = new PaymentDialog(context, ref, paymentType, initialDoc, initialPartyId, std::move(result),
                                     std::move(backend));
    // The dialog is the receiver, so Qt drops the connection when it is destroyed. The callback
    // below holds the store by reference, so the store has to outlive the dialog.
    QObject::connect(&store, &AppStore::changed, dialog, &PaymentDialog::refresh);
    dialog->setAddBankAccount([&store](QWidget* over) { EntryPoints::showAddBankAccount(over, store); });
    dialog->present();
    dialog->takeKeyboard();
    return dialog;
}

void PaymentDialog::takeKeyboard() {
    // With a party already chosen the next thing to type is the amount; otherwise the choice of
    // party comes first.
    QWidget* first = model_->partyId() && amount_ && amount_->isEnabled() ? static_cast<QWidget*>(amount_) : party_;
    if (first) first->setFocus(Qt::OtherFocusReason);
}

// The form model works on the backend reference. When show() made the backend, owned carries it
// into the dialog so that it lives as long as the model needs it; other callers may leave it null
// and keep the backend alive themselves.
PaymentDialog::PaymentDialog(QWidget* context, PaymentBackend& backend, const QString& paymentType,
                             const std::optional<BusinessDocument>& initialDoc,
                             const std::optional<QString>& initialPartyId, Result result,
                             std::unique_ptr<PaymentBackend> owned)
    : ModalOverlay(context, Placement::Centre), context_(context), owned_(std::move(owned)),
      model_(std::make_unique<PaymentDialogModel>(backend, paymentType, initialDoc, initialPartyId)),
      result_(std::move(result)) {
    setObjectName(QStringLiteral("paymentDialog"));
    setPadding(0);
    setPanelWidth(panelWidth);
    // Must come before redraw(), which uses the widgets without checking that they exist.
    build();
    redraw();
    // Escape and a click on the scrim close without a result.
    connect(this, &QDialog::rejected, this, [this] { finish(std::nullopt); });
}

PaymentDialog::~PaymentDialog() {
    // A dialog closed by its window going away still answers its caller once.
    if (!finished_ && result_) result_(std::nullopt);
}

void PaymentDialog::build() {
    // The direction is read once for the badge, the tick colour and the save button; redraw() does
    // not touch these again.
    const bool in = model_->isIn();
    scroll_ = new QScrollArea(panel());
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(24, 22, 24, 22);
    column->setSpacing(14);

    // Header
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new DirectionBadge(in, body_), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(model_->title(), body_);
    title->setObjectName(QStringLiteral("paymentTitle"));
    title->setFont(AppTheme::font(18, 800));
    auto* subtitle = new QLabel(model_->subtitle(), body_);
    subtitle->setProperty("tone", "muted");
    subtitle->setWordWrap(true);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto* close = new QPushButton(body_);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setProperty("variant", "text");
    close->setIcon(AppIcons::icon(AppIcon::Close, AppPalette::muted(this), 20));
    close->setToolTip(QStringLiteral("Close"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setAutoDefault(false);
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    // Party
    party_ = new QComboBox(body_);
    party_->setObjectName(QStringLiteral("partyChoice"));
    // Sizes the box by a fixed number of characters, so a long party name cannot widen the form.
    party_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    party_->setMinimumContentsLength(12);
    for (const auto& p : model_->backend().parties()) party_->addItem(p->name, p->id);
    // An index of -1 shows no choice. It also results when findData() does not find the party's id
    // in the list.
    party_->setCurrentIndex(model_->partyId() ? party_->findData(*model_->partyId()) : -1);
    column->addLayout(fieldColumn(fieldLabel(QStringLiteral("Select Party"), body_), party_));
    balance_ = new QLabel(body_);
    balance_->setObjectName(QStringLiteral("partyBalance"));
    balance_->setProperty("tone", "muted");
    balance_->setTextFormat(Qt::PlainText);
    column->addWidget(balance_);

    // Amount and date
    auto* row1 = new QHBoxLayout;
    row1->setSpacing(12);
    amount_ = new QLineEdit(model_->amountText, body_);
    amount_->setObjectName(QStringLiteral("amountField"));
    amount_->setAccessibleName(QStringLiteral("Amount (₹)"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amount_->addAction(rupeePrefix(this), QLineEdit::LeadingPosition);
    auto* amountColumn = fieldColumn(fieldLabel(QStringLiteral("Amount (₹)"), body_), amount_);
    amountHint_ = new QLabel(QStringLiteral("Enter the amount as a number, such as 1500 or 1500.50"), body_);
    amountHint_->setObjectName(QStringLiteral("amountHint"));
    amountHint_->setProperty("tone", "error");
    amountHint_->setWordWrap(true);
    // The hint sits inside the amount column, directly under the field, and redraw() shows it only
    // while the text cannot be read.
    amountColumn->addWidget(amountHint_);
    row1->addLayout(amountColumn, 1);
    // The themed date field, as in the editor: it reads as a text field and opens a calendar.
    date_ = new DateField(model_->date.date(), body_);
    date_->setObjectName(QStringLiteral("dateField"));
    date_->setAccessibleName(QStringLiteral("Date"));
    date_->setDateRange(QDate(2020, 1, 1), QDate(2030, 1, 1));
    auto* dateColumn = fieldColumn(fieldLabel(QStringLiteral("Date"), body_), date_);
    // Takes up the extra height when the hint makes the amount column taller, so the date field
    // stays level with the amount field.
    dateColumn->addStretch();
    row1->addLayout(dateColumn, 1);
    column->addLayout(row1);

    // Mode and bank
    auto* row2 = new QHBoxLayout;
    row2->setSpacing(12);
    mode_ = new QComboBox(body_);
    mode_->setObjectName(QStringLiteral("modeChoice"));
    mode_->addItems(PaymentDialogModel::paymentModes());
    mode_->setCurrentText(model_->mode);
    row2->addLayout(fieldColumn(fieldLabel(QStringLiteral("Payment Mode"), body_), mode_), 1);
    // Label and choice share one box so that redraw() can hide both with a single call when the
    // mode needs no bank.
    bankBox_ = new QWidget(body_);
    bank_ = new QComboBox(bankBox_);
    bank_->setObjectName(QStringLiteral("bankChoice"));
    bank_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bank_->setMinimumContentsLength(10);
    for (const auto& a : model_->backend().bankAccounts()) bank_->addItem(a->accountName, a->id);
    const int bankAt = bank_->findData(model_->bankAccountId);
    bank_->setCurrentIndex(bankAt >= 0 ? bankAt : (bank_->count() > 0 ? 0 : -1));
    auto* bankLayout = fieldColumn(fieldLabel(QStringLiteral("Bank Account"), bankBox_), bank_);
    bankLayout->setContentsMargins(0, 0, 0, 0);
    bankBox_->setLayout(bankLayout);
    row2->addWidget(bankBox_, 1);
    column->addLayout(row2);

    // Reference and notes
    auto* row3 = new QHBoxLayout;
    row3->setSpacing(12);
    reference_ = new QLineEdit(body_);
    reference_->setObjectName(QStringLiteral("referenceField"));
    referenceLabel_ = fieldLabel(model_->referenceLabel(), body_);
    row3->addLayout(fieldColumn(referenceLabel_, reference_), 1);
    notes_ = new QLineEdit(body_);
    notes_->setObjectName(QStringLiteral("notesField"));
    notes_->setAccessibleName(QStringLiteral("Notes"));
    row3->addLayout(fieldColumn(fieldLabel(QStringLiteral("Notes"), body_), notes_), 1);
    column->addLayout(row3);

    // Open documents
    docsBox_ = new QWidget(body_);
    auto* docsColumn = new QVBoxLayout(docsBox_);
    docsColumn->setContentsMargins(0, 0, 0, 0);
    docsColumn->setSpacing(6);
    auto* docsHeader = new QHBoxLayout;
    docsHeading_ = new QLabel(docsBox_);
    docsHeading_->setObjectName(QStringLiteral("openDocsHeading"));
    docsHeading_->setFont(AppTheme::font(13.5, 700));
    docsHeader->addWidget(docsHeading_, 1);
    auto* autoLink = new QPushButton(QStringLiteral("Auto-Link"), docsBox_);
    autoLink->setObjectName(QStringLiteral("autoLinkButton"));
    autoLink->setProperty("variant", "text");
    autoLink->setAutoDefault(false);
    docsHeader->addWidget(autoLink);
    docsColumn->addLayout(docsHeader);
    // A view does not take ownership of its model, so the dialog is the parent. The list needs the
    // form model, which this dialog owns.
    docsModel_ = new OpenDocListModel(*model_, this);
    docs_ = new QListView(docsBox_);
    docs_->setObjectName(QStringLiteral("openDocsList"));
    docs_->setModel(docsModel_);
    docs_->setItemDelegate(new OpenDocDelegate(accentFor(in), docs_));
    docs_->setMaximumHeight(160);
    docs_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Ticks replace selection here. The current row still moves with the arrow keys, and the Space
    // handling in eventFilter() depends on that.
    docs_->setSelectionMode(QAbstractItemView::NoSelection);
    docs_->setAccessibleName(model_->openDocsHeading());
    // Key presses go to the list and not to the dialog, so Space has to be caught on the way
    // there.
    docs_->installEventFilter(this);
    docsColumn->addWidget(docs_);
    summary_ = new QLabel(docsBox_);
    summary_->setObjectName(QStringLiteral("allocationSummary"));
    summary_->setProperty("tone", "muted");
    summary_->setWordWrap(true);
    docsColumn->addWidget(summary_);
    column->addWidget(docsBox_);

    column->addStretch();
    scroll_->setWidget(body_);
    content()->addWidget(scroll_, 1);

    // Actions, outside the scrolled part so they stay in reach.
    content()->setSpacing(0);
    auto* actions = new QHBoxLayout;
    // Kept because fitHeight() adds the height of this row to that of the scrolled form.
    actions_ = actions;
    actions->setContentsMargins(24, 8, 24, 20);
    actions->setSpacing(10);
    actions->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), panel());
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", "text");
    cancel->setAutoDefault(false);
    actions->addWidget(cancel);
    save_ = new AccentButton(model_->saveLabel(), accentFor(in), panel());
    save_->setObjectName(QStringLiteral("saveButton"));
    // Enter saves from the text fields. The close, Auto-Link and Cancel buttons have auto-default
    // switched off so that they do not take over as default button when focused.
    save_->setDefault(true);
    actions->addWidget(save_);
    content()->addLayout(actions);

    // Each call places its second widget after its first, so the chain has to be built from front
    // to back. A new field needs both its neighbours' calls adjusted.
    setTabOrder(party_, amount_);
    setTabOrder(amount_, date_);
    setTabOrder(date_, mode_);
    setTabOrder(mode_, bank_);
    setTabOrder(bank_, reference_);
    setTabOrder(reference_, notes_);
    setTabOrder(notes_, autoLink);
    setTabOrder(autoLink, docs_);
    setTabOrder(docs_, cancel);
    setTabOrder(cancel, save_);

    // The close and Cancel buttons answer false, while Escape and the scrim answer with no value,
    // so a caller can tell them apart.
    connect(close, &QPushButton::clicked, this, [this] { finish(false); });
    connect(cancel, &QPushButton::clicked, this, [this] { finish(false); });
    connect(save_, &QPushButton::clicked, this, &PaymentDialog::save);
    // activated fires only for a choice made by the user, so setting the index in code does not
    // run this.
    connect(party_, &QComboBox::activated, this, [this](int at) {
        model_->selectParty(party_->itemData(at).toString());
        redraw();
    });
    // textEdited is silent when redraw() calls setText(), which keeps the two from calling each
    // other in a loop.
    connect(amount_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_->amountText = text;
        redraw();
    });
    connect(date_, &DateField::datePicked, this, [this](const QDate& d) {
        model_->date = DateTime::local(d.year(), d.month(), d.day());
    });
    connect(mode_, &QComboBox::currentTextChanged, this, [this](const QString& mode) {
        model_->mode = mode;
        redraw();
    });
    connect(bank_, &QComboBox::activated, this, [this](int at) { model_->bankAccountId = bank_->itemData(at).toString(); });
    connect(reference_, &QLineEdit::textChanged, this, [this](const QString& t) { model_->reference = t; });
    connect(notes_, &QLineEdit::textChanged, this, [this](const QString& t) { model_->notes = t; });
    // Linking changes the form model behind the list, so the redraw is what brings the new ticks
    // and summary to the screen.
    connect(autoLink, &QPushButton::clicked, this, [this] {
        model_->autoAllocate();
        redraw();
    });
    connect(docs_, &QListView::clicked, this, [this](const QModelIndex& index) {
        // The new state is the opposite of the one stored, wherever in the row the click landed.
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        docsModel_->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    });
    // A tick can affect more than its own row, such as the summary, so the whole form is drawn
    // again.
    connect(docsModel_, &OpenDocListModel::ticked, this, &PaymentDialog::redraw);
}

// Copies everything that depends on the model into the widgets and may be called at any time after
// build(). It does not read user input back, so handlers must update the model first.
void PaymentDialog::redraw() {
    const auto line = model_->balanceLine();
    balance_->setText(line.value_or(QString()));
    balance_->setVisible(line.has_value());
    // Setting the text moves the cursor to the end, so it happens only when the model's text
    // differs. While the user types the two are equal and the cursor stays put.
    if (amount_->text() != model_->amountText) amount_->setText(model_->amountText);
    const bool unreadable = model_->amountUnreadable();
    amountHint_->setVisible(unreadable);
    // Qt does not apply a style sheet again when a dynamic property changes, hence the unpolish
    // and polish. Comparing first limits that work to real changes: on the first run the unset
    // property reads as an empty string, so a readable amount skips it.
    if (amount_->property("tone").toString() != (unreadable ? "error" : "")) {
        amount_->setProperty("tone", unreadable ? "error" : "");
        amount_->style()->unpolish(amount_);
        amount_->style()->polish(amount_);
    }
    bankBox_->setVisible(model_->showsBankChoice());
    referenceLabel_->setText(model_->referenceLabel());
    reference_->setAccessibleName(model_->referenceLabel());
    // Comes before the list is measured and shown, so its rows match the documents counted below.
    docsModel_->reload();
    const bool anyOpen = !model_->openDocs().empty();
    docsBox_->setVisible(anyOpen);
    docsHeading_->setText(model_->openDocsHeading());
    docs_->setAccessibleName(model_->openDocsHeading());
    // Rows of 52 plus 4 spare: two documents give 108, three give exactly 160, and from four on
    // the list stays at 160 and scrolls.
    docs_->setFixedHeight(std::min(160, int(model_->openDocs().size()) * 52 + 4));
    const auto summary = model_->allocationSummary();
    summary_->setText(summary.value_or(QString()));
    summary_->setVisible(summary.has_value());
    // Has to be last, since the height depends on which parts were just shown or hidden.
    fitHeight();
}

void PaymentDialog::fitHeight() {
    // The panel is as tall as its content at the width it gets; the overlay caps it to the window
    // and the form scrolls inside.
    QWidget* win = context_ ? context_->window() : nullptr;
    // Before the dialog is shown its own width means nothing yet, so the window's width stands in.
    // Without a window the fallback makes the next line come out at exactly panelWidth.
    const int windowWidth = isVisible() ? width() : (win ? win->width() : panelWidth + 32);
    // Keeps 32 free beside the panel but never goes under 200: a window 200 wide leaves 168, which
    // is raised to 200.
    const int w = std::max(200, std::min(panelWidth, windowWidth - 32));
    // Wrapped labels grow taller as the form gets narrower, so the height is asked for at this
    // width when the layout supports it.
    const int bodyHeight = body_->layout()->hasHeightForWidth() ? body_->layout()->heightForWidth(w)
                                                                : body_->sizeHint().height();
    setPanelHeight(bodyHeight + actions_->sizeHint().height() + 2);
}

void PaymentDialog::resizeEvent(QResizeEvent* event) {
    ModalOverlay::resizeEvent(event);
    // A resize can arrive before build() has made the form, and then there is nothing to measure.
    if (body_) fitHeight();
}

void PaymentDialog::refresh() {
    // A store change that arrives while the model is saving is passed over, so the form is not
    // reworked in the middle of save(). After finish() there is no form left to update.
    if (finished_ || model_->isSaving()) return;
    model_->refresh();
    redraw();
}

// Hands the form to the model and acts on its answer: ignored does nothing, refused shows the
// reason and leaves the dialog open with its input, and saved closes it with true.
void PaymentDialog::save() {
    if (finished_) return;
    // Text put into the field by setText() does not fire textEdited, so the field is read once
    // more before the model checks it.
    model_->amountText = amount_->text();
    const auto outcome = model_->save();
    switch (outcome.kind) {
    case PaymentSaveOutcome::Kind::ignored: return;
    case PaymentSaveOutcome::Kind::refused:
        lastMessage_ = outcome.message;
        // The offer needs a callback as well as the model's wish; without one the message is shown
        // as a plain transient notice.
        if (outcome.offerBankAccount && addBankAccount_) {
            // The notice's button may be pressed after the dialog is gone. The guarded pointer
            // turns null then, and the press does nothing.
            QPointer<PaymentDialog> self(this);
            MessageBar::showNotice(this, outcome.message, AppPalette::danger(this), QStringLiteral("Add Bank Account"),
                                   [self] {
                                       if (self && self->addBankAccount_) self->addBankAccount_(self);
                                   });
            return;
        }
        MessageBar::showTransient(this, outcome.message);
        return;
    case PaymentSaveOutcome::Kind::saved:
        save_->setEnabled(false);
        finish(true);
        return;
    }
}

// The single way out. The flag is set before the callback and before done(), because done() with
// Rejected emits rejected, which is connected to this method; that second call ends at the guard
// and the caller is not answered twice.
void PaymentDialog::finish(std::optional<bool> outcome) {
    if (finished_) return;
    finished_ = true;
    if (result_) result_(outcome);
    // Releases whatever the callback captured now rather than when the dialog is destroyed.
    result_ = {};
    // `done` would emit `rejected` again for false; close quietly instead.
    QDialog::done(outcome.value_or(false) ? QDialog::Accepted : QDialog::Rejected);
}

bool PaymentDialog::eventFilter(QObject* watched, QEvent* event) {
    // Space on a tick row ticks or unticks it.
    if (watched == docs_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && docs_->currentIndex().isValid()) {
        const QModelIndex index = docs_->currentIndex();
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Takes the same path as a click, so the redraw follows from ticked().
        docsModel_->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        // Returning true consumes the key, so the list view does not act on Space as well.
        return true;
    }
    return ModalOverlay::eventFilter(watched, event);
}
