#include "screens/transactions/document_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "screens/entry_points.h"
#include "screens/transactions/transactions_model.h"
#include "state/app_store.h"
#include "state/permissions.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/flow_layout.h"
#include "widgets/message_bar.h"
#include "widgets/modal_overlay.h"
#include "widgets/premium_card.h"
#include "widgets/status_pill.h"

namespace {

// The Part's fixed pill colours, made lighter on the dark surface so their text stays readable.
QColor pillColor(quint32 argb, const QWidget* context) {
    const QColor c = QColor::fromRgba(argb);
    return AppPalette::isDark(context) ? c.lighter(220) : c;
}

QPushButton* actionButton(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setProperty("variant", "outlined");
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A small centred question over the window; `confirmed` runs only on its confirming button.
void confirmDelete(QWidget* context, const QString& number, std::function<void()> confirmed) {
    auto* dialog = new ModalOverlay(context, ModalOverlay::Placement::Centre);
    dialog->setObjectName(QStringLiteral("confirmDeleteDialog"));
    dialog->setPadding(24);
    dialog->setPanelWidth(420);
    auto* title = new QLabel(QStringLiteral("Delete Document?"), dialog->panel());
    title->setFont(AppTheme::font(18, 800));
    auto* text = new QLabel(dialog->panel());
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setProperty("tone", "muted");
    text->setText(QStringLiteral("%1 will be deleted and its stock effect reversed. This cannot be undone.").arg(number));
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog->panel());
    cancel->setObjectName(QStringLiteral("cancelDelete"));
    cancel->setProperty("variant", "text");
    cancel->setAutoDefault(false);
    auto* yes = new QPushButton(QStringLiteral("Delete"), dialog->panel());
    yes->setObjectName(QStringLiteral("confirmDelete"));
    yes->setProperty("variant", "filled");
    actions->addWidget(cancel);
    actions->addWidget(yes);
    dialog->content()->setSpacing(12);
    dialog->content()->addWidget(title);
    dialog->content()->addWidget(text);
    dialog->content()->addLayout(actions);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto done = std::make_shared<bool>(false);
    QObject::connect(yes, &QPushButton::clicked, dialog, [dialog, confirmed, done] {
        if (*done) return;  // a second press deletes nothing more
        *done = true;
        dialog->accept();
        confirmed();
    });
    dialog->present();
    cancel->setFocus();
}

}  // namespace

DocumentCard::DocumentCard(AppStore& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("documentCard"));
    auto* content = new QVBoxLayout;
    content->setSpacing(8);

    auto* top = new QHBoxLayout;
    number_ = new QLabel(this);
    number_->setObjectName(QStringLiteral("cardNumber"));
    number_->setTextFormat(Qt::PlainText);
    number_->setFont(AppTheme::font(16, 800));
    number_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(number_, 1);
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("cardTotal"));
    total_->setFont(AppTheme::tabular(AppTheme::font(16, 800)));
    top->addWidget(total_, 0, Qt::AlignRight);
    content->addLayout(top);

    auto* second = new QHBoxLayout;
    pills_ = new QWidget(this);
    pillRow_ = new QHBoxLayout(pills_);
    pillRow_->setContentsMargins(0, 0, 0, 0);
    pillRow_->setSpacing(6);
    second->addWidget(pills_, 1, Qt::AlignLeft);
    due_ = new QLabel(this);
    due_->setObjectName(QStringLiteral("cardDue"));
    due_->setFont(AppTheme::tabular(AppTheme::font(13, 700)));
    due_->setProperty("tone", "brand");  // the theme's teal in both modes
    second->addWidget(due_, 0, Qt::AlignRight);
    content->addLayout(second);

    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("cardDetail"));
    detail_->setTextFormat(Qt::PlainText);
    detail_->setProperty("tone", "muted");
    detail_->setWordWrap(true);
    content->addWidget(detail_);

    auto* actionsHost = new QWidget(this);
    auto* actions = new FlowLayout(actionsHost, 8, 8);
    actions->setContentsMargins(0, 4, 0, 0);
    view_ = actionButton(QStringLiteral("View / Print PDF"), "viewPdfButton", actionsHost);
    convert_ = actionButton(QStringLiteral("Convert to Invoice"), "convertButton", actionsHost);
    settle_ = actionButton(QStringLiteral("Settle"), "settleButton", actionsHost);
    edit_ = actionButton(QStringLiteral("Edit"), "editButton", actionsHost);
    delete_ = actionButton(QString(), "deleteButton", actionsHost);
    delete_->setToolTip(QStringLiteral("Delete"));
    delete_->setAccessibleName(QStringLiteral("Delete"));
    for (auto* b : {view_, convert_, settle_, edit_, delete_}) actions->addWidget(b);
    content->addWidget(actionsHost);

    auto* card = new PremiumCard(content, PremiumCardStyle{QMargins(16, 14, 16, 14), std::nullopt}, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    refreshIcons();
    connect(view_, &QPushButton::clicked, this, &DocumentCard::viewPdf);
    connect(convert_, &QPushButton::clicked, this, &DocumentCard::convert);
    connect(settle_, &QPushButton::clicked, this, &DocumentCard::settle);
    connect(edit_, &QPushButton::clicked, this, &DocumentCard::edit);
    connect(delete_, &QPushButton::clicked, this, &DocumentCard::requestDelete);
    rebuild();
}

