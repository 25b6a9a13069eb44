/*
 * Shrinks the font at paint time so that a line of text fits the label's width. fittedPointSize
 * works out the size, and minimumSizeHint reserves the width needed at the smallest scale.
 */
#include "widgets/fitted_label.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

FittedLabel::FittedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

qreal FittedLabel::fittedPointSize(int width) const {
    const QFont f = font();
    // A font set in pixels has no point size, so 16 pixels count as 12 points; paintEvent converts
    // back by the same factor.
    const qreal size = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75;
    const qreal wanted = QFontMetricsF(f).horizontalAdvance(text());
    const qreal room = std::max(1, width - contentsMargins().left() - contentsMargins().right());
    // Empty text has width 0 and returns here, before the division.
    if (wanted <= room) return size;
    // At size 20 and a text width of 200, a room of 150 gives 15; a room of 50 would give 5 and is
    // held at 11.
    return std::max(size * minimumScale, size * room / wanted);
}

QSize FittedLabel::minimumSizeHint() const {
    QSize hint = QLabel::minimumSizeHint();
    const qreal wanted = QFontMetricsF(font()).horizontalAdvance(text());
    hint.setWidth(int(std::ceil(wanted * minimumScale)) + contentsMargins().left() + contentsMargins().right());
    return hint;
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = font();
    const qreal size = fittedPointSize(width());
    if (f.pointSizeF() > 0) f.setPointSizeF(size);
    else f.setPixelSize(std::max(1, int(size / 0.75)));
    p.setFont(f);
    QStyleOption option;
    option.initFrom(this);
    p.setPen(palette().color(foregroundRole()));
    p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, text());
}
