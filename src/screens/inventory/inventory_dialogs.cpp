/*
 * Builds three dialogs over form objects: one edits an item, one adjusts or transfers its stock,
 * and one records a batch or serials. Each opener creates a shared form, fills the widgets from it
 * and connects the user's edits so that they are written back at once; saving then calls the form
 * without reading the widgets. The connected lambdas share ownership of the form, which therefore
 * outlives the opener and lasts as long as those connections. A dialog accepts itself only when
 * the form reports saved, and otherwise stays open with the input in place.
 */
#include "screens/inventory/inventory_dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

#include "screens/inventory/inventory_model.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"
#include "utils/number_text.h"
#include "widgets/app_icon.h"
#include "widgets/app_switch.h"
#include "widgets/modal_overlay.h"

namespace {

// Dialogs on windows narrower than this put at most two fields in a row.
constexpr int narrowWindow = 600;

// The title and later the buttons are children of the panel, while rows go into the content layout
// from top to bottom in the order they are added. The openers rely on that order, so the action
// row has to be added last.
ModalOverlay* makeDialog(QWidget* anchor, const QString& objectName, int width, const QString& titleText) {
    auto* dialog = new ModalOverlay(anchor, ModalOverlay::Placement::Centre);
    dialog->setObjectName(objectName);
    dialog->setPadding(22);
    dialog->setPanelWidth(width + 44);
    auto* title = new QLabel(titleText, dialog->panel());
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setTextFormat(Qt::PlainText);  // item names are the user's text
    title->setWordWrap(true);
    title->setFont(AppTheme::font(18, 800));
    dialog->content()->setSpacing(12);
    dialog->content()->addWidget(title);
    return dialog;
}

// A field under its label.
QWidget* labelled(const QString& label, QWidget* field) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = new QLabel(label, box);
    caption->setProperty("tone", "muted");
    caption->setFont(AppTheme::font(12, 600));
    caption->setBuddy(field);
    column->addWidget(caption);
    // Adding the field to the column also makes it a child of the box. Hiding the box therefore
    // hides caption and field together, which the stock dialog uses for its transfer target.
    column->addWidget(field);
    field->setAccessibleName(label);
    return box;
}

// The edit has no parent until labelled puts it in a box. The number flag does not restrict what
// can be typed, which is why the dialogs check number text separately.
QLineEdit* lineEdit(const QString& objectName, const QString& text, bool number = false) {
    auto* edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    if (number) edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return edit;
}

// Fields in rows of at most `columns`, one grid for the whole form so the columns line up.
class FieldGrid {
public:
    FieldGrid(QGridLayout* grid, int columns) : grid_(grid), columns_(columns) {}
    // Places one group of fields, wrapping when the columns run out, and starts the next group on
    // a fresh row. With two columns, a group of three takes cells 0 and 1 of row 0 and cell 0 of
    // row 1, and the next group begins on row 2. The wrap is tested before a field is placed, so a
    // group that exactly fills its row leaves no empty row behind.
    void row(std::initializer_list<QWidget*> fields) {
        int column = 0;
        for (QWidget* f : fields) {
            if (column == columns_) {
                column = 0;
                ++row_;
            }
            grid_->addWidget(f, row_, column++);
        }
        ++row_;
    }

private:
    // Borrowed from the caller, who must keep the layout alive while rows are being added.
    QGridLayout* grid_;
    int columns_;
    // The first free grid row, carried over from one group to the next.
    int row_ = 0;
};

QHBoxLayout* actionRow(ModalOverlay* dialog, const QString& saveLabel, QPushButton** save) {
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog->panel());
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setProperty("variant", "text");
    // A push button in a dialog is auto-default and would take over Enter while focused. Turning
    // that off leaves Enter to the save button.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    *save = new QPushButton(saveLabel, dialog->panel());
    (*save)->setObjectName(QStringLiteral("save"));
    (*save)->setProperty("variant", "filled");
    (*save)->setDefault(true);
    actions->addWidget(cancel);
    actions->addWidget(*save);
    return actions;
}

// The line under a form that names the number fields whose text is not a number.
QLabel* numberNote(QWidget* parent) {
    auto* note = new QLabel(parent);
    note->setObjectName(QStringLiteral("numberNote"));
    note->setProperty("tone", "error");
    note->setWordWrap(true);
    note->setFont(AppTheme::font(12, 600));
    // The note starts hidden and takes no room in the layout until showUnreadable has something to
    // name.
    note->hide();
    return note;
}