void DocumentCard::refreshIcons() {
    view_->setIcon(AppIcons::icon(AppIcon::Print, AppPalette::primaryAccent(this), 16));
    delete_->setIcon(AppIcons::icon(AppIcon::Close, AppPalette::muted(this), 16));
}

void DocumentCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A theme change repaints with the new palette; icons and pill colours are drawn anew for it.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        refreshIcons();
        if (document_) rebuild();
    }
}

bool DocumentCard::mayDelete(const AppStore& store) {
    return hasPermission(store, PermissionKey::DeleteDocs);
}

void DocumentCard::setDocument(RecordPtr<BusinessDocument> document) {
    if (document == document_) return;
    document_ = std::move(document);
    rebuild();
}

RecordPtr<BusinessDocument> DocumentCard::current() const {
    if (!document_) return nullptr;
    return store_.data().documents.find(document_->id);
}

void DocumentCard::rebuild() {
    setVisible(document_ != nullptr);
    if (!document_) return;
    const BusinessDocument& doc = *document_;
    const auto facts = DocumentCardFacts::of(doc);
    number_->setText(doc.docNumber);
    total_->setText(facts.totalText);
    due_->setText(facts.dueText);
    due_->setVisible(facts.hasDue);
    detail_->setText(facts.detailLine);

    while (auto* item = pillRow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    pillRow_->addWidget(new StatusPill(DocTypeMeta::of(doc.docType).shortLabel, pillColor(0xFF0B2C54, this), AppIcon::None, pills_));
    pillRow_->addWidget(StatusPill::forDocStatus(doc.status, doc.isOverdue(), pills_));
    if (!doc.irn.isEmpty()) pillRow_->addWidget(new StatusPill(QStringLiteral("IRN"), pillColor(0xFF5B34B8, this), AppIcon::None, pills_));
    if (!doc.eWayBillNo.isEmpty())
        pillRow_->addWidget(new StatusPill(QStringLiteral("E-Way"), pillColor(0xFF0369A1, this), AppIcon::None, pills_));
    pillRow_->addStretch();

    convert_->setText(facts.convertLabel);
    convert_->setVisible(facts.canConvert);
    settle_->setVisible(facts.canSettle);
    delete_->setVisible(mayDelete(store_));
}

void DocumentCard::showMessage(const QString& text) {
    lastMessage_ = text;
    MessageBar::showTransient(this, text);
}

void DocumentCard::viewPdf() {
    if (const auto doc = current()) EntryPoints::showInvoicePreview(window(), *doc, store_);
}

void DocumentCard::convert() {
    // Read again: a second press after the conversion finds the source converted.
    const auto doc = current();
    if (!doc) return;
    const auto facts = DocumentCardFacts::of(*doc);
    if (!facts.canConvert) return;
    QPointer<DocumentCard> alive(this);
    const auto made = store_.convertDocument(*doc, facts.convertTarget);
    if (alive && made) showMessage(QStringLiteral("Converted to ") + made->docNumber);
}

void DocumentCard::settle() {
    const auto doc = current();
    if (!doc) return;
    const auto facts = DocumentCardFacts::of(*doc);
    if (!facts.canSettle) return;
    EntryPoints::showPaymentDialog(window(), store_, EntryPoints::PaymentRequest{facts.settleType, *doc, std::nullopt});
}

void DocumentCard::edit() {
    if (const auto doc = current()) EntryPoints::editDocument(window(), *doc, store_);
}

void DocumentCard::requestDelete() {
    if (!mayDelete(store_)) return;
    const auto doc = current();
    if (!doc) return;
    AppStore* store = &store_;
    const QString id = doc->id;
    confirmDelete(window(), doc->docNumber, [store, id] { store->deleteDocument(id); });
}
