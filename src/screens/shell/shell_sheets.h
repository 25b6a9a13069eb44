#pragma once
#include <QColor>
#include <QPushButton>
#include <QString>
#include <functional>

#include "models/firm_profile.h"
#include "widgets/app_icon.h"

class AppStore;
class ModalOverlay;
class QLineEdit;
class QMenu;

// One tile of the quick-create sheet: the colour tints the box, its border and the icon.
class QuickTile : public QAbstractButton {
    Q_OBJECT
public:
    QuickTile(const QString& label, AppIcon icon, const QColor& color, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {150, 50}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppIcon icon_;
    QColor color_;
};

// The six quick-create actions; each closes the sheet before it runs over `shell`.
ModalOverlay* openQuickCreateSheet(QWidget* shell, AppStore& store);
// Every module, for the compact layout; choosing one closes the sheet, then navigates.
ModalOverlay* openMoreModulesSheet(QWidget* shell, AppStore& store);

// The firm switcher's menu, built afresh from the store each time it opens.
inline const QString addFirmMenuValue = QStringLiteral("__add__");
QMenu* buildFirmMenu(QWidget* parent, AppStore& store, const QString& activeFirmId,
                     std::function<void(const QString& value)> chosen);

// The firm the add-firm dialog creates: three fields given, the rest at their defaults.
// None when the trimmed name is empty.
std::optional<FirmProfile> newFirmFrom(const QString& name, const QString& gstin, const QString& id);

// "Add Additional Firm / Branch": saves a new firm through the store, which makes it active.
class AddFirmDialog : public QObject {
    Q_OBJECT
public:
    static ModalOverlay* open(QWidget* shell, AppStore& store);
};
