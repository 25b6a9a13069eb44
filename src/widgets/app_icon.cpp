/*
 * Draws the glyphs as vector strokes and fills, in the colour and size the caller picks. Both
 * paint and paintFilled go to paintIcon, which centres a square in the given box, scales a 24-unit
 * grid to it and hands over to drawOn24, the switch that holds the coordinates. AppIcons::icon
 * runs paint into pixmaps at two pixel densities and bundles them as a QIcon. The caller's painter
 * gets its state back after each glyph. A new glyph needs a value in AppIcon and a case in the
 * switch; without the case nothing is drawn.
 */
#include "widgets/app_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

#include "theme/app_palette.h"

namespace {

// The cloud shared by the plain and the synced cloud glyphs, on the 24-unit grid.
QPainterPath cloudOutline() {
    // The outline runs clockwise from the lower left. The last curve ends at (18, 18.5), so
    // closing the path draws the flat base back to (7, 18.5).
    QPainterPath c;
    c.moveTo(7, 18.5);
    c.cubicTo(3.5, 18.5, 2.5, 14, 5.6, 12.6);
    c.cubicTo(5.6, 8, 11.5, 6, 14, 9.6);
    c.cubicTo(17.5, 8.4, 20, 11.5, 18.6, 13.2);
    c.cubicTo(21.6, 13.8, 21.4, 18.5, 18, 18.5);
    c.closeSubpath();
    return c;
}

// Icons are drawn on a 24 x 24 grid and scaled into the box.
void drawOn24(QPainter& p, AppIcon icon, const QColor& color, bool filled = false) {
    // The width is in grid units and scales with the glyph: 2 units come out as 2 pixels in a
    // 24-pixel box and as 4 in a 48-pixel one. Strokes reach 1 unit beyond their points, so
    // coordinates need that margin inside the grid.
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // The fill is a translucent tint of the same colour, so outlines and marks on top of it stay
    // readable. Polylines, lines and arcs ignore the brush; only rectangles, ellipses, polygons
    // and paths show the difference between paint and paintFilled.
    const QBrush shape = filled ? QBrush(AppPalette::withOpacity(color, 0.45)) : QBrush(Qt::NoBrush);
    p.setBrush(shape);
    switch (icon) {
    case AppIcon::None: break;
    case AppIcon::CheckCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolyline(QPolygonF({QPointF(8, 12.3), QPointF(10.8, 15), QPointF(16.2, 9.4)}));
        break;
    case AppIcon::Clock:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14)}));
        break;
    case AppIcon::ErrorCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 7.5), QPointF(12, 12.8));
        // The dot is filled without a pen, since the 2-unit pen would add 1 unit to its radius of
        // 1.3.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 16.3), 1.3, 1.3);
        break;
    case AppIcon::Warning: {
        QPainterPath tri;
        tri.moveTo(12, 3.5);
        tri.lineTo(21.5, 20);
        tri.lineTo(2.5, 20);
        tri.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(tri);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
        // Clear mode erases the pixels under the exclamation mark whatever the pen colour is, so
        // the background shows through the triangle. Drawn straight onto a widget it would also
        // erase what lies behind the icon, which is why paintIcon gives this glyph its own layer.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.drawLine(QPointF(12, 9.5), QPointF(12, 13.8));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 16.8), 1.2, 1.2);
        // Back to normal blending, so that nothing drawn later with this painter erases as well.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    }
    case AppIcon::Add:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case AppIcon::Cloud:
        p.drawPath(cloudOutline());
        break;
    case AppIcon::Sync:
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // two arcs cover 30 to 180 and 210 to 360 degrees, and the gaps of 30 degrees between them
        // make room for the arrowheads.
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 150 * 16);
        p.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 150 * 16);
        p.drawPolyline(QPolygonF({QPointF(16.5, 3.8), QPointF(19, 7.2), QPointF(15, 8.2)}));
        p.drawPolyline(QPolygonF({QPointF(7.5, 20.2), QPointF(5, 16.8), QPointF(9, 15.8)}));
        break;
    case AppIcon::Inbox:
        p.drawRoundedRect(QRectF(3.5, 4.5, 17, 15), 2.5, 2.5);
        p.drawPolyline(QPolygonF({QPointF(3.5, 13), QPointF(8.5, 13), QPointF(10, 15.5), QPointF(14, 15.5),
                                  QPointF(15.5, 13), QPointF(20.5, 13)}));
        break;
    case AppIcon::Receipt:
        p.drawPolyline(QPolygonF({QPointF(5.5, 21), QPointF(5.5, 3), QPointF(18.5, 3), QPointF(18.5, 21),
                                  QPointF(16, 19.5), QPointF(13.5, 21), QPointF(10.5, 19.5), QPointF(8, 21),
                                  QPointF(5.5, 21)}));
        p.drawLine(QPointF(9, 8), QPointF(15, 8));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
        break;
    case AppIcon::Wallet:
        p.drawRoundedRect(QRectF(3, 6, 18, 13.5), 2.5, 2.5);
        p.drawLine(QPointF(5, 6), QPointF(15.5, 3.2));
        p.drawRoundedRect(QRectF(14.5, 10.5, 6.5, 4.5), 1.5, 1.5);
        break;
    case AppIcon::TrendingUp:
        p.drawPolyline(QPolygonF({QPointF(3, 17), QPointF(9, 11), QPointF(13, 15), QPointF(21, 7)}));
        p.drawPolyline(QPolygonF({QPointF(15.5, 7), QPointF(21, 7), QPointF(21, 12.5)}));
        break;
    case AppIcon::Cart:
        p.drawPolyline(QPolygonF({QPointF(2.5, 4), QPointF(5.5, 4), QPointF(8, 15.5), QPointF(18.5, 15.5),
                                  QPointF(20.5, 8), QPointF(6.8, 8)}));
        p.drawEllipse(QPointF(9, 19.5), 1.5, 1.5);
        p.drawEllipse(QPointF(17.5, 19.5), 1.5, 1.5);
        break;
    case AppIcon::People:
        p.drawEllipse(QPointF(9, 8), 3.5, 3.5);
        // Only the upper half of the ellipse is drawn, as shoulders. The rectangle runs below the
        // grid to y = 24.5, but the arc ends at its middle, y = 19.
        p.drawArc(QRectF(2.5, 13.5, 13, 11), 0, 180 * 16);
        p.drawEllipse(QPointF(17, 9), 2.6, 2.6);
        // The arc starts at the right and stops at 160 degrees, 20 short of a half turn, which
        // leaves some room beside the front figure.
        p.drawArc(QRectF(14, 14.5, 8, 8), 0, 160 * 16);
        break;
    case AppIcon::Dashboard:
        for (auto r : {QRectF(3.5, 3.5, 7, 8), QRectF(13.5, 3.5, 7, 5), QRectF(3.5, 14.5, 7, 6), QRectF(13.5, 11.5, 7, 9)})
            p.drawRoundedRect(r, 1.5, 1.5);
        break;
    case AppIcon::CashRegister:
        p.drawRoundedRect(QRectF(3, 11, 18, 9.5), 1.5, 1.5);
        p.drawRect(QRectF(6, 3.5, 9, 4.5));
        p.drawLine(QPointF(10.5, 8), QPointF(10.5, 11));
        p.drawLine(QPointF(6.5, 14.5), QPointF(8.5, 14.5));
        p.drawLine(QPointF(11, 14.5), QPointF(13, 14.5));
        p.drawLine(QPointF(15.5, 14.5), QPointF(17.5, 14.5));
        p.drawLine(QPointF(6.5, 17.5), QPointF(17.5, 17.5));
        break;
    case AppIcon::Bank:
        p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(21, 8), QPointF(3, 8)}));
        for (qreal x : {6.0, 10.0, 14.0, 18.0}) p.drawLine(QPointF(x, 10.5), QPointF(x, 17));
        p.drawLine(QPointF(3, 20), QPointF(21, 20));
        break;
    case AppIcon::Analytics:
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2.5, 2.5);
        p.drawLine(QPointF(8, 16.5), QPointF(8, 12));
        p.drawLine(QPointF(12, 16.5), QPointF(12, 7.5));
        p.drawLine(QPointF(16, 16.5), QPointF(16, 10));
        break;
    case AppIcon::Storefront:
        p.drawPolygon(QPolygonF({QPointF(4.5, 3.5), QPointF(19.5, 3.5), QPointF(21, 9), QPointF(3, 9)}));
        p.drawRect(QRectF(4.5, 9, 15, 11.5));
        p.drawRect(QRectF(9.5, 14, 5, 6.5));
        break;
    case AppIcon::Tune:
        p.drawLine(QPointF(3.5, 6), QPointF(20.5, 6));
        p.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
        p.drawLine(QPointF(3.5, 18), QPointF(20.5, 18));
        // The knobs are solid in both styles. The outline pen is still set, so each knob reaches
        // 3.2 units from its centre: the radius of 2.2 plus half the pen.
        p.setBrush(color);
        for (auto c : {QPointF(15, 6), QPointF(8, 12), QPointF(13, 18)}) p.drawEllipse(c, 2.2, 2.2);
        break;
    case AppIcon::Grid:
        // With no pen the dots keep their radius of exactly 2, and neighbours 6.5 units apart stay
        // 2.5 units clear of each other.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (qreal y : {5.5, 12.0, 18.5})
            for (qreal x : {5.5, 12.0, 18.5}) p.drawEllipse(QPointF(x, y), 2, 2);
        break;
    case AppIcon::Search:
        p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        p.drawLine(QPointF(15.3, 15.3), QPointF(20.5, 20.5));
        break;
    case AppIcon::DropDown:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPolygon(QPolygonF({QPointF(7, 10), QPointF(17, 10), QPointF(12, 15)}));
        break;
    case AppIcon::Sun:
        p.drawEllipse(QPointF(12, 12), 4, 4);
        // Eight rays, 45 degrees apart, run from radius 7 to radius 9.5 around the disc. For i = 2
        // the angle is 90 degrees and the ray goes from (12, 19) to (12, 21.5), downwards because
        // y grows that way.
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4;
            p.drawLine(QPointF(12 + 7 * std::cos(a), 12 + 7 * std::sin(a)), QPointF(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a)));
        }
        break;
    case AppIcon::Moon: {
        QPainterPath full;
        full.addEllipse(QPointF(12, 12), 8.5, 8.5);
        QPainterPath bite;
        bite.addEllipse(QPointF(16.5, 8), 7, 7);
        // Subtracting the second disc gives one closed crescent, so the pen follows its inner edge
        // and the fill stops there. Two separate circles would show both outlines in full.
        p.drawPath(full.subtracted(bite));
        break;
    }
    case AppIcon::CloudDone: {
        p.drawPath(cloudOutline());
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(9, 14), QPointF(11.2, 16), QPointF(15, 12)}));
        break;
    }
    case AppIcon::ChevronLeft:
        p.drawPolyline(QPolygonF({QPointF(15, 5.5), QPointF(8.5, 12), QPointF(15, 18.5)}));
        break;
    case AppIcon::ChevronRight:
        p.drawPolyline(QPolygonF({QPointF(9, 5.5), QPointF(15.5, 12), QPointF(9, 18.5)}));
        break;
    case AppIcon::ShieldCheck: {
        // The shield is symmetric about x = 12: 19.5 pairs with 4.5 and 17 with 7. Move a point on
        // one side and its partner has to move too.
        QPainterPath s;
        s.moveTo(12, 2.8);
        s.lineTo(19.5, 5.8);
        s.cubicTo(19.5, 13, 17, 18.5, 12, 21.2);
        s.cubicTo(7, 18.5, 4.5, 13, 4.5, 5.8);
        s.closeSubpath();
        p.drawPath(s);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(8.6, 12), QPointF(11, 14.4), QPointF(15.6, 9.6)}));
        break;
    }
    case AppIcon::ArrowDownLeft:
        p.drawLine(QPointF(18, 6), QPointF(6.5, 17.5));
        p.drawPolyline(QPolygonF({QPointF(6.5, 9), QPointF(6.5, 17.5), QPointF(15, 17.5)}));
        break;
    case AppIcon::RequestQuote:
        p.drawPolygon(QPolygonF({QPointF(5, 2.8), QPointF(14.5, 2.8), QPointF(19, 7.3), QPointF(19, 21.2), QPointF(5, 21.2)}));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(9, 9), QPointF(15, 9));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
        p.drawPolyline(QPolygonF({QPointF(9.5, 9), QPointF(12, 9), QPointF(12.5, 13.5), QPointF(9.5, 14), QPointF(14, 18)}));
        break;
    case AppIcon::MoneyOff:
        p.drawRoundedRect(QRectF(2.5, 6.5, 19, 11), 2, 2);
        // The brush goes off before the inner circle, or the filled style would lay a second tint
        // over the note and darken the circle.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        p.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
        break;
    case AppIcon::Email:
        p.drawRoundedRect(QRectF(3, 5.5, 18, 13), 2, 2);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(3.5, 6.5), QPointF(12, 13), QPointF(20.5, 6.5)}));
        break;
    case AppIcon::FolderOpen:
        p.drawPolygon(QPolygonF({QPointF(3, 19), QPointF(3, 5), QPointF(9, 5), QPointF(11, 7.5), QPointF(19, 7.5),
                                 QPointF(19, 10.5), QPointF(7, 10.5), QPointF(3, 19), QPointF(17.5, 19),
                                 QPointF(21.5, 10.5), QPointF(19, 10.5)}));
        break;
    case AppIcon::Rocket: {
        QPainterPath r;
        r.moveTo(12, 2.5);
        r.cubicTo(16, 6, 16.5, 11, 15, 16);
        r.lineTo(9, 16);
        r.cubicTo(7.5, 11, 8, 6, 12, 2.5);
        r.closeSubpath();
        p.drawPath(r);
        p.drawPolyline(QPolygonF({QPointF(8.6, 11.5), QPointF(5.5, 14.5), QPointF(6, 18), QPointF(9, 16)}));
        p.drawPolyline(QPolygonF({QPointF(15.4, 11.5), QPointF(18.5, 14.5), QPointF(18, 18), QPointF(15, 16)}));
        // Hull and fins take the fill; the round window below does not, so it stays a plain ring
        // on the tinted hull.
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(12, 18.5), QPointF(12, 21.5));
        p.drawEllipse(QPointF(12, 9), 1.6, 1.6);
        break;
    }
    case AppIcon::Person:
        p.drawEllipse(QPointF(12, 8), 4, 4);
        // As with People, the rectangle leaves the grid but only its upper half is drawn, so the
        // shoulders end at y = 20.5.
        p.drawArc(QRectF(4.5, 14, 15, 13), 0, 180 * 16);
        break;
    case AppIcon::Business:
        p.drawRect(QRectF(4, 4, 9, 17));
        p.drawRect(QRectF(13, 9, 7, 12));
        p.setBrush(Qt::NoBrush);
        for (qreal y : {8.0, 12.0, 16.0}) p.drawLine(QPointF(7, y), QPointF(10, y));
        break;
    case AppIcon::AddBusiness:
        p.drawRect(QRectF(3, 5, 9, 16));
        p.setBrush(Qt::NoBrush);
        for (qreal y : {9.0, 13.0}) p.drawLine(QPointF(6, y), QPointF(9, y));
        // A short stub of ground line joins the building to the plus sign, whose bars cross at
        // (18, 14).
        p.drawLine(QPointF(12, 21), QPointF(15, 21));
        p.drawLine(QPointF(18, 9.5), QPointF(18, 18.5));
        p.drawLine(QPointF(13.5, 14), QPointF(22.5, 14));
        break;
    case AppIcon::Lock:
        p.drawRoundedRect(QRectF(5, 10.5, 14, 10.5), 2, 2);
        p.setBrush(Qt::NoBrush);
        // The half ellipse has its middle at y = 10, so its ends lie at (8, 10) and (16, 10). The
        // two short lines carry them down to the top of the body at y = 10.5; changing the
        // rectangle means moving those lines too.
        p.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
        p.drawLine(QPointF(8, 10), QPointF(8, 10.5));
        p.drawLine(QPointF(16, 10), QPointF(16, 10.5));
        break;
    case AppIcon::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case AppIcon::ArrowDown:
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
        p.drawPolyline(QPolygonF({QPointF(6, 14), QPointF(12, 20), QPointF(18, 14)}));
        break;
    case AppIcon::ArrowUp:
        p.drawLine(QPointF(12, 20), QPointF(12, 4));
        p.drawPolyline(QPolygonF({QPointF(6, 10), QPointF(12, 4), QPointF(18, 10)}));
        break;
    case AppIcon::Insights:
        p.drawPolyline(QPolygonF({QPointF(3, 18), QPointF(8.5, 11.5), QPointF(13, 15), QPointF(20, 6.5)}));
        // The dots are solid and cover the joints of the line. Their list repeats the points of
        // the polyline above, so the two must be changed together.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (const QPointF& c : {QPointF(3, 18), QPointF(8.5, 11.5), QPointF(13, 15), QPointF(20, 6.5)})
            p.drawEllipse(c, 1.9, 1.9);
        break;
    case AppIcon::Book:
        p.drawPolyline(QPolygonF({QPointF(12, 6.5), QPointF(8, 4.5), QPointF(3, 4.5), QPointF(3, 18.5),
                                  QPointF(8, 18.5), QPointF(12, 20.5), QPointF(16, 18.5), QPointF(21, 18.5),
                                  QPointF(21, 4.5), QPointF(16, 4.5), QPointF(12, 6.5)}));
        p.drawLine(QPointF(12, 6.5), QPointF(12, 20.5));
        break;
    case AppIcon::ShoppingBag:
        p.drawRoundedRect(QRectF(4, 8, 16, 13), 2, 2);
        // The handle's arc ends at y = 7, the middle of its rectangle, and the two lines continue
        // it to y = 10.5, past the bag's upper edge at y = 8.
        p.drawArc(QRectF(8.5, 3, 7, 8), 0, 180 * 16);
        p.drawLine(QPointF(8.5, 7), QPointF(8.5, 10.5));
        p.drawLine(QPointF(15.5, 7), QPointF(15.5, 10.5));
        break;
    case AppIcon::Verified: {
        // Sixteen corners, 22.5 degrees apart, alternate between radius 9.5 and 7.8, which makes a
        // seal with eight points. The first is (21.5, 12) and the second about (19.2, 15).
        QPolygonF seal;
        for (int i = 0; i < 16; ++i) {
            const double a = i * 3.14159265358979 / 8;
            const double r = i % 2 == 0 ? 9.5 : 7.8;
            seal << QPointF(12 + r * std::cos(a), 12 + r * std::sin(a));
        }
        p.drawPolygon(seal);
        p.drawPolyline(QPolygonF({QPointF(8.3, 12.2), QPointF(10.9, 14.8), QPointF(15.8, 9.6)}));
        break;
    }
    case AppIcon::Chat: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3, 4, 18, 13), 4, 4);
        p.drawPath(bubble);
        // The tail starts and ends on y = 17, the lower edge of the bubble, so it joins the
        // outline there.
        p.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(6, 21), QPointF(11, 17)}));
        p.drawLine(QPointF(7.5, 9), QPointF(16.5, 9));
        p.drawLine(QPointF(7.5, 12.5), QPointF(13.5, 12.5));
        break;
    }
    case AppIcon::Print:
        p.drawPolyline(QPolygonF({QPointF(7, 8), QPointF(7, 3.5), QPointF(17, 3.5), QPointF(17, 8)}));
        p.drawRoundedRect(QRectF(3, 8, 18, 9), 2, 2);
        p.drawRect(QRectF(7, 13.5, 10, 7));
        break;
    case AppIcon::Inventory:
        // One stroke draws the box: around the six outer corners back to (3, 7.5), then through
        // the centre to (21, 7.5) for the front edges of the lid. The line below adds the vertical
        // edge.
        p.drawPolyline(QPolygonF({QPointF(3, 7.5), QPointF(12, 3), QPointF(21, 7.5), QPointF(21, 16.5),
                                  QPointF(12, 21), QPointF(3, 16.5), QPointF(3, 7.5), QPointF(12, 12),
                                  QPointF(21, 7.5)}));
        p.drawLine(QPointF(12, 12), QPointF(12, 21));
        break;
    case AppIcon::Calendar:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
        p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        break;
    case AppIcon::Truck:
        p.drawPolyline(QPolygonF({QPointF(2.5, 16.5), QPointF(2.5, 6), QPointF(14.5, 6), QPointF(14.5, 16.5)}));
        p.drawPolyline(QPolygonF({QPointF(14.5, 9.5), QPointF(18.5, 9.5), QPointF(21.5, 13), QPointF(21.5, 16.5),
                                  QPointF(19.5, 16.5)}));
        p.drawLine(QPointF(9, 16.5), QPointF(15.5, 16.5));
        p.drawEllipse(QPointF(6.5, 17.5), 2, 2);
        p.drawEllipse(QPointF(17.5, 17.5), 2, 2);
        break;
    }
}

}  // namespace

