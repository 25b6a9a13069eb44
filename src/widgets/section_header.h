#pragma once

#include <QLayout>
#include <QWidget>

class QLabel;

// How a section header places its control for the width it is offered.
struct SectionHeaderArrangement {
    static constexpr qreal breakpoint = 540;
    static constexpr qreal gapBeside = 12;
    static constexpr qreal gapUnder = 10;
    static constexpr qreal trailingShare = 0.55;

    // Beside the heading from 540 up (an unbounded width counts as wide), under it below.
    static bool beside(qreal offeredWidth) { return !(offeredWidth < breakpoint); }
    // The widest the control may be when it stands beside the heading.
    static qreal maxTrailingWidth(qreal offeredWidth) { return offeredWidth * trailingShare; }
};

// A panel title over a muted subtitle, with an optional control beside them on a wide
// panel and under them on a narrow one.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    SectionHeader(const QString& title, const QString& subtitle, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    QWidget* trailing() const { return trailing_; }
    // True when the control stands beside the heading at the current width.
    bool trailingBeside() const;

private:
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QWidget* trailing_;
};

// Places a heading block and an optional control by SectionHeaderArrangement.
class SectionHeaderLayout : public QLayout {
public:
    SectionHeaderLayout(QWidget* heading, QWidget* trailing, QWidget* parent);
    ~SectionHeaderLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

    bool beside() const { return beside_; }

private:
    int headingHeight(int width) const;
    int doLayout(const QRect& rect, bool apply);

    QLayoutItem* heading_ = nullptr;
    QLayoutItem* trailing_ = nullptr;
    bool beside_ = true;
};
