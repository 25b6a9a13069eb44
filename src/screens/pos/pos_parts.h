#pragma once
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

// The pieces of the counter screen: a list view that reports a chosen row, the delegates that
// draw catalogue tiles, category chips and cart lines, and the UPI QR code.

// Reports a row chosen by a click, or by Enter, Return or Space on the current row.
class PosListView : public QListView {
    Q_OBJECT
public:
    explicit PosListView(QWidget* parent = nullptr);

signals:
    void chosen(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The catalogue grid: 4 columns from 900 wide, 3 from 560, else 2, tiles 10 apart and 1.32 (two
// columns) or 1.48 times as wide as high.
class PosCatalogView : public PosListView {
    Q_OBJECT
public:
    explicit PosCatalogView(QWidget* parent = nullptr);
    static int columnsFor(int width);
    int columns() const { return columns_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeTiles();
    int columns_ = 2;
};

class PosTileDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // One cell of the view's grid; the tile is drawn inside it, half the gap from each edge.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class PosChipDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A cart line: name and "rate x qty", the minus button, the quantity, the plus button and the total.
class PosCartDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int rowHeight = 58;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Where the minus and plus buttons of a row drawn in `row` sit.
    static QRect minusRect(const QRect& row);
    static QRect plusRect(const QRect& row);

signals:
    void qtyStep(int row, int delta);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

// The payment link as a QR code, on white whatever the theme, so that phones can read it.
class PosQrView : public QWidget {
    Q_OBJECT
public:
    explicit PosQrView(QWidget* parent = nullptr);
    void setLink(const QString& link);
    const QString& link() const { return link_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString link_;
    int size_ = 0;
    std::vector<bool> dark_;
};
