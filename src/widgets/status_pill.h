#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

#include "widgets/app_icon.h"

// What a status pill shows: the word, its colour and the optional icon before it.
struct StatusPillLook {
    QString label;
    QColor color;
    AppIcon icon = AppIcon::None;

    bool operator==(const StatusPillLook&) const = default;
};

// A tinted rounded label: `color` for text and icon, 12 % of it as fill, 25 % as border.
class StatusPill : public QWidget {
    Q_OBJECT
public:
    StatusPill(const QString& label, const QColor& color, AppIcon icon = AppIcon::None, QWidget* parent = nullptr);
    explicit StatusPill(const StatusPillLook& look, QWidget* parent = nullptr);

    // The one mapping from the status words of documents, cheques and online orders to a pill.
    static StatusPill* forDocStatus(const QString& status, bool isOverdue = false, QWidget* parent = nullptr);
    static StatusPillLook lookForDocStatus(const QString& status, bool isOverdue = false);

    const StatusPillLook& look() const { return look_; }
    QString label() const { return look_.label; }
    QColor color() const { return look_.color; }
    AppIcon icon() const { return look_.icon; }

    // The pill as the widget draws it, for delegates that draw pills in list cells.
    static QSize sizeFor(const StatusPillLook& look, const QFont& font);
    static void paint(QPainter& painter, const QRect& box, const StatusPillLook& look, const QFont& font);
    // The font pills are drawn in.
    static QFont pillFont();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusPillLook look_;
};
