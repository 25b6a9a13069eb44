#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

#include "widgets/app_icon.h"

class QVariantAnimation;
class ShadowCaster;

// One key figure with a caption, an icon and a coloured tag; the border and shadow light
// up in the accent while the pointer is over it, and a tap anywhere calls `onTap`.
class GlassKpiCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal radius = 18;

    GlassKpiCard(const QString& title, const QString& value, const QString& caption, AppIcon icon,
                 const QColor& accent, const QString& tag, std::function<void()> onTap, QWidget* parent = nullptr);

    QString title() const { return title_; }
    QString value() const { return value_; }
    QString caption() const { return caption_; }
    QString tag() const { return tag_; }
    bool hovered() const { return hovered_; }
    // A new figure for the same card, painted in place.
    void setFigures(const QString& value, const QString& caption);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHovered(bool hovered);
    qreal contentHeight() const;

    QString title_, value_, caption_, tag_;
    AppIcon icon_;
    QColor accent_;
    std::function<void()> onTap_;
    bool hovered_ = false;
    bool pressed_ = false;
    qreal emphasis_ = 0;  // 0 at rest, 1 hovered; animated between
    QVariantAnimation* animation_;
    ShadowCaster* shadow_;
};
