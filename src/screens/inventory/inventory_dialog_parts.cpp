/*
 * Builds the common pieces of a dialog form: a titled panel, captioned fields, the button row and
 * an error line for number fields. A caller starts with makeDialog, adds its widgets to the
 * dialog's content and connects the save button itself, as only Cancel is wired here. No state is
 * kept between calls. Boxes, edits and the button row come back without a parent, so the caller
 * must put them in a layout.
 */
#include "screens/inventory/inventory_dialog_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "theme/app_theme.h"
#include "utils/number_text.h"
#include "widgets/modal_overlay.h"

namespace InventoryDialogParts {

ModalOverlay* makeDialog(QWidget* anchor, const QString& objectName, int width, const QString& titleText) {
    auto* dialog = new ModalOverlay(anchor, ModalOverlay::Placement::Centre);
    dialog->setObjectName(objectName);
    dialog->setPadding(22);
    // The panel width counts the padding of 22 on both sides, so a width of 440 gives a panel of
    // 484.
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
    column->addWidget(field);
    field->setAccessibleName(label);
    return box;
}

// The number flag only hints at an input method. Letters can still be typed, so the text needs
// testing with unreadable.
QLineEdit* lineEdit(const QString& objectName, const QString& text, bool number) {
    auto* edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    if (number) edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return edit;
}

QHBoxLayout* actionRow(ModalOverlay* dialog, const QString& saveLabel, QPushButton** save) {
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog->panel());
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setProperty("variant", "text");
    // Without this, Cancel would become the default button while it has the focus, and Enter would
    // reject the dialog.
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
    note->hide();
    return note;
}

void showUnreadable(QLabel* note, const QStringList& fields, const QString& consequence) {
    note->setText(fields.isEmpty() ? QString()
                                   : QStringLiteral("Not a number: ") + fields.join(QStringLiteral(", ")) +
                                         QStringLiteral(". ") + consequence);
    note->setVisible(!fields.isEmpty());
}

// Blank text, spaces included, counts as readable, so an emptied field raises no note.
bool unreadable(const QString& text) { return !text.trimmed().isEmpty() && !NumberText::read(text); }

}  // namespace InventoryDialogParts
