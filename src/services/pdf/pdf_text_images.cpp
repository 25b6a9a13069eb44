/*
 * Turns text holding certain non-Latin characters into bitmaps ahead of page layout, so that it
 * goes into the PDF as a picture instead of as ordinary text. `prepare` draws the text and stores
 * the result in `cache_` under a key made of the text and its styling. `element` is const and only
 * looks there, so `prepare` has to run first with matching arguments. Without a stored picture,
 * `element` returns a normal `Text`, which is also how plain text passes through.
 */
#include "services/pdf/pdf_text_images.h"

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pdf {

namespace {

constexpr double kScale = 3;        // 216 pixels per inch in the PDF
constexpr int kMaxPixels = 2400;    // 800 points on each side
constexpr double kLineHeight = 1.3;

const QRegularExpression& complexScript() {
    static const QRegularExpression pattern(QStringLiteral("[\\x{0900}-\\x{0D7F}\\x{0600}-\\x{06FF}]"));
    return pattern;
}

const QRegularExpression& telugu() {
    static const QRegularExpression pattern(QStringLiteral("[\\x{0C00}-\\x{0C7F}]"));
    return pattern;
}

// Spelled out instead of cast, so reordering the enum leaves the cache keys unchanged.
int alignNumber(Align align) {
    switch (align) {
    case Align::Left: return 0;
    case Align::Right: return 1;
    case Align::Centre: return 2;
    }
    return 0;
}

int clampPixels(double v, int low, int high) { return std::clamp(int(std::ceil(v)), low, high); }

// Layouts are held by pointer because a `QTextLayout` can be neither copied nor moved. Their lines
// already carry final positions, so all are drawn from the same origin.
struct LaidParagraph {
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    double height = 0;
};

// Lays the text out at `widthPx` (or unbounded for a negative width), line boxes 1.3 times
// the size with ascent and descent scaled into them.
LaidParagraph layOut(const QString& text, const QFont& font, QPaintDevice& device, double widthPx, Align align,
                     double pixelSize, double* maxLineWidth) {
    LaidParagraph result;
    const double lineBox = kLineHeight * pixelSize;
    for (const QString& paragraph : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'))) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font, &device);
        QTextOption option;
        option.setWrapMode(widthPx < 0 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // Unbounded lines get a width no real text reaches, and skip alignment because there
            // is no edge to align to.
            line.setLineWidth(widthPx < 0 ? 1e7 : widthPx);
            const double ascent = line.ascent(), descent = line.descent();
            const double glyphBox = ascent + descent;
            // Puts the baseline at the ascent's share of the line box. With size 24 the box is
            // 31.2; ascent 24 and descent 6 give 24 * 31.2 / 30 - 24 = 0.96 of space above. Glyphs
            // taller than the box give a negative offset.
            const double top = glyphBox > 0 ? ascent * lineBox / glyphBox - ascent : 0;
            double x = 0;
            if (widthPx >= 0) {
                const double spare = widthPx - line.naturalTextWidth();
                // A line wider than the space stays at the left edge instead of starting at a
                // negative x.
                if (align == Align::Right) x = std::max(0.0, spare);
                if (align == Align::Centre) x = std::max(0.0, spare / 2);
            }
            line.setPosition(QPointF(x, result.height + top));
            result.height += lineBox;
            if (maxLineWidth) *maxLineWidth = std::max(*maxLineWidth, line.naturalTextWidth());
        }
        layout->endLayout();
        result.layouts.push_back(std::move(layout));
    }
    return result;
}

}  // namespace

bool UnicodeShaper::needsShaping(const QString& text) { return complexScript().match(text).hasMatch(); }

// Size is kept to one decimal and width to a whole point, so widths 100.2 and 99.8 share one
// picture, the one prepared first.
QString UnicodeShaper::key(const QString& text, bool bold, quint32 argb, Align align, double fontSize, double width) {
    return text + QLatin1Char('|') + QString::number(fontSize, 'f', 1) + QLatin1Char('|') +
           (bold ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char('|') + QString::number(argb) +
           QLatin1Char('|') + QString::number(std::llround(width)) + QLatin1Char('|') +
           QString::number(alignNumber(align));
}

// The pointer leads into `cache_`, so use it before another `prepare` inserts.
const UnicodeShaper::RenderedTextImage* UnicodeShaper::find(const QString& key) const {
    const auto it = cache_.constFind(key);
    return it == cache_.constEnd() ? nullptr : &it.value();
}

void UnicodeShaper::prepare(const QString& text, quint32 argb, double fontSize, double width, Align align, bool bold) {
    if (text.trimmed().isEmpty() || !needsShaping(text)) return;
    const QString k = key(text, bold, argb, align, fontSize, width);
    if (cache_.contains(k)) return;
    try {
        // One Telugu character is enough to put the Telugu family first for the whole text.
        const bool isTelugu = telugu().match(text).hasMatch();
        QFont font;
        font.setFamilies(isTelugu ? QStringList{QStringLiteral("Noto Sans Telugu"), QStringLiteral("Noto Sans"),
                                                QStringLiteral("Nirmala UI"), QStringLiteral("sans-serif")}
                                  : QStringList{QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Telugu"),
                                                QStringLiteral("sans-serif")});
        font.setWeight(bold ? QFont::Bold : QFont::Normal);
        const double pixelSize = kScale * fontSize;

        // A 72 dpi device, so a point is a pixel and the size needs no rounding.
        QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
        device.setDotsPerMeterX(2835);
        device.setDotsPerMeterY(2835);
        font.setPointSizeF(pixelSize * 72.0 / device.logicalDpiY());

        const double layoutWidth = kScale * width;
        int bitmapWidth = clampPixels(layoutWidth, 1, kMaxPixels);
        if (align == Align::Left) {
            // Left-aligned text needs no empty space on its right, so the bitmap shrinks to the
            // longest unwrapped paragraph plus 10 pixels. At 200 points the limit is 600 pixels;
            // text 150.2 pixels wide gets 151 + 10 = 161. Other alignments keep the full width,
            // since their x offsets are counted from it.
            double intrinsic = 0;
            layOut(text, font, device, -1, align, pixelSize, &intrinsic);
            bitmapWidth = std::clamp(int(std::ceil(intrinsic)) + 10, 1, bitmapWidth);
        }
        const LaidParagraph laid = layOut(text, font, device, layoutWidth, align, pixelSize, nullptr);
        // Two lines at 8 points take 62.4 pixels; with the 6 extra that makes 69, or 23 points.
        const int bitmapHeight = clampPixels(laid.height + 6, 1, kMaxPixels);

        QImage image(bitmapWidth, bitmapHeight, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        image.fill(Qt::transparent);
        {
            // The inner scope ends painting before the image is encoded and stored.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setPen(QColor::fromRgba(argb));
            for (const auto& layout : laid.layouts) layout->draw(&painter, QPointF(0, 0));
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A failed encoding stores nothing, so `element` falls back to `Text`.
        if (!image.save(&buffer, "PNG") || png.isEmpty()) return;
        cache_.insert(k, RenderedTextImage{png, image, bitmapWidth / kScale, bitmapHeight / kScale});
    } catch (...) {
        // The text then prints as ordinary PDF text.
    }
}

ElementPtr UnicodeShaper::element(const QString& text, const TextStyle& style, double width, Align align) const {
    // The key must be built from the same values `prepare` received, including the colour's alpha.
    const QString k = key(text, style.bold, style.color.rgba(), align, style.size, width);
    if (const RenderedTextImage* rendered = find(k))
        return std::make_shared<Image>(rendered->image, QSizeF(rendered->widthPt, rendered->heightPt));
    return std::make_shared<Text>(text, style, align);
}

}  // namespace pdf
