/*
 * Builds the stock adjustment dialog and the batch and serial dialog. Each one wraps a form object
 * that holds the values and makes the decisions, while the widgets copy every user edit into it
 * and show what it answers. The final button asks the form to apply or save, and the dialog closes
 * only when the outcome is saved. Handlers share the form through a shared pointer and reach the
 * dialog through a guarded pointer, since both functions return while the dialog is still open.
 */
#include "screens/inventory/inventory_dialog_parts.h"
#include "screens/inventory/inventory_dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "screens/inventory/inventory_model.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"
#include "utils/number_text.h"
#include "widgets/app_icon.h"
#include "widgets/modal_overlay.h"

using namespace InventoryDialogParts;

namespace InventoryDialogs {

// The caller gets the open dialog, not the result. What was adjusted reaches the backend through
// the form, when Apply is clicked.
ModalOverlay* openStockAdjust(QWidget* anchor, InventoryBackend& backend, const InventoryItem& item) {
    // The handlers below each hold a share of the form and are connected with the dialog as
    // context, so the form lives as long as the dialog can still call it.
    auto form = std::make_shared<StockAdjustForm>(backend, item);
    auto* dialog = makeDialog(anchor, QStringLiteral("stockAdjustDialog"), 440, form->title());
    QWidget* panel = dialog->panel();

    auto* kinds = new QHBoxLayout;
    kinds->setSpacing(6);
    auto* group = new QButtonGroup(dialog);
    // With an exclusive group one kind stays checked at all times: clicking the checked chip again
    // does not clear it.
    group->setExclusive(true);
    const std::pair<QString, QString> choices[] = {{QStringLiteral("add"), QStringLiteral("Add Stock")},
                                                   {QStringLiteral("reduce"), QStringLiteral("Reduce")},
                                                   {QStringLiteral("transfer"), QStringLiteral("Transfer")}};
    for (const auto& [kind, label] : choices) {
        auto* b = new QPushButton(label, panel);
        // The name doubles as storage for the kind. The click handler cuts off the first five
        // characters, so the prefix must keep that length.
        b->setObjectName(QStringLiteral("kind_") + kind);
        b->setProperty("variant", "chip");
        b->setCheckable(true);
        // An auto-default button in a dialog can be pressed by Enter in a text field, which would
        // change the kind while a quantity is typed.
        b->setAutoDefault(false);
        b->setChecked(form->kind == kind);
        group->addButton(b);
        kinds->addWidget(b, 1);
    }
    dialog->content()->addLayout(kinds);

    auto* source = new QComboBox(panel);
    source->setObjectName(QStringLiteral("sourceGodown"));
    for (const auto& c : form->sourceChoices()) source->addItem(c.label, c.id);
    // findData returns -1 for an id that is not among the choices, and max turns that into 0, so
    // the box shows its first entry instead of a blank.
    source->setCurrentIndex(std::max(0, source->findData(form->sourceId)));
    auto* sourceBox = labelled(form->sourceLabel(), source);
    // The caption has to be reachable because its wording depends on the kind. findChild returns
    // the first label in the box, so no other label may come before it.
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
    // Why Apply did nothing: more than the godown holds, or a transfer to the same godown.
    auto* problem = numberNote(panel);
    problem->setObjectName(QStringLiteral("stockProblem"));
    dialog->content()->addWidget(problem);

    // actionRow fills this pointer in, so the connection to the button has to come after that
    // call.
    QPushButton* apply = nullptr;
    dialog->content()->addSpacing(4);
    dialog->content()->addLayout(actionRow(dialog, QStringLiteral("Apply"), &apply));

    // Turns null by itself once the dialog is destroyed, so a handler can test it before it
    // resizes or closes the dialog.
    QPointer<ModalOverlay> alive(dialog);
    // Brings the dialog into line with the form after a change of kind or godown: the source
    // caption is reworded, and the target row shows for a transfer only.
    const auto sync = [form, sourceCaption, targetBox, problem, alive] {
        sourceCaption->setText(form->sourceLabel());
        targetBox->setVisible(form->isTransfer());
        problem->hide();  // a changed form is judged again on Apply
        if (alive) alive->setPanelWidth(440 + 44);  // the panel follows the rows shown
    };
    // Runs once before the dialog is shown, so that the target row is already hidden when the form
    // starts with a kind other than transfer.
    sync();
    // clicked is used rather than toggled, because in an exclusive group one choice toggles two
    // buttons and the form would be updated twice.
    for (QAbstractButton* b : group->buttons())
        QObject::connect(b, &QAbstractButton::clicked, dialog, [form, sync, b] {
            // "kind_transfer" without its first five characters is "transfer", the value the form
            // works with.
            form->kind = b->objectName().mid(5);
            sync();
        });
    // activated fires for a choice of the user only, so setting the index from code never writes
    // back into the form.
    QObject::connect(source, &QComboBox::activated, dialog, [form, source, sync](int i) {
        if (i >= 0) form->sourceId = source->itemData(i).toString();
        sync();
    });
    QObject::connect(target, &QComboBox::activated, dialog, [form, target, sync](int i) {
        if (i >= 0) form->targetId = target->itemData(i).toString();
        sync();
    });
    // The text is stored as typed, readable or not. The note only warns while typing; whether the
    // quantity will do is decided by the form on Apply.
    QObject::connect(qty, &QLineEdit::textEdited, dialog, [form, note, alive](const QString& t) {
        form->quantity = t;
        showUnreadable(note, unreadable(t) ? QStringList{form->quantityLabel()} : QStringList{},
                       QStringLiteral("Type the quantity in digits."));
        if (alive) alive->setPanelWidth(440 + 44);
    });
    QObject::connect(reason, &QLineEdit::textEdited, dialog, [form](const QString& t) { form->reason = t; });
    // A refusal keeps the dialog open, shows the form's reason if it gives one, and returns the
    // focus to the quantity. Saved closes it. With an outcome that is neither, the dialog stays as
    // it is.
    QObject::connect(apply, &QPushButton::clicked, dialog, [form, alive, qty, problem] {
        const FormOutcome outcome = form->apply();
        if (outcome == FormOutcome::refused) {
            const auto why = form->problem();
            problem->setText(why.value_or(QString()));
            problem->setVisible(why.has_value());
            if (alive) alive->setPanelWidth(440 + 44);
            qty->setFocus();
        }
        if (outcome == FormOutcome::saved && alive) alive->accept();
    });
    dialog->present();
    qty->setFocus();
    // With the initial quantity selected, the first digit typed replaces it instead of being added
    // to it.
    qty->selectAll();
    return dialog;
}

// Built like the stock dialog, but with no kinds or godowns, so nothing has to be shown or hidden
// as the user edits.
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
    // An unreadable quantity brings up the warning but does not disable Save; the raw text goes to
    // the form either way.
    QObject::connect(qty, &QLineEdit::textEdited, dialog, [form, note, alive](const QString& t) {
        form->batchQty = t;
        showUnreadable(note, unreadable(t) ? QStringList{QStringLiteral("Batch Qty")} : QStringList{},
                       QStringLiteral("Type digits, or the batch is saved with 0."));
        if (alive) alive->setPanelWidth(440 + 44);  // the panel grows with the note
    });
    QObject::connect(serials, &QLineEdit::textEdited, dialog, [form](const QString& t) { form->serials = t; });
    QObject::connect(expiry, &QPushButton::clicked, dialog, [form, expiry] {
        // As a popup the window closes on a click outside it. Deleting on close matters because
        // each click on the button builds a new one, and they would otherwise pile up as its
        // children.
        auto* popup = new QWidget(expiry, Qt::Popup);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        auto* box = new QVBoxLayout(popup);
        box->setContentsMargins(6, 6, 6, 6);
        auto* calendar = new QCalendarWidget(popup);
        calendar->setObjectName(QStringLiteral("expiryCalendar"));
        // The range comes before the selection, since the calendar keeps the selected date inside
        // its range.
        calendar->setDateRange(BatchSerialForm::firstDate(), BatchSerialForm::lastDate());
        calendar->setSelectedDate(form->expiryDate.date());
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        box->addWidget(calendar);
        // The button text is read back from the form and not from the clicked date, so it shows
        // what the form has kept. With the popup as context, the connection ends together with the
        // calendar.
        QObject::connect(calendar, &QCalendarWidget::activated, popup, [form, expiry, popup](const QDate& d) {
            form->pickExpiry(d);
            expiry->setText(AppFormatters::shortDate(form->expiryDate));
            popup->close();
        });
        // activated by itself needs Enter or a double click. Passing clicked on to it lets a
        // single click pick the date.
        QObject::connect(calendar, &QCalendarWidget::clicked, calendar, &QCalendarWidget::activated);
        // A popup is a window of its own and is placed in global coordinates. With a button 36
        // high, its corner lands 40 below the top of the button.
        popup->move(expiry->mapToGlobal(QPoint(0, expiry->height() + 4)));
        popup->show();
        calendar->setFocus();
    });
    // Only a saved outcome closes the dialog; after any other the fields stay open with their
    // contents.
    QObject::connect(save, &QPushButton::clicked, dialog, [form, alive] {
        if (form->save() == FormOutcome::saved && alive) alive->accept();
    });
    dialog->present();
    batch->setFocus();
    return dialog;
}

}  // namespace InventoryDialogs