namespace {
// Declared ahead because the two public functions below call it before its body appears. Unnamed
// namespace blocks in one source file are the same namespace, so this declaration and the later
// definition are one function.
void paintIcon(QPainter& painter, AppIcon icon, const QRectF& box, const QColor& color, bool filled);
}

void AppIcons::paint(QPainter& painter, AppIcon icon, const QRectF& box, const QColor& color) {
    paintIcon(painter, icon, box, color, false);
}

void AppIcons::paintFilled(QPainter& painter, AppIcon icon, const QRectF& box, const QColor& color) {
    paintIcon(painter, icon, box, color, true);
}

namespace {
void paintIcon(QPainter& painter, AppIcon icon, const QRectF& box, const QColor& color, bool filled) {
    // None and boxes without area end here, before the painter is touched and before a zero or
    // negative scale could arise.
    if (icon == AppIcon::None || box.width() <= 0 || box.height() <= 0) return;
    // The shorter side sets the size and the glyph is centred on the longer one: in a 40 x 24 box
    // it is 24 wide and starts 8 from the left.
    const qreal side = std::min(box.width(), box.height());
    // The warning glyph clears its marks out of the triangle, so it is drawn on its own layer.
    QPixmap layer;
    const bool onLayer = icon == AppIcon::Warning;
    // drawOn24 changes pen and brush, and the code here changes transform and render hints. The
    // restore at the end undoes all of it, so no path between the two may return early.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (onLayer) {
        // The layer is made in device pixels to stay sharp on dense screens: a side of 20 at a
        // ratio of 1.5 gives 30 pixels. The minimum of 1 matters for tiny boxes, as a pixmap of
        // size 0 is null and cannot be painted on.
        const qreal dpr = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
        const int px = std::max(1, qRound(side * dpr));
        layer = QPixmap(px, px);
        layer.setDevicePixelRatio(dpr);
        // A new pixmap has undefined content, so it is cleared before anything is drawn on it.
        layer.fill(Qt::transparent);
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        // The pixmap carries the device pixel ratio, so its painter already works in logical units
        // and the grid scale must leave the ratio out.
        lp.scale(side / 24.0, side / 24.0);
        drawOn24(lp, icon, color, filled);
        // Painting on the layer has to end before the layer is itself drawn onto the target.
        lp.end();
        painter.drawPixmap(QPointF(box.center().x() - side / 2, box.center().y() - side / 2), layer);
    } else {
        // The move comes before the scale, so the offset counts in the caller's units. The other
        // way round it would be multiplied by side / 24.
        painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
        painter.scale(side / 24.0, side / 24.0);
        drawOn24(painter, icon, color, filled);
    }
    painter.restore();
}
}  // namespace

QIcon AppIcons::icon(AppIcon icon, const QColor& color, int size) {
    QIcon result;
    // One pixmap for normal screens and one for double density: size 24 gives 24 and 48 pixels.
    // Both are drawn with the same logical box, because the ratio set on the pixmap does the
    // enlarging, and QIcon picks the fitting one.
    for (int scale : {1, 2}) {
        QPixmap pm(size * scale, size * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(p, icon, QRectF(0, 0, size, size), color);
        p.end();
        result.addPixmap(pm);
    }
    return result;
}
