#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <optional>

class QLayout;
class ShadowCaster;

struct PremiumCardStyle {
    QMargins padding{18, 18, 18, 18};
    std::optional<QColor> borderColor;  // the palette's border colour when none
};

// The surface card every panel sits on: surface fill, radius 18, a 1 px border (the
// palette's border colour unless one is given) and the palette's card shadow. The content
// is inset by the padding and clipped to the rounded corners.
class PremiumCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal radius = 18;

    using Style = PremiumCardStyle;

    explicit PremiumCard(QWidget* child, Style style = {}, QWidget* parent = nullptr);
    // A card whose content is laid out by `content`.
    explicit PremiumCard(QLayout* content, Style style = {}, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    QMargins padding() const { return style_.padding; }
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clipChild();

    QWidget* child_ = nullptr;
    Style style_;
    ShadowCaster* shadow_ = nullptr;
};
