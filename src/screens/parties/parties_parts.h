#pragma once
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <optional>

// The pieces of the parties module: a list view that reports a chosen row, the delegates of the
// party rows and the ledger rows, the credit bar and the divider between the panes.

// Reports a row chosen by a click, or by Enter, Return or Space on the current row.
class PartyListView : public QListView {
    Q_OBJECT
public:
    explicit PartyListView(QWidget* parent = nullptr);

signals:
    void chosen(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A party row: the initial in a circle, name and group • state • phone, the amount and its side.
class PartyRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int rowHeight = 64;
    static constexpr int gap = 8;
    // Whether a row is the shown party's, marked in the two-pane layout; none marks nothing.
    std::function<bool(const QModelIndex&)> isShown;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A ledger row: title • ref over date • subtitle, and at the right the debit, credit and balance.
class LedgerRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Whether tapping the row opens a document; such rows light up under the pointer.
    std::function<bool(int row)> opens;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The share of the credit limit in use: 7 high, rounded ends, red above 85 %.
class CreditBar : public QWidget {
    Q_OBJECT
public:
    explicit CreditBar(QWidget* parent = nullptr);
    void setUse(double use);
    double use() const { return use_; }
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double use_ = 0;
};

// A one-unit line in the border colour.
class PaneDivider : public QWidget {
    Q_OBJECT
public:
    explicit PaneDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One line of text drawn in a colour of its own (the side colours of amounts), or in the text
// colour of the theme when none is given; lifted on a dark surface to stay readable.
class ColouredText : public QWidget {
    Q_OBJECT
public:
    explicit ColouredText(QWidget* parent = nullptr);
    void setText(const QString& text);
    void setColour(std::optional<QColor> colour);
    void setAlignment(Qt::Alignment alignment);
    const QString& text() const { return text_; }
    std::optional<QColor> colour() const { return colour_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::optional<QColor> colour_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};
