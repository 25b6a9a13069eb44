#pragma once

#include <QLayout>
#include <QList>

// Lays items out left to right, wrapping to a new run when the width is used up; items in a
// run are centred vertically. A widget with the property "flowFullRow" set takes a run of its
// own, as wide as the layout.
class FlowLayout : public QLayout {
public:
    FlowLayout(QWidget* parent, int spacing, int runSpacing);
    explicit FlowLayout(int spacing = 8, int runSpacing = 8);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(items_.size()); }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int doLayout(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int spacing_;
    int runSpacing_;
};