// With the one field "Batch Qty" the note reads "Not a number: Batch Qty. " followed by the
// consequence. An empty list clears the text and hides the note, so callers can pass their result
// on each edit without testing it first.
void showUnreadable(QLabel* note, const QStringList& fields, const QString& consequence) {
    note->setText(fields.isEmpty() ? QString()
                                   : QStringLiteral("Not a number: ") + fields.join(QStringLiteral(", ")) +
                                         QStringLiteral(". ") + consequence);
    note->setVisible(!fields.isEmpty());
}

bool unreadable(const QString& text) { return !text.trimmed().isEmpty() && !NumberText::read(text); }

// Labels and values are parallel lists, so values needs at least as many entries as labels. The
// current value is looked up among the values, not the labels; when it is absent, findData gives
// -1 and the first entry is selected.
void fillCombo(QComboBox* combo, const QStringList& labels, const QVariantList& values, const QVariant& current) {
    for (int i = 0; i < labels.size(); ++i) combo->addItem(labels[i], values[i]);
    const int at = combo->findData(current);
    combo->setCurrentIndex(at < 0 ? 0 : at);
}

}  // namespace

namespace InventoryDialogs {

// Opens the item form and returns the dialog already presented. Text edits go through bindText
// into the form's string fields, and sync then refreshes what depends on them. The combos write to
// the form only when the user picks an entry.
ModalOverlay* openItemEditor(QWidget* anchor, InventoryBackend& backend, const std::optional<InventoryItem>& item) {
    auto form = std::make_shared<ItemEditorForm>(backend, item);
    auto* dialog = makeDialog(anchor, QStringLiteral("itemEditorDialog"), 560, form->title());
    // The column count is settled once, on opening: a window 599 wide gives two columns, one 600
    // wide gives three, and without an anchor there are three. Resizing the window later does not
    // rearrange the fields.
    const int columns = anchor && anchor->window()->width() < narrowWindow ? 2 : 3;

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(12);

    auto* serviceRow = new QHBoxLayout;
    auto* service = new AppSwitch(body);
    service->setObjectName(QStringLiteral("serviceSwitch"));
    service->setCheckable(true);
    service->setChecked(form->isService);
    service->setAccessibleName(QStringLiteral("Service Item (No Stock Tracking)"));
    auto* serviceLabel = new QLabel(QStringLiteral("Service Item (No Stock Tracking)"), body);
    serviceLabel->setFont(AppTheme::font(13.5, 600));
    serviceRow->addWidget(service);
    serviceRow->addWidget(serviceLabel, 1);
    column->addLayout(serviceRow);

    auto* name = lineEdit(QStringLiteral("itemName"), form->name);
    column->addWidget(labelled(QStringLiteral("Item / Service Name *"), name));

    auto* code = lineEdit(QStringLiteral("itemCode"), form->itemCode);
    auto* barcode = lineEdit(QStringLiteral("itemBarcode"), form->barcode);
    auto* category = lineEdit(QStringLiteral("itemCategory"), form->category);
    auto* hsn = lineEdit(QStringLiteral("itemHsn"), form->hsnSac);
    auto* gst = new QComboBox;
    gst->setObjectName(QStringLiteral("itemGst"));
    {
        QStringList labels;
        QVariantList values;
        for (double r : ItemEditorForm::gstRates()) {
            labels << QString::number(r) + QLatin1Char('%');
            values << r;
        }
        // The selection starts from shownGstRate, but filling the combo does not write gstRate.
        // The form keeps its own rate until the user picks one here.
        fillCombo(gst, labels, values, form->shownGstRate());
    }
    auto* sale = lineEdit(QStringLiteral("salePrice"), form->salePrice, true);
    auto* wholesale = lineEdit(QStringLiteral("wholesalePrice"), form->wholesalePrice, true);
    auto* purchase = lineEdit(QStringLiteral("purchasePrice"), form->purchasePrice, true);
    auto* stock = lineEdit(QStringLiteral("itemStock"), form->stock, true);
    auto* alert = lineEdit(QStringLiteral("alertLevel"), form->alertLevel, true);
    auto* rack = lineEdit(QStringLiteral("itemRack"), form->rack);
    auto* base = new QComboBox;
    base->setObjectName(QStringLiteral("baseUnit"));
    auto* pack = new QComboBox;
    pack->setObjectName(QStringLiteral("packUnit"));
    {
        // An item's own unit outside the offered ones is shown after them and kept unless changed.
        QStringList baseUnits = ItemEditorForm::baseUnits();
        if (!baseUnits.contains(form->baseUnit)) baseUnits << form->baseUnit;
        fillCombo(base, baseUnits, QVariantList(baseUnits.begin(), baseUnits.end()), form->baseUnit);
        QStringList packUnits = ItemEditorForm::packUnits();
        // A unit that is not offered goes in just before the last entry, so the last entry keeps
        // its place. In a list of three it lands at index 2 and the old last entry moves to index
        // 3.
        if (!packUnits.contains(form->packUnit)) packUnits.insert(packUnits.size() - 1, form->packUnit);
        QStringList packLabels = packUnits;
        // Only the label of the empty unit becomes "None"; its value stays empty and is what the
        // form receives when it is picked. The list must contain an empty unit, because indexOf
        // would otherwise give -1, which replace cannot take. The copy is made after the
        // insertion, so labels and values still match by position.
        packLabels.replace(packUnits.indexOf(QString()), QStringLiteral("None"));
        fillCombo(pack, packLabels, QVariantList(packUnits.begin(), packUnits.end()), form->packUnit);
    }
    auto* perPack = lineEdit(QStringLiteral("unitsPerPack"), form->unitsPerPack, true);

    auto* gridHost = new QWidget;
    auto* grid = new QGridLayout(gridHost);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    FieldGrid rows(grid, columns);
    rows.row({labelled(QStringLiteral("Item Code / SKU"), code), labelled(QStringLiteral("Barcode / SKU"), barcode)});
    rows.row({labelled(QStringLiteral("Category"), category), labelled(QStringLiteral("HSN / SAC"), hsn),
              labelled(QStringLiteral("GST %"), gst)});
    rows.row({labelled(QStringLiteral("Sale Price / MRP (₹)"), sale), labelled(QStringLiteral("Wholesale Price (₹)"), wholesale),
              labelled(QStringLiteral("Purchase Cost (₹)"), purchase)});
    rows.row({labelled(QStringLiteral("Current Stock"), stock), labelled(QStringLiteral("Low Stock Alert"), alert),
              labelled(QStringLiteral("Rack / Shelf"), rack)});
    rows.row({labelled(QStringLiteral("Base Unit"), base), labelled(QStringLiteral("Pack Unit"), pack),
              labelled(QStringLiteral("Units / Box"), perPack)});
    // Equal stretch shares spare width evenly between the columns in use, whatever their fields
    // would prefer.
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
    column->addWidget(gridHost);

    auto* note = numberNote(body);
    column->addWidget(note);

    auto* scroll = new QScrollArea(dialog->panel());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the body here. The body's layout is already filled by
    // now, so the size hint read below covers the whole form.
    scroll->setWidget(body);
    // QScrollArea::setWidget switches the background fill on, so it has to be switched off after
    // that call, not before.
    body->setAutoFillBackground(false);
    // The form is as tall as it needs, up to what the window leaves; beyond that it scrolls.
    const int windowHeight = anchor ? anchor->window()->height() : 800;
    // In a window 700 high the limit is 480: a body of 520 gets 480 and scrolls, while a body of
    // 300 gets 304. The limit never drops below 200, which matters for windows lower than 420.
    // Without an anchor the assumed height of 800 gives 580.
    scroll->setMinimumHeight(std::min(body->sizeHint().height() + 4, std::max(200, windowHeight - 220)));
    dialog->content()->addWidget(scroll, 1);

    QPushButton* save = nullptr;
    dialog->content()->addLayout(actionRow(dialog, QStringLiteral("Save Item"), &save));

    // A disabled edit emits no textEdited, so the prices in the form stay as they were loaded.
    if (!form->pricesEditable())
        for (QLineEdit* price : {sale, wholesale, purchase}) {
            price->setEnabled(false);
            price->setToolTip(QStringLiteral("Your staff role cannot change prices."));
        }
    // Brings the widgets in line with the form: a service has its stock and alert fields disabled,
    // and the note lists the fields the form finds unreadable. It reads the form, not the widgets,
    // so each handler must store its change before calling it.
    const auto sync = [form, stock, alert, note] {
        stock->setEnabled(!form->isService);
        alert->setEnabled(!form->isService);
        showUnreadable(note, form->unreadableFields(), QStringLiteral("Type digits, or it is saved as its default."));
    };
    // Run once by hand, since the handlers below only react to later changes and the form may
    // already hold a service.
    sync();
    QObject::connect(service, &QAbstractButton::toggled, dialog, [form, sync](bool on) {
        form->isService = on;
        sync();
    });
    // Ties an edit to one string member of the form through a member pointer. The outer lambda may
    // capture by reference because it runs only inside this function; the inner one outlives it
    // and so captures copies. Since textEdited fires for the user's typing and not for setText,
    // filling a field from code would not reach the form.
    const auto bindText = [&](QLineEdit* edit, QString ItemEditorForm::*field) {
        QObject::connect(edit, &QLineEdit::textEdited, dialog, [form, field, sync](const QString& text) {
            (*form).*field = text;
            sync();
        });
    };
    bindText(name, &ItemEditorForm::name);
    bindText(code, &ItemEditorForm::itemCode);
    bindText(barcode, &ItemEditorForm::barcode);
    bindText(category, &ItemEditorForm::category);
    bindText(hsn, &ItemEditorForm::hsnSac);
    bindText(sale, &ItemEditorForm::salePrice);
    bindText(wholesale, &ItemEditorForm::wholesalePrice);
    bindText(purchase, &ItemEditorForm::purchasePrice);
    bindText(stock, &ItemEditorForm::stock);
    bindText(alert, &ItemEditorForm::alertLevel);
    bindText(rack, &ItemEditorForm::rack);
    bindText(perPack, &ItemEditorForm::unitsPerPack);
    // QComboBox::activated reports the user's choice only, not a selection made from code. The
    // value is read from the item data, so the label with its percent sign is never parsed.
    QObject::connect(gst, &QComboBox::activated, dialog, [form, gst](int i) {
        if (i >= 0) form->gstRate = gst->itemData(i).toDouble();
    });
    QObject::connect(base, &QComboBox::activated, dialog, [form, base](int i) {
        if (i >= 0) form->baseUnit = base->itemData(i).toString();
    });
    QObject::connect(pack, &QComboBox::activated, dialog, [form, pack](int i) {
        if (i >= 0) form->packUnit = pack->itemData(i).toString();
    });
    QPointer<ModalOverlay> alive(dialog);
    // A refused save puts the focus back on the name and leaves the dialog open for correction.
    // The guarded pointer turns null if the dialog is destroyed while save runs, so accept is not
    // called on a deleted object.
    QObject::connect(save, &QPushButton::clicked, dialog, [form, alive, name] {
        const FormOutcome outcome = form->save();
        if (outcome == FormOutcome::refused) name->setFocus();
        if (outcome == FormOutcome::saved && alive) alive->accept();
    });
    dialog->present();
    name->setFocus();
    return dialog;
}

// Opens the stock form for one item. The chosen kind decides how the source is captioned and
// whether a target is shown, and sync applies both whenever a kind button is clicked.
ModalOverlay* openStockAdjust(QWidget* anchor, InventoryBackend& backend, const InventoryItem& item) {
    auto form = std::make_shared<StockAdjustForm>(backend, item);
    auto* dialog = makeDialog(anchor, QStringLiteral("stockAdjustDialog"), 440, form->title());
    QWidget* panel = dialog->panel();

    auto* kinds = new QHBoxLayout;
    kinds->setSpacing(6);
    auto* group = new QButtonGroup(dialog);
    group->setExclusive(true);
    const std::pair<QString, QString> choices[] = {{QStringLiteral("add"), QStringLiteral("Add Stock")},
                                                   {QStringLiteral("reduce"), QStringLiteral("Reduce")},
                                                   {QStringLiteral("transfer"), QStringLiteral("Transfer")}};
    for (const auto& [kind, label] : choices) {
        auto* b = new QPushButton(label, panel);
        // The object name also carries the kind: the click handler cuts off the five characters of
        // "kind_", turning "kind_transfer" into "transfer". A different prefix length needs the
        // same change there.
        b->setObjectName(QStringLiteral("kind_") + kind);
        b->setProperty("variant", "chip");
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setChecked(form->kind == kind);
        group->addButton(b);
        kinds->addWidget(b, 1);
    }
    dialog->content()->addLayout(kinds);

    auto* source = new QComboBox(panel);
    source->setObjectName(QStringLiteral("sourceGodown"));
    for (const auto& c : form->sourceChoices()) source->addItem(c.label, c.id);
    // An id that is not among the choices gives -1 from findData, which is raised to 0 to select
    // the first entry.
    source->setCurrentIndex(std::max(0, source->findData(form->sourceId)));
    auto* sourceBox = labelled(form->sourceLabel(), source);
    // Since labelled returns just the box, the caption is fetched as the label inside it. It is
    // kept because its wording follows the kind.
    auto* sourceCaption = sourceBox->findChild<QLabel*>();
    dialog->content()->addWidget(sourceBox);

    auto* target = new QComboBox(panel);
    target->setObjectName(QStringLiteral("targetGodown"));
    for (const auto& c : form->targetChoices()) target->addItem(c.label, c.id);
    target->setCurrentIndex(std::max(0, target->findData(form->targetId)));
    auto* targetBox = labelled(QStringLiteral("To Godown / Rack"), target);
    dialog->content()->addWidget(targetBox);

    auto* qty = lineEdit(QStringLiteral("quantity"), form->quantity, true);
    dialog->content()->addWidget(labelled(form->quantityLabel(), qty));
    auto* reason = lineEdit(QStringLiteral("reason"), form->reason);
    dialog->content()->addWidget(labelled(QStringLiteral("Reason / Note"), reason));
    auto* note = numberNote(panel);
    dialog->content()->addWidget(note);

    QPushButton* apply = nullptr;
    dialog->content()->addSpacing(4);
    dialog->content()->addLayout(actionRow(dialog, QStringLiteral("Apply"), &apply));

    QPointer<ModalOverlay> alive(dialog);
    // The width repeats the 440 given to makeDialog plus its padding, so the two must be changed
    // together. It is set after the target box is shown or hidden, once the set of rows is final.
    const auto sync = [form, sourceCaption, targetBox, alive] {
        sourceCaption->setText(form->sourceLabel());
        targetBox->setVisible(form->isTransfer());
        if (alive) alive->setPanelWidth(440 + 44);  // the panel follows the rows shown
    };
    sync();
    // With clicked, only the pressed button reports. In an exclusive group toggled would also fire
    // for the button being released, and that one would write its own kind to the form.
    for (QAbstractButton* b : group->buttons())
        QObject::connect(b, &QAbstractButton::clicked, dialog, [form, sync, b] {
            form->kind = b->objectName().mid(5);
            sync();
        });
    QObject::connect(source, &QComboBox::activated, dialog, [form, source](int i) {
        if (i >= 0) form->sourceId = source->itemData(i).toString();
    });
    QObject::connect(target, &QComboBox::activated, dialog, [form, target](int i) {
        if (i >= 0) form->targetId = target->itemData(i).toString();
    });
    // The text is stored even when it is unreadable; the note only warns, and apply decides what
    // happens. The width is set again because the note may have just appeared or gone.
    QObject::connect(qty, &QLineEdit::textEdited, dialog, [form, note, alive](const QString& t) {
        form->quantity = t;
        showUnreadable(note, unreadable(t) ? QStringList{form->quantityLabel()} : QStringList{},
                       QStringLiteral("Type the quantity in digits."));
        if (alive) alive->setPanelWidth(440 + 44);
    });
    QObject::connect(reason, &QLineEdit::textEdited, dialog, [form](const QString& t) { form->reason = t; });
    QObject::connect(apply, &QPushButton::clicked, dialog, [form, alive, qty] {
        const FormOutcome outcome = form->apply();
        if (outcome == FormOutcome::refused) qty->setFocus();
        if (outcome == FormOutcome::saved && alive) alive->accept();
    });
    dialog->present();
    qty->setFocus();
    // Selecting the preset quantity lets the first typed digit replace it.
    qty->selectAll();
    return dialog;
}

// Opens the batch and serial form for one item. The text fields write to the form as they are
// typed, while the expiry date changes only through the calendar popup.
ModalOverlay* openBatchSerial(QWidget* anchor, InventoryBackend& backend, const InventoryItem& item) {
    auto form = std::make_shared<BatchSerialForm>(backend, item);
    auto* dialog = makeDialog(anchor, QStringLiteral("batchSerialDialog"), 440, form->title());
    QWidget* panel = dialog->panel();

    auto* batch = lineEdit(QStringLiteral("batchNo"), form->batchNo);
    dialog->content()->addWidget(labelled(QStringLiteral("Print Edition / Batch No (Optional)"), batch));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* qty = lineEdit(QStringLiteral("batchQty"), form->batchQty, true);
    // A field-like button: the calendar opens under it, limited to the dates a batch can carry.
    auto* expiry = new QPushButton(AppFormatters::shortDate(form->expiryDate), panel);
    expiry->setObjectName(QStringLiteral("expiryDate"));
    expiry->setProperty("variant", "outlined");
    expiry->setAutoDefault(false);
    expiry->setIcon(AppIcons::icon(AppIcon::Clock, AppPalette::muted(panel), 16));
    row->addWidget(labelled(QStringLiteral("Batch Qty"), qty), 1);
    row->addWidget(labelled(QStringLiteral("Expiry / Date"), expiry), 1);
    dialog->content()->addLayout(row);
    auto* serials = lineEdit(QStringLiteral("serials"), form->serials);
    dialog->content()->addWidget(labelled(QStringLiteral("Or Serial / Copy ID (Comma separated)"), serials));
    auto* note = numberNote(panel);
    dialog->content()->addWidget(note);

    QPushButton* save = nullptr;
    dialog->content()->addSpacing(4);
    dialog->content()->addLayout(actionRow(dialog, QStringLiteral("Save"), &save));

    QObject::connect(batch, &QLineEdit::textEdited, dialog, [form](const QString& t) { form->batchNo = t; });
    QPointer<ModalOverlay> alive(dialog);
    QObject::connect(qty, &QLineEdit::textEdited, dialog, [form, note, alive](const QString& t) {
        form->batchQty = t;
        showUnreadable(note, unreadable(t) ? QStringList{QStringLiteral("Batch Qty")} : QStringList{},
                       QStringLiteral("Type digits, or the batch is saved with 0."));
        if (alive) alive->setPanelWidth(440 + 44);  // the panel grows with the note
    });
    QObject::connect(serials, &QLineEdit::textEdited, dialog, [form](const QString& t) { form->serials = t; });
    // Each click builds a new popup, which deletes itself on closing, so it starts from the date
    // the form holds at that moment. Clicking outside closes it without changing the date.
    QObject::connect(expiry, &QPushButton::clicked, dialog, [form, expiry] {
        auto* popup = new QWidget(expiry, Qt::Popup);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        auto* box = new QVBoxLayout(popup);
        box->setContentsMargins(6, 6, 6, 6);
        auto* calendar = new QCalendarWidget(popup);
        calendar->setObjectName(QStringLiteral("expiryCalendar"));
        calendar->setDateRange(BatchSerialForm::firstDate(), BatchSerialForm::lastDate());
        calendar->setSelectedDate(form->expiryDate.date());
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        box->addWidget(calendar);
        // The button text is taken from the form after pickExpiry, not from the clicked day, so it
        // shows the date that will be saved. Closing comes last because it also disposes of the
        // popup.
        QObject::connect(calendar, &QCalendarWidget::activated, popup, [form, expiry, popup](const QDate& d) {
            form->pickExpiry(d);
            expiry->setText(AppFormatters::shortDate(form->expiryDate));
            popup->close();
        });
        // By itself activated needs a double click or Enter. Forwarding clicked to it makes a
        // single click choose the day.
        QObject::connect(calendar, &QCalendarWidget::clicked, calendar, &QCalendarWidget::activated);
        // The popup is a window of its own and needs screen coordinates. For a button 36 high it
        // opens 40 below the button's top edge, leaving a gap of 4.
        popup->move(expiry->mapToGlobal(QPoint(0, expiry->height() + 4)));
        popup->show();
        calendar->setFocus();
    });
    QObject::connect(save, &QPushButton::clicked, dialog, [form, alive] {
        if (form->save() == FormOutcome::saved && alive) alive->accept();
    });
    dialog->present();
    batch->setFocus();
    return dialog;
}

}  // namespace InventoryDialogs
