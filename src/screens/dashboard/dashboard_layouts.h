#pragma once
#include <QLayout>
#include <QList>

// The key-figure grid: 4, 2 or 1 columns by the width it is given, cards of equal width, 14
// apart both ways. Every row is as tall as its tallest card.
class KpiGridLayout : public QLayout {
public:
    explicit KpiGridLayout(QWidget* parent = nullptr);
    ~KpiGridLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    // Puts item in index's place and hands back the item that was there (null when none was).
    QLayoutItem* replaceAt(int index, QLayoutItem* item);
    // QLayout's own version places nothing for a layout of ours; this keeps the place.
    QLayoutItem* replaceWidget(QWidget* from, QWidget* to,
                               Qt::FindChildOptions options = Qt::FindChildrenRecursively) override;
    int count() const override { return int(items_.size()); }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int place(const QRect& rect, bool apply) const;
    QList<QLayoutItem*> items_;
};

// Two cards side by side from 900 up, the first taking 3 parts and the second 2 with a gap of
// 14, aligned at the top; below 900 one above the other, 14 apart.
class PairLayout : public QLayout {
public:
    explicit PairLayout(QWidget* parent = nullptr);
    ~PairLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    // Puts item in index's place and hands back the item that was there (null when none was).
    QLayoutItem* replaceAt(int index, QLayoutItem* item);
    // QLayout's own version places nothing for a layout of ours; this keeps the place.
    QLayoutItem* replaceWidget(QWidget* from, QWidget* to,
                               Qt::FindChildOptions options = Qt::FindChildrenRecursively) override;
    int count() const override { return int(items_.size()); }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    // Whether the last placement stood the two side by side.
    bool sideBySide() const { return sideBySide_; }

private:
    int place(const QRect& rect, bool apply) const;
    QList<QLayoutItem*> items_;
    mutable bool sideBySide_ = true;
};
