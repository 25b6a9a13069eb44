#pragma once
#include <QListView>
#include <QStyledItemDelegate>
#include <functional>

#include "models/inventory_item.h"

// The rows of the inventory module's lists, drawn as cards by delegates over the table models.

// A list view as tall as its rows, for lists that scroll with the page around them.
class FitListView : public QListView {
    Q_OBJECT
public:
    explicit FitListView(QWidget* parent = nullptr);
    void setModel(QAbstractItemModel* model) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
};

// Where a delegate finds the record under a row.
using ItemAt = std::function<const InventoryItem*(const QModelIndex&)>;

// An item card: code badge and name, the category line, price and stock, and a menu button.
class ItemCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ItemCardDelegate(ItemAt itemAt, QObject* parent);

    // Whether the cards carry their menu button (the member may manage items).
    void setMenuShown(bool shown) { menuShown_ = shown; }
    bool menuShown() const { return menuShown_; }
    // The menu button of a card drawn in `rect`.
    static QRect menuButtonRect(const QRect& rect);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void menuRequested(const QModelIndex& index, const QPoint& globalPos);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    ItemAt itemAt_;
    bool menuShown_ = true;
};

// A price list row: name, units line and the four price tags (under the name when narrow).
class PriceRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int narrowWidth = 560;
    PriceRowDelegate(ItemAt itemAt, QListView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ItemAt itemAt_;
    QListView* view_;
};

// Cards and rows over models whose first column holds the title; the rest comes from a function.
struct CardText {
    QString title;
    QString subtitle;      // may hold line breaks
    QString trailing;      // an amount at the right, tabular figures
    QStringList lines;     // further lines under the title
};
using CardTextAt = std::function<CardText(const QModelIndex&)>;

class CardRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Kind {
        GodownCard,   // icon disc, title, two-line subtitle, value at the right
        MovementRow,  // title over subtitle, a divider under it
        LinesCard,    // title over its lines
    };
    CardRowDelegate(Kind kind, CardTextAt textAt, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Kind kind_;
    CardTextAt textAt_;
};
