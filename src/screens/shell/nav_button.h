#pragma once
#include <QAbstractButton>

#include "widgets/app_icon.h"

// One navigation destination, drawn as a sidebar row, a rail entry or a bottom-bar entry.
class NavButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { SidebarRow, Rail, BottomBar };

    NavButton(Look look, const QString& label, AppIcon icon, QWidget* parent = nullptr);

    // The sidebar hides its labels while collapsed.
    void setCollapsed(bool collapsed);
    bool collapsed() const { return collapsed_; }
    AppIcon icon() const { return icon_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Up and Down (Left and Right along a bar) move between the entries, Enter opens one.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Look look_;
    AppIcon icon_;
    bool collapsed_ = false;
};
