#pragma once

#include "services/pdf/pdf_layout.h"

namespace pdf {

// The modules of a QR symbol at the lowest error-correction level, row by row.
struct QrModules {
    int size = 0;
    std::vector<bool> dark;
    bool isEmpty() const { return size == 0; }
    bool at(int x, int y) const { return dark[size_t(y) * size_t(size) + size_t(x)]; }
};

// Empty when the text is empty or too long for any symbol.
QrModules encodeQr(const QString& text);

// The symbol drawn in black filling a square of `sidePt` points, no quiet zone, no caption.
ElementPtr qrSymbol(const QString& text, double sidePt);

}  // namespace pdf
