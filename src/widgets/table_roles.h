#pragma once

#include <Qt>

// The item data roles the list delegates read, beyond Qt's display and alignment roles. Every
// table model of the screens answers them; the delegates know nothing else of the models.
namespace TableRoles {
enum : int {
    // What a column sorts by: a double for amounts, counts and dates, else the display text.
    Sort = Qt::UserRole + 1,
    // The amount of an amount cell as a double, for the amount delegate.
    Amount,
    // True when the amount delegate draws a negative amount in the error colour.
    NegativeInRed,
    // The status word of a status cell ("paid", "partial", "cleared"), for the status-pill delegate.
    Status,
    // True when a status cell belongs to an overdue document: the pill then says "Overdue".
    Overdue,
};
}  // namespace TableRoles

// How a column is drawn; also its default alignment (amounts and numbers to the right).
enum class CellKind {
    Text,
    Amount,  // right-aligned, tabular figures, the amount delegate
    Number,  // right-aligned counts and quantities
    Status,  // a status pill
};

inline Qt::Alignment defaultAlignment(CellKind kind) {
    const bool right = kind == CellKind::Amount || kind == CellKind::Number;
    return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}
