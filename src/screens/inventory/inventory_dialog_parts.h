#pragma once
#include <QString>
#include <QStringList>

class ModalOverlay;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// What the inventory module's dialogs share: the panel with its title, labelled fields, the row
// of actions and the note that names number fields whose text is not a number.
namespace InventoryDialogParts {
// A centred dialog `width` wide (without its padding) under the title, shown as plain text.
ModalOverlay* makeDialog(QWidget* anchor, const QString& objectName, int width, const QString& titleText);
// A field under its label.
QWidget* labelled(const QString& label, QWidget* field);
QLineEdit* lineEdit(const QString& objectName, const QString& text, bool number = false);
// "Cancel" and the save button (`*save`, the default one), at the right.
QHBoxLayout* actionRow(ModalOverlay* dialog, const QString& saveLabel, QPushButton** save);
QLabel* numberNote(QWidget* parent);
// Names the fields on the note, or hides it when there are none.
void showUnreadable(QLabel* note, const QStringList& fields, const QString& consequence);
// Text that is not empty and is not a finite number.
bool unreadable(const QString& text);
}  // namespace InventoryDialogParts
