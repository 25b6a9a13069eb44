/*
 * Shows two series as a smoothed area chart with a legend and a read-out for the hovered point.
 * The inner box passes pointer positions to the chart, which turns them into an index, updates the
 * chip, repaints the box and emits hoverChanged(). The box holds no data of its own: on each paint
 * it reads the chart's points, colours and hover index and builds a fresh geometry. Replacing the
 * points in place works only while their number stays the same.
 */
#include "widgets/charts/executive_area_chart.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"
#include "widgets/charts/area_chart_geometry.h"
#include "widgets/flow_layout.h"

namespace {

// A 10 x 10 disc in the series colour, a gap of 6 and the series name.
class LegendDot : public QWidget {
public:
    LegendDot(const QColor& color, const QString& label, QWidget* parent) : QWidget(parent), color_(color), label_(label) {
        setFont(AppTheme::font(12, 600));
        setAccessibleName(label);
    }
    QSize sizeHint() const override {
        const QFontMetricsF fm(font());
        // Rounding up keeps a fractional text width from being cut off at the widget's edge.
        return {static_cast<int>(std::ceil(16 + fm.horizontalAdvance(label_))), static_cast<int>(std::ceil(std::max(10.0, fm.height())))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawEllipse(QRectF(0, (height() - 10) / 2.0, 10, 10));
        p.setPen(AppPalette::muted(this));
        p.setFont(font());
        p.drawText(QRectF(16, 0, width() - 16, height()), Qt::AlignLeft | Qt::AlignVCenter, label_);
    }

private:
    QColor color_;
    QString label_;
};

// The hovered point's figures on a small outlined chip.
class ReadoutChip : public QWidget {
public:
    explicit ReadoutChip(QWidget* parent) : QWidget(parent) { setFont(AppTheme::font(11.5, 600)); }
    void setText(const QString& text) {
        text_ = text;
        setAccessibleName(text);
        // The width follows the text, so the layout has to ask for the size hint again; update()
        // alone would repaint at the old size.
        updateGeometry();
        update();
    }
    QString text() const { return text_; }
    QSize sizeHint() const override {
        const QFontMetricsF fm(font());
        return {static_cast<int>(std::ceil(2 * 11 + fm.horizontalAdvance(text_))), static_cast<int>(std::ceil(2 * 5 + fm.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppPalette::border(this), 1));
        p.setBrush(AppPalette::surfaceAlt(this));
        // A pen of width 1 is centred on its path, so the inset of half a unit keeps the whole
        // outline inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.setPen(AppPalette::text(this));
        p.setFont(font());
        p.drawText(QRectF(rect()).adjusted(11, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
    }

private:
    QString text_;
};

}  // namespace

// Paints the grid, the series, the x labels and the hover marks, and feeds pointer moves back.
class AreaChartBox : public QWidget {
public:
    // The chart is also the parent, so it owns the box and the back pointer stays valid while
    // events arrive.
    explicit AreaChartBox(ExecutiveAreaChart* chart) : QWidget(chart), chart_(chart) {
        // Without tracking, Qt reports moves only while a button is held down, and plain hovering
        // would do nothing.
        setMouseTracking(true);
        setFixedHeight(ExecutiveAreaChart::chartHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override { chart_->updateHover(event->position().x(), width()); }
    // A press selects a point too, even when no move came before it.
    void mousePressEvent(QMouseEvent* event) override { chart_->updateHover(event->position().x(), width()); }
    void leaveEvent(QEvent*) override { chart_->clearHover(); }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Built anew on each paint, so a resize or new points need no cache to be cleared.
        const AreaChartGeometry g(chart_->points_, QSizeF(size()));
        const QRectF plot = g.plot();
        const QColor gridColor = AppPalette::border(this);
        const QColor labelColor = AppPalette::muted(this);
        const QFont labelFont = AppTheme::font(10);
        const QFontMetricsF fm(labelFont);
        p.setFont(labelFont);

        for (const auto& line : g.gridLines()) {
            p.setPen(QPen(AppPalette::withOpacity(gridColor, 0.65), 1));
            p.drawLine(QPointF(plot.left(), line.y), QPointF(plot.right(), line.y));
            p.setPen(labelColor);
            // drawText() places the baseline at the given y. Adding the ascent makes line.y - 6
            // the top of the text instead.
            p.drawText(QPointF(2, line.y - 6 + fm.ascent()), line.label);
        }

        const auto drawSeries = [&](const QList<QPointF>& pts, const QColor& color, bool fill) {
            if (pts.isEmpty()) return;
            if (fill) {
                // The gradient spans the plot and not the curve, so the tint at a given height is
                // the same whatever the data.
                QLinearGradient gradient(plot.topLeft(), plot.bottomLeft());
                gradient.setColorAt(0, AppPalette::withOpacity(color, 0.25));
                gradient.setColorAt(1, AppPalette::withOpacity(color, 0.01));
                p.fillPath(g.areaPath(pts), gradient);
            }
            p.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(AreaChartGeometry::smoothPath(pts));
        };
        const QList<QPointF> secondary = g.series(false);
        const QList<QPointF> primary = g.series(true);
        // The order decides what lies on top: the primary series comes second, so its fill and
        // line cover the secondary line.
        drawSeries(secondary, chart_->secondaryColor_, false);
        drawSeries(primary, chart_->primaryColor_, true);

        p.setPen(labelColor);
        for (const auto& label : g.xLabels()) {
            const qreal w = fm.horizontalAdvance(label.text);
            // Half the text width is taken off to centre the label under its point; the first and
            // last may reach past the plot's sides.
            p.drawText(QPointF(label.x - w / 2, plot.bottom() + 6 + fm.ascent()), label.text);
        }

        const auto hover = chart_->hoverIndex_;
        // With two or more points the series has one entry per chart point, so the hover index can
        // be used directly. The range checks guard the lookups below.
        if (hover.has_value() && *hover >= 0 && *hover < primary.size()) {
            const QPointF a = primary[*hover];
            p.setPen(QPen(AppPalette::withOpacity(chart_->primaryColor_, 0.4), 1.2));
            p.drawLine(QPointF(a.x(), plot.top()), QPointF(a.x(), plot.bottom()));
            p.setPen(Qt::NoPen);
            p.setBrush(chart_->primaryColor_);
            p.drawEllipse(a, 5, 5);
            // The white disc on top of the primary one turns it into a ring. The secondary mark is
            // drawn last and covers it where the two values meet.
            p.setBrush(Qt::white);
            p.drawEllipse(a, 2.5, 2.5);
            if (*hover < secondary.size()) {
                p.setBrush(chart_->secondaryColor_);
                p.drawEllipse(secondary[*hover], 4.5, 4.5);
            }
        }
    }

private:
    ExecutiveAreaChart* chart_;
};

ExecutiveAreaChart::ExecutiveAreaChart(QList<ChartPoint> points, const QString& primaryLabel,
                                       const QString& secondaryLabel, const QColor& primaryColor,
                                       const QColor& secondaryColor, QWidget* parent)
    : QWidget(parent), points_(std::move(points)), primaryColor_(primaryColor), secondaryColor_(secondaryColor) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // An empty chart ends here with neither chip nor box, hence the null checks in setPoints() and
    // clearHover().
    if (points_.isEmpty()) {
        auto* empty = new QLabel(QStringLiteral("No chart data"), this);
        empty->setAlignment(Qt::AlignCenter);
        empty->setFixedHeight(emptyHeight);
        column->addWidget(empty);
        return;
    }
    auto* legend = new QWidget(this);
    auto* flow = new FlowLayout(legend, 16, 8);
    flow->addWidget(new LegendDot(primaryColor_, primaryLabel, legend));
    flow->addWidget(new LegendDot(secondaryColor_, secondaryLabel, legend));
    auto* chip = new ReadoutChip(legend);
    chip->hide();
    // The other methods cast readout_ back to ReadoutChip, so this must remain the type stored in
    // it.
    readout_ = chip;
    flow->addWidget(chip);
    column->addWidget(legend);
    column->addSpacing(14);
    box_ = new AreaChartBox(this);
    column->addWidget(box_);
}

// Returns false and changes nothing when the chart was built empty or the number of points
// differs. An equal number keeps the hover index valid and the widgets as they are. The new points
// must be stored before the read-out is refreshed, because its text is taken from them.
// hoverChanged() is not emitted, since the index stays the same.
bool ExecutiveAreaChart::setPoints(const QList<ChartPoint>& points) {
    if (box_ == nullptr || points.size() != points_.size()) return false;
    points_ = points;
    // The read-out follows the hovered day's new figures.
    if (auto* chip = static_cast<ReadoutChip*>(readout_); chip != nullptr && hoverIndex_.has_value()) {
        chip->setText(readoutText());
        chip->setVisible(!chip->text().isEmpty());
    }
    box_->update();
    return true;
}

// Moves that stay nearest to the same point return early, without a repaint or a signal. A chart
// with fewer than two points gets no index and also returns, so the chip is not touched when the
// chart was built empty. The index is set before readoutText() is called, which reads it, and the
// signal comes last so that listeners see the finished state.
void ExecutiveAreaChart::updateHover(qreal x, qreal width) {
    const auto index = AreaChartGeometry::hoverIndexAt(x, width, static_cast<int>(points_.size()));
    if (!index.has_value() || index == hoverIndex_) return;
    hoverIndex_ = index;
    auto* chip = static_cast<ReadoutChip*>(readout_);
    chip->setText(readoutText());
    chip->setVisible(!chip->text().isEmpty());
    box_->update();
    emit hoverChanged();
}

// Does nothing without a hovered point, so repeated calls emit hoverChanged() once. The chip is
// only hidden and keeps its old text, while readoutText() is empty from here on.
void ExecutiveAreaChart::clearHover() {
    if (!hoverIndex_.has_value()) return;
    hoverIndex_.reset();
    if (readout_ != nullptr) readout_->hide();
    if (box_ != nullptr) box_->update();
    emit hoverChanged();
}

// Gives an empty string without a valid index, which the callers use to hide the chip.
QString ExecutiveAreaChart::readoutText() const {
    if (!hoverIndex_.has_value() || *hoverIndex_ < 0 || *hoverIndex_ >= points_.size()) return {};
    return readoutFor(points_[*hoverIndex_]);
}

// Sales come first and purchases second, the same order as the two legend entries. A point
// labelled "Mon" reads "Mon: ", the sales amount, " vs " and the purchases amount.
QString ExecutiveAreaChart::readoutFor(const ChartPoint& point) {
    return point.label + QStringLiteral(": ") + AppFormatters::compactCurrency(point.sales) + QStringLiteral(" vs ") +
           AppFormatters::compactCurrency(point.purchases);
}
