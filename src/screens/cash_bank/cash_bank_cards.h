#pragma once
#include <QListView>
#include <QStyledItemDelegate>

#include "screens/cash_bank/cash_bank_model.h"

// Where the parts of one money card go at the width it gets.
struct MoneyCardGeometry {
    QRect card, icon, check, title, subtitle, caption, amount, pill, action;
};

// Draws a MoneyCardRow as a card: icon or check box, title over subtitle, and the caption, amount,
// pill and action button at the right on a wide list or under the text on a narrow one. A press on
// the button emits `actionPressed`, on the check box `checkToggled`.
class MoneyCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int wideFrom = 560;

    explicit MoneyCardDelegate(QListView* view);

    MoneyCardGeometry geometry(const QRect& rowRect, const MoneyCardRow& row) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void actionPressed(int row);
    void checkToggled(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    const MoneyCardRow* rowAt(const QModelIndex& index) const;
    QListView* view_;
};

// A list of money cards: rows re-measured on every resize, Space or Enter presses the current
// card's button or ticks its box.
class MoneyCardList : public QListView {
    Q_OBJECT
public:
    MoneyCardList(MoneyCardListModel* model, QWidget* parent = nullptr);

    MoneyCardListModel* cards() const { return model_; }
    MoneyCardDelegate* cardDelegate() const { return delegate_; }
    // Where the button or the check box of a row is, in viewport coordinates.
    QRect actionRect(int row) const;
    QRect checkRect(int row) const;
    // Empty room under the last card, kept clear of a floating button over the list's corner.
    void setBottomRoom(int pixels) { setViewportMargins(0, 0, 0, pixels); }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MoneyCardListModel* model_;
    MoneyCardDelegate* delegate_;
};
