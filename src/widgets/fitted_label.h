#pragma once
#include <QLabel>

// A one-line label that never cuts its text: when the room is too narrow for the text at its font,
// it draws it smaller (down to a floor) instead. For amounts, where a cut digit is a wrong figure.
class FittedLabel : public QLabel {
    Q_OBJECT
public:
    explicit FittedLabel(const QString& text = {}, QWidget* parent = nullptr);

    // The smallest share of the font size the text may shrink to.
    static constexpr qreal minimumScale = 0.55;
    // The point size the text is drawn at in `width`, given the label's font.
    qreal fittedPointSize(int width) const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
