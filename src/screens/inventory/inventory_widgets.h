#pragma once
#include <QTabBar>

class QListView;
class QVBoxLayout;

// Small pieces the inventory module's pages are built from.
namespace InventoryWidgets {

// Below this width the module takes narrower margins.
inline constexpr int narrowScreen = 700;

// The module's tabs: texts with an accent line under the chosen one, over a hairline, drawn from
// the palette so both themes read alike.
class UnderlineTabBar : public QTabBar {
public:
    explicit UnderlineTabBar(QWidget* parent);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent* event) override;
};

// A list whose rows are cards drawn by a delegate; `fitted` lists are as tall as their rows and
// scroll with the page around them.
QListView* cardList(QWidget* parent, bool fitted);
// `content` in a vertical scroll area without a frame.
QWidget* scrolled(QWidget* content);
QVBoxLayout* tightColumn(QWidget* host, int spacing = 10);

}  // namespace InventoryWidgets
