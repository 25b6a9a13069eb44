/*
 * Opens the dialog that adds or edits an inventory item. One ItemEditorForm, shared by the
 * handlers, holds the values: the widgets start from it and write user changes back, and saving
 * goes through the form, not the widgets. Small helpers wrap the fields into grid rows and fill
 * the combo boxes with labels and stored values. After an edit of a text field or the service
 * switch, sync() updates the enabled state and the note on unreadable numbers.
 */
#include "screens/inventory/inventory_dialog_parts.h"
#include "screens/inventory/inventory_dialogs.h"

#include <QComboBox>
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
#include "theme/app_theme.h"
#include "widgets/app_switch.h"
#include "widgets/modal_overlay.h"

namespace {

// Dialogs on windows narrower than this put at most two fields in a row.
constexpr int narrowWindow = 600;

// Fields in rows of at most `columns`, one grid for the whole form so the columns line up.
class FieldGrid {
public:
    FieldGrid(QGridLayout* grid, int columns) : grid_(grid), columns_(columns) {}
    // Starts on a fresh grid row and wraps a long list. With two columns, three fields take
    // columns 0 and 1 of one row and column 0 of the next. The wrap is tested before a field is
    // placed, so a list that exactly fills its row leaves no blank row behind.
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
    QGridLayout* grid_;
    int columns_;
    int row_ = 0;
};

// Labels and values run in parallel, so there must be a value for each label. The value is kept as
// item data, which the handlers read back. If the current value is not among them, the first entry
// is shown.
void fillCombo(QComboBox* combo, const QStringList& labels, const QVariantList& values, const QVariant& current) {
    for (int i = 0; i < labels.size(); ++i) combo->addItem(labels[i], values[i]);
    const int at = combo->findData(current);
    combo->setCurrentIndex(at < 0 ? 0 : at);
}

}  // namespace

using namespace InventoryDialogParts;

namespace InventoryDialogs {

ModalOverlay* openItemEditor(QWidget* anchor, InventoryBackend& backend, const std::optional<InventoryItem>& item) {
    // The handlers below each hold a share of the form, so it outlives this function and goes with
    // the last of their connections.
    auto form = std::make_shared<ItemEditorForm>(backend, item);
    auto* dialog = makeDialog(anchor, QStringLiteral("itemEditorDialog"), 560, form->title());
    // A window 599 wide gets two columns and one 600 wide gets three, as does a call without an
    // anchor.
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
        // The item's own unit goes in before the last entry: A, B, C with D added becomes A, B, D,
        // C.
        if (!packUnits.contains(form->packUnit)) packUnits.insert(packUnits.size() - 1, form->packUnit);
        // Only the copied labels get the word None; the values keep the empty unit, which is what
        // the form receives when None is picked. The unit list must contain that empty entry for
        // indexOf() to find it.
        QStringList packLabels = packUnits;
        packLabels.replace(packUnits.indexOf(QString()), QStringLiteral("None"));
        fillCombo(pack, packLabels, QVariantList(packUnits.begin(), packUnits.end()), form->packUnit);
    }
    auto* perPack = lineEdit(QStringLiteral("unitsPerPack"), form->unitsPerPack, true);

    auto* gridHost = new QWidget;
    auto* grid = new QGridLayout(gridHost);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    // With three columns the form takes five grid rows, with two it takes nine: one for the first
    // pair and two for each of the four triples.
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
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
    column->addWidget(gridHost);

    auto* note = numberNote(body);
    column->addWidget(note);

    auto* scroll = new QScrollArea(dialog->panel());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    // This has to follow setWidget(), which switches the fill on.
    body->setAutoFillBackground(false);
    // The form is as tall as it needs, up to what the window leaves; beyond that it scrolls.
    const int windowHeight = anchor ? anchor->window()->height() : 800;
    // A window 800 high allows 580: a body hint of 500 gives 504, one of 700 gives 580. Below a
    // height of 420 the limit stays at 200.
    scroll->setMinimumHeight(std::min(body->sizeHint().height() + 4, std::max(200, windowHeight - 220)));
    dialog->content()->addWidget(scroll, 1);

    QPushButton* save = nullptr;
    dialog->content()->addLayout(actionRow(dialog, QStringLiteral("Save Item"), &save));

    // A disabled field takes no typing, so textEdited does not fire and the form keeps the prices
    // it was opened with.
    if (!form->pricesEditable())
        for (QLineEdit* price : {sale, wholesale, purchase}) {
            price->setEnabled(false);
            price->setToolTip(QStringLiteral("Your staff role cannot change prices."));
        }
    // For a service, stock and alert level are disabled but not cleared, so their text is still
    // there when the switch is turned off again.
    const auto sync = [form, stock, alert, note] {
        stock->setEnabled(!form->isService);
        alert->setEnabled(!form->isService);
        showUnreadable(note, form->unreadableFields(), QStringLiteral("Type it in digits to save the item."));
    };
    sync();
    QObject::connect(service, &QAbstractButton::toggled, dialog, [form, sync](bool on) {
        form->isService = on;
        sync();
    });
    // textEdited fires for typing but not for setText(), so only the user's input reaches the
    // form. The member pointer picks the field to write; the inner lambda copies what it needs,
    // because bindText ends with this function.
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
    // activated fires on the user's pick, not on setCurrentIndex(), so an untouched combo leaves
    // the form's value as it was, even where fillCombo() fell back to the first entry.
    QObject::connect(gst, &QComboBox::activated, dialog, [form, gst](int i) {
        if (i >= 0) form->gstRate = gst->itemData(i).toDouble();
    });
    QObject::connect(base, &QComboBox::activated, dialog, [form, base](int i) {
        if (i >= 0) form->baseUnit = base->itemData(i).toString();
    });
    QObject::connect(pack, &QComboBox::activated, dialog, [form, pack](int i) {
        if (i >= 0) form->packUnit = pack->itemData(i).toString();
    });
    // The guard turns null if the dialog is destroyed while save() runs, and accept() is then
    // skipped.
    QPointer<ModalOverlay> alive(dialog);
    QObject::connect(save, &QPushButton::clicked, dialog, [form, alive, name, sync] {
        const FormOutcome outcome = form->save();
        if (outcome == FormOutcome::refused) {
            // The note under the form names a number that does not read; an empty name takes the focus.
            sync();
            if (form->name.trimmed().isEmpty()) name->setFocus();
        }
        if (outcome == FormOutcome::saved && alive) alive->accept();
    });
    dialog->present();
    name->setFocus();
    return dialog;
}

}  // namespace InventoryDialogs
