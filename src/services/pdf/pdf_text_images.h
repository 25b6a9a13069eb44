#pragma once

#include "services/pdf/pdf_layout.h"

#include <QHash>

namespace pdf {

// Indic and Arabic text needs shaping that the PDF writer's glyph-by-glyph text does not
// give reliably, so such text is laid out by Qt's own text engine, drawn at three times its
// size and placed as a picture. One cache serves one PDF: it is filled before layout and only
// read while the pages are laid out.
class UnicodeShaper {
public:
    struct RenderedTextImage {
        QByteArray png;
        QImage image;
        double widthPt = 0;
        double heightPt = 0;
    };

    // True when the text holds Devanagari to Malayalam or Arabic characters.
    static bool needsShaping(const QString& text);

    // Renders and caches one text; plain or blank text, and any failure, cache nothing.
    void prepare(const QString& text, quint32 argb, double fontSize, double width, Align align = Align::Left,
                 bool bold = false);

    // The cached picture for exactly this text and style, else ordinary text.
    ElementPtr element(const QString& text, const TextStyle& style, double width, Align align = Align::Left) const;

    static QString key(const QString& text, bool bold, quint32 argb, Align align, double fontSize, double width);

    const RenderedTextImage* find(const QString& key) const;
    int size() const { return int(cache_.size()); }

private:
    QHash<QString, RenderedTextImage> cache_;
};

}  // namespace pdf
