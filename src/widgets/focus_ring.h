#pragma once

#include <QRectF>

class QPainter;
class QStyleOptionViewItem;
class QWidget;

// The ring a hand-painted card or list row wears while it is the current one of a list that holds
// the keyboard: the buttons' ring, in the same colour and width, so the keyboard's place reads
// the same everywhere.
namespace FocusRing {
// Whether the row is the current one of a view that has the focus.
bool wanted(const QStyleOptionViewItem& option);
// Strokes the ring just inside `box`, following its rounded corners.
void paint(QPainter& p, const QRectF& box, qreal radius, const QWidget* context);
// Both: paints the ring when `option` asks for it; true when it did.
bool paintIfWanted(QPainter& p, const QStyleOptionViewItem& option, const QRectF& box, qreal radius,
                   const QWidget* context);
}  // namespace FocusRing
