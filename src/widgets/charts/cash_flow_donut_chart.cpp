/*
 * Draws a ring chart next to its legend. The outer widget keeps the slices and hands copies to two
 * private child widgets, which paint from those copies. Angles, totals and share texts come from
 * DonutGeometry, so ring, legend and legendTexts() follow the same rules. New figures go through
 * setFigures(), which updates the kept list and both children together.
 */
#include "widgets/charts/cash_flow_donut_chart.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/charts/donut_geometry.h"

namespace {

qreal degrees(qreal radians) { return radians * 180 / std::numbers::pi; }

// The ring with the caption and the value over its centre.
class Ring : public QWidget {
public:
    Ring(const QList<DonutSlice>& slices, const QString& label, const QString& value, QWidget* parent)
        : QWidget(parent), slices_(slices), label_(label), value_(value) {
        // The size does not depend on the figures, so setFigures() needs a repaint but no new
        // layout.
        setFixedSize(CashFlowDonutChart::ringSide, CashFlowDonutChart::ringSide);
    }
    void setFigures(const QList<DonutSlice>& slices, const QString& value) {
        slices_ = slices;
        value_ = value;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF square = DonutGeometry::ringSquare(QSizeF(size()));
        if (!square.isEmpty()) {
            // The track and the arcs exclude each other: arcs() returns an empty list under the
            // same condition that shows the track.
            if (DonutGeometry::showsTrackOnly(slices_)) {
                p.setPen(QPen(AppPalette::border(this), DonutGeometry::strokeWidth, Qt::SolidLine, Qt::FlatCap));
                p.drawEllipse(square);
            }
            for (const auto& arc : DonutGeometry::arcs(slices_)) {
                // Qt counts angles anticlockwise from three o'clock; the geometry counts clockwise.
                QPainterPath path;
                // Moving to the arc's start first matters, because arcTo() would otherwise draw a
                // line from the path's origin to it. A start of -pi/2 becomes +90 degrees, which
                // is twelve o'clock for Qt, and the negative sweep runs clockwise.
                path.arcMoveTo(square, -degrees(arc.start));
                path.arcTo(square, -degrees(arc.start), -degrees(arc.sweep));
                p.setPen(QPen(arc.color, DonutGeometry::strokeWidth, Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                p.drawPath(path);
            }
        }
        const QFont labelFont = AppTheme::font(10.5);
        const QFont valueFont = AppTheme::tabular(AppTheme::font(14, 800));
        const QFontMetricsF lm(labelFont), vm(valueFont);
        // Caption and value are centred as one block, so the split between them moves with the two
        // font heights.
        const qreal top = (height() - lm.height() - vm.height()) / 2;
        // The stroke is centred on the circle and covers only 8 of the radius inside it. Taking
        // off two full strokes leaves 8 free on each side: a square of 116 has a hole 100 wide and
        // gives the text 84. Longer text is elided.
        const qreal inner = std::max<qreal>(0, square.width() - 2 * DonutGeometry::strokeWidth);
        const QRectF labelBox((width() - inner) / 2, top, inner, lm.height());
        const QRectF valueBox((width() - inner) / 2, top + lm.height(), inner, vm.height());
        p.setFont(labelFont);
        p.setPen(AppPalette::muted(this));
        p.drawText(labelBox, Qt::AlignCenter, lm.elidedText(label_, Qt::ElideRight, labelBox.width()));
        p.setFont(valueFont);
        p.setPen(AppPalette::text(this));
        p.drawText(valueBox, Qt::AlignCenter, vm.elidedText(value_, Qt::ElideRight, valueBox.width()));
    }

private:
    QList<DonutSlice> slices_;
    QString label_;
    QString value_;
};

// One line per slice: a 9 x 9 rounded square, the label (elided) and the share.
class Legend : public QWidget {
public:
    Legend(const QList<DonutSlice>& slices, QWidget* parent) : QWidget(parent), slices_(slices) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setSlices(const QList<DonutSlice>& slices) {
        // The size hint depends on the number of slices and not on their content, so the layout is
        // asked again only when that number changes. The comparison has to come before the
        // assignment.
        const bool lines = slices.size() != slices_.size();
        slices_ = slices;
        if (lines) updateGeometry();
        update();
    }
    QSize sizeHint() const override {
        return {160, static_cast<int>(std::ceil(lineHeight() * static_cast<qreal>(slices_.size())))};
    }
    // The width may shrink to 40, with labels elided, but the height stays at the full hint so
    // that no line is cut off.
    QSize minimumSizeHint() const override { return {40, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont labelFont = AppTheme::font(12, 500);
        const QFont shareFont = AppTheme::tabular(AppTheme::font(11.5, 600));
        const QFontMetricsF lm(labelFont), sm(shareFont);
        // The shares are measured against the sum of the whole list, so it is taken once before
        // the loop.
        const double total = DonutGeometry::total(slices_);
        qreal y = 0;
        for (const DonutSlice& s : slices_) {
            const qreal h = lineHeight();
            const qreal mid = y + h / 2;
            p.setPen(Qt::NoPen);
            p.setBrush(s.color);
            p.drawRoundedRect(QRectF(0, mid - 4.5, 9, 9), 3, 3);
            const QString share = DonutGeometry::shareText(s.value, total);
            const qreal shareWidth = sm.horizontalAdvance(share);
            // The label gets what is left after the 17 for the marker and its gap, the share text
            // and a gap of 8. At width 200 with a share 30 wide that is 145. The floor of 0 covers
            // a legend narrower than its fixed parts.
            const QRectF labelBox(17, y, std::max<qreal>(0, width() - 17 - shareWidth - 8), h);
            p.setFont(labelFont);
            p.setPen(AppPalette::text(this));
            p.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter, lm.elidedText(s.label, Qt::ElideRight, labelBox.width()));
            p.setFont(shareFont);
            p.setPen(AppPalette::muted(this));
            p.drawText(QRectF(width() - shareWidth - 1, y, shareWidth + 1, h), Qt::AlignRight | Qt::AlignVCenter, share);
            y += h;
        }
    }

private:
    // Used by both sizeHint() and paintEvent(), so the reserved height matches the painted lines.
    // The font must stay the same as labelFont in paintEvent(), or the text will no longer fit its
    // line.
    static qreal lineHeight() { return 8 + QFontMetricsF(AppTheme::font(12, 500)).height(); }

    QList<DonutSlice> slices_;
};

}  // namespace

CashFlowDonutChart::CashFlowDonutChart(QList<DonutSlice> slices, const QString& centerLabel,
                                       const QString& centerValue, QWidget* parent)
    : QWidget(parent), slices_(std::move(slices)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Both children get this widget as parent, which deletes them. The casts in setFigures() rely
    // on these exact types being stored here.
    ring_ = new Ring(slices_, centerLabel, centerValue, this);
    legend_ = new Legend(slices_, this);
    row->addWidget(ring_);
    // The stretch of 1 gives the legend the width that the fixed ring leaves over.
    row->addWidget(legend_, 1, Qt::AlignVCenter);
}

// The slices may differ in number from the old ones, as the legend then asks for a new height. The
// centre caption keeps the text given to the constructor.
void CashFlowDonutChart::setFigures(QList<DonutSlice> slices, const QString& centerValue) {
    slices_ = std::move(slices);
    static_cast<Ring*>(ring_)->setFigures(slices_, centerValue);
    static_cast<Legend*>(legend_)->setSlices(slices_);
}

// Uses the same total and share rule as the legend's painting, but the labels here are not elided.
QStringList CashFlowDonutChart::legendTexts() const {
    QStringList lines;
    const double total = DonutGeometry::total(slices_);
    for (const DonutSlice& s : slices_) lines << s.label + QLatin1Char(' ') + DonutGeometry::shareText(s.value, total);
    return lines;
}
