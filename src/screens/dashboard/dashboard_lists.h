#pragma once
#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <vector>

#include "screens/dashboard/dashboard_model.h"

// The dashboard's lists: each a list model of computed rows in a list view with a delegate that
// draws the row and its buttons.

// Rows of one kind; `text` gives the words a row reads as (display and accessibility).
template <class Row>
class DashboardRowsModel : public QAbstractListModel {
public:
    using TextOf = QString (*)(const Row&);
    DashboardRowsModel(TextOf text, QObject* parent) : QAbstractListModel(parent), text_(text) {}

    // Resets only when the rows changed, so that a refresh with nothing new keeps the view's
    // current row and scroll position.
    void setRows(std::vector<Row> rows) {
        if (rows == rows_) return;
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const Row& row(int i) const { return rows_[std::size_t(i)]; }
    const std::vector<Row>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return text_(row(index.row()));
        return {};
    }

private:
    TextOf text_;
    std::vector<Row> rows_;
};

using RecentRowsModel = DashboardRowsModel<RecentRow>;
using CollectRowsModel = DashboardRowsModel<CollectRow>;
using LowStockRowsModel = DashboardRowsModel<LowStockRow>;
using CategoryTilesModel = DashboardRowsModel<CategoryTile>;

// A list inside the scrolling page: as tall as its rows, up to `maxVisibleRows`, beyond which it
// scrolls by itself. In icon mode its height follows the width, as the tiles wrap.
class FittedListView : public QListView {
    Q_OBJECT
public:
    explicit FittedListView(QWidget* parent = nullptr);

    void setMaxVisibleRows(int rows);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // Call after the rows changed.
    void fit();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A wheel the list cannot use (all rows shown, or already at that end) scrolls the page.
    void wheelEvent(QWheelEvent* event) override;

private:
    int rowsHeight() const;
    int maxRows_ = 1 << 20;
};

// A row with buttons drawn inside it: a press on a button's area emits `pressed` with the row
// and the button, and the button's tooltip shows over it.
class RowButtonsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Button { Print, Reminder, Collect };
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where a button of the row at `rowRect` is drawn; empty when the row has none.
    virtual QRect buttonRect(const QRect& rowRect, Button button) const = 0;

signals:
    void pressed(int row, RowButtonsDelegate::Button button);

protected:
    virtual std::vector<std::pair<Button, QString>> buttons() const = 0;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

// A recent document: kind badge, number and party over kind, date and line count, the total over
// its status pill, and the print button.
class RecentRowDelegate : public RowButtonsDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 62;
    using RowButtonsDelegate::RowButtonsDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect buttonRect(const QRect& rowRect, Button button) const override;

protected:
    std::vector<std::pair<Button, QString>> buttons() const override;
};

// A party to collect from, on its own tinted box: name over "Pending: ", the reminder button and,
// when offered, "Collect".
class CollectRowDelegate : public RowButtonsDelegate {
    Q_OBJECT
public:
    static constexpr int boxHeight = 60;
    static constexpr int gapBelow = 8;
    using RowButtonsDelegate::RowButtonsDelegate;

    void setCollectOffered(bool offered) { collectOffered_ = offered; }
    bool collectOffered() const { return collectOffered_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect buttonRect(const QRect& rowRect, Button button) const override;

protected:
    std::vector<std::pair<Button, QString>> buttons() const override;

private:
    bool collectOffered_ = true;
};

// A low-stock item: its name and an amber pill with what is left.
class LowStockRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A category tile: name and count, the share bar and the stock.
class CategoryTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int tileWidth = 210;
    static constexpr int spacing = 12;
    static constexpr int runSpacing = 10;
    using QStyledItemDelegate::QStyledItemDelegate;
    static int tileHeight();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The texts rows read as.
QString recentRowText(const RecentRow& row);
QString collectRowText(const CollectRow& row);
QString lowStockRowText(const LowStockRow& row);
QString categoryTileText(const CategoryTile& tile);
