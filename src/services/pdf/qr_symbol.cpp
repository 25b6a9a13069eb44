/*
 * Encodes a text as a grid of dark and light modules and wraps that grid in a drawing element for
 * the page layout. Encoding happens once, when the element is made; the paint callback shares the
 * finished grid and scales it to the rectangle it is given.
 */
#include "services/pdf/qr_symbol.h"

#include <QPainter>
#include <QPainterPath>

#include <qrencode.h>

namespace pdf {

QrModules encodeQr(const QString& text) {
    if (text.isEmpty()) return {};
    const QByteArray utf8 = text.toUtf8();
    QRcode* code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_L);
    if (code == nullptr) return {};
    QrModules modules;
    modules.size = code->width;
    modules.dark.resize(size_t(code->width) * size_t(code->width));
    // libqrencode keeps dark or light in the lowest bit of each byte; the other bits describe the
    // module's role and must be masked off.
    for (size_t i = 0; i < modules.dark.size(); ++i) modules.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return modules;
}

ElementPtr qrSymbol(const QString& text, double sidePt) {
    auto modules = std::make_shared<QrModules>(encodeQr(text));
    return std::make_shared<Drawing>(QSizeF(sidePt, sidePt), [modules](QPainter& painter, const QRectF& rect) {
        if (modules->isEmpty()) return;
        const double cell = rect.width() / modules->size;
        // One path of horizontal runs: no seams between neighbouring modules.
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (int y = 0; y < modules->size; ++y) {
            for (int x = 0; x < modules->size;) {
                if (!modules->at(x, y)) {
                    ++x;
                    continue;
                }
                // Dark modules at x = 0 to 6 become one rectangle seven cells wide, and the scan
                // goes on at 7.
                int end = x;
                while (end < modules->size && modules->at(end, y)) ++end;
                path.addRect(QRectF(rect.left() + x * cell, rect.top() + y * cell, (end - x) * cell, cell));
                x = end;
            }
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillPath(path, Qt::black);
    });
}

}  // namespace pdf
