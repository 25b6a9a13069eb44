#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class QPaintDevice;
class QPainter;

// A small measure-then-paint layout over QPainter, in points. Every PDF of the system
// (invoices, receipts, reports) is built from these elements: an element first tells its
// size for a width, then paints itself into the rectangle its parent gives it.
namespace pdf {

// The writer paints on a 1200 dpi device: Qt takes text metrics at the device's pixel
// size, and at 72 dpi those are rounded to whole pixels and drift.
inline constexpr int kDeviceDpi = 1200;

class PdfBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Insets {
    double left = 0, top = 0, right = 0, bottom = 0;
    static Insets all(double v) { return {v, v, v, v}; }
    static Insets symmetric(double horizontal, double vertical) { return {horizontal, vertical, horizontal, vertical}; }
    double width() const { return left + right; }
    double height() const { return top + bottom; }
};

enum class Align { Left, Right, Centre };

// Family names every PDF text is drawn in: the first family, then fallbacks for characters it lacks.
struct FontTheme {
    QStringList families;
};

struct TextStyle {
    double size = 8;
    bool bold = false;
    QColor color = Qt::black;
};

// Measuring and painting context: the device whose metrics text is laid out with.
class Context {
public:
    Context(QPaintDevice& device, FontTheme theme);
    QPaintDevice& device() const { return *device_; }
    double unitsPerPoint() const { return unitsPerPoint_; }
    const FontTheme& fontTheme() const { return theme_; }
    QFont font(const TextStyle& style) const;

private:
    QPaintDevice* device_;
    double unitsPerPoint_;
    FontTheme theme_;
};

class Element;
using ElementPtr = std::shared_ptr<const Element>;

class Element {
public:
    virtual ~Element() = default;
    // The size the element wants when offered `maxWidth`; its width may be less than offered.
    virtual QSizeF measure(const Context& ctx, double maxWidth) const = 0;
    // Paints into `rect`, whose width is what the parent gave and height what measure said for it.
    virtual void paint(const Context& ctx, QPainter& painter, const QRectF& rect) const = 0;
    // Elements that may continue on the next page return the part that fits into `height`
    // and the rest; a null first part means nothing fits. Others never split.
    // At the top of a page an element that can split must give at least some of itself.
    virtual bool canSplit() const { return false; }
    virtual std::pair<ElementPtr, ElementPtr> split(const Context& ctx, double width, double height,
                                                    bool atPageTop) const;
};

// Wrapping text; "\n" starts a new line. Text that must not wrap (short figures in narrow
// columns) spills evenly over its edges instead.
class Text : public Element {
public:
    enum class Wrap { Words, Never };
    Text(QString text, TextStyle style, Align align = Align::Left, Wrap wrap = Wrap::Words);
    QSizeF measure(const Context& ctx, double maxWidth) const override;
    void paint(const Context& ctx, QPainter& painter, const QRectF& rect) const override;
    const QString& text() const { return text_; }
    const TextStyle& style() const { return style_; }

private:
    struct Line {
        double width = 0;
    };
    struct Laid {
        double width = -1;
        std::vector<Line> lines;
        double height = 0;
        double naturalWidth = 0;
        // The shaped paragraphs of the device they were shaped for, kept shaped: measured at
        // another width, or painted, they are only broken into lines again. Shaping is most of
        // a text's cost.
        const QPaintDevice* device = nullptr;
        std::vector<std::shared_ptr<QTextLayout>> paragraphs;
    };
    const Laid& layout(const Context& ctx, double width) const;
    // Breaks the kept paragraphs into lines at `width` and notes what they measure.
    void breakLines(const Context& ctx, double width) const;

    QString text_;
    TextStyle style_;
    Align align_;
    Wrap wrap_;
    mutable Laid laid_;
};

// A picture of a fixed size in points, drawn scaled to fit inside it and centred.
class Image : public Element {
public:
    Image(QImage image, QSizeF sizePt);
    QSizeF measure(const Context& ctx, double maxWidth) const override;
    void paint(const Context& ctx, QPainter& painter, const QRectF& rect) const override;

private:
    QImage image_;
    QSizeF size_;
};

// Empty space; in a row it may also take a flexible share of the width.
class Spacer : public Element {
public:
    Spacer(double width, double height) : size_(width, height) {}
    QSizeF measure(const Context& ctx, double maxWidth) const override;
    void paint(const Context&, QPainter&, const QRectF&) const override {}

private:
    QSizeF size_;
};

// A horizontal line across the width; with a dash length, dashes and gaps of that length.
class Divider : public Element {
public:
    Divider(QColor color, double thickness, double dash = 0) : color_(color), thickness_(thickness), dash_(dash) {}
    QSizeF measure(const Context& ctx, double maxWidth) const override;
    void paint(const Context& ctx, QPainter& painter, const QRectF& rect) const override;

private:
    QColor color_;
    double thickness_;
    double dash_;
};

struct BoxStyle {
    Insets padding;
    std::optional<QColor> fill;
    std::optional<QColor> border;
    double borderWidth = 0;
    double radius = 0;
    bool borderTopOnly = false;
    std::optional<double> width;   // fixed outer width
    std::optional<double> height;  // fixed outer height
    Align contentAlign = Align::Left;        // where a narrower child sits
    bool centreVertically = false;           // for fixed heights
};

class Box : public Element {
public:
    Box(ElementPtr child, BoxStyle style);
    QSizeF measure(const Context& ctx, double maxWidth) const override;
    void paint(const Context& ctx, QPainter& painter, const QRectF& rect) const override;

private:
    ElementPtr child_;
    BoxStyle style_;
};

enum class CrossAlign { Stretch, Start, Centre, End };

class Column : public Element {
public:
    struct Item {
        ElementPtr element;
        CrossAlign align = CrossAlign::Stretch;
    };
    explicit Column(std::vector<Item> items) : items_(std::move(items)) {}
    Column(std::initializer_list<ElementPtr> elements, CrossAlign align = CrossAlign::Stretch);
    QSizeF measure(const Context& ctx, double maxWidth) const override;
    void paint(const Context& ctx, QPainter& painter, const QRectF& rect) const override;

private:
    std::vector<Item> items_;
};

class Row : public Element {
public:
    struct Item {
        ElementPtr element;
        double flex = 0;                    // share of the width left after the others; 0: own width
        std::optional<double> width;        // fixed width
    };
    enum class VAlign { Top, Centre };
    explicit Row(std::vector<Item> items, VAlign valign = VAlign::Top) : items_(std::move(items)), valign_(valign) {}
    QSizeF measure(const Context& ctx, double maxWidth) const override;
    void paint(const Context& ctx, QPainter& painter, const QRectF& rect) const override;

private:
    std::vector<double> widths(const Context& ctx, double maxWidth) const;
    std::vector<Item> items_;
    VAlign valign_;
};

// Children side by side at their own widths, starting a new line when the next one would
// not fit (chips above a table).
class Flow : public Element {
public:
    Flow(std::vector<ElementPtr> items, double spacing, double lineSpacing)
        : items_(std::move(items)), spacing_(spacing), lineSpacing_(lineSpacing) {}
    QSizeF measure(const Context& ctx, double maxWidth) const override;
    void paint(const Context& ctx, QPainter& painter, const QRectF& rect) const override;

private:
    struct Placed {
        QRectF rect;
    };
    std::vector<Placed> place(const Context& ctx, double maxWidth, QSizeF* size) const;
    std::vector<ElementPtr> items_;
    double spacing_, lineSpacing_;
};

// Paints with a callback into its fixed size (QR symbols and other drawings).
class Drawing : public Element {
public:
    using PaintFn = std::function<void(QPainter&, const QRectF&)>;
    Drawing(QSizeF sizePt, PaintFn paintFn) : size_(sizePt), paint_(std::move(paintFn)) {}
    QSizeF measure(const Context& ctx, double maxWidth) const override;
    void paint(const Context& ctx, QPainter& painter, const QRectF& rect) const override;

private:
    QSizeF size_;
    PaintFn paint_;
};

struct TableColumn {
    double width = 0;  // fixed width in points, used when flex is 0
    double flex = 0;   // share of the width the fixed columns leave
};

struct TableStyle {
    enum class Rules { Ruled, Grid };
    Rules rules = Rules::Grid;
    QColor ruleColor;          // grid lines, or the lines between rows when ruled
    double ruleWidth = 0.5;
    QColor outerColor;         // ruled: the lines above and below the table
    double outerWidth = 1;
    std::optional<QColor> headerFill;
    bool repeatHeader = false; // print the header again on every page the table continues on
};

// A table whose rows may continue on following pages.
class Table : public Element {
public:
    using Cells = std::vector<ElementPtr>;
    Table(std::vector<TableColumn> columns, Cells header, std::vector<Cells> rows, TableStyle style,
          Insets headerPadding, Insets cellPadding);
    QSizeF measure(const Context& ctx, double maxWidth) const override;
    void paint(const Context& ctx, QPainter& painter, const QRectF& rect) const override;
    bool canSplit() const override { return true; }
    std::pair<ElementPtr, ElementPtr> split(const Context& ctx, double width, double height,
                                            bool atPageTop) const override;

private:
    std::vector<double> columnWidths(double width) const;
    double rowHeight(const Context& ctx, const Cells& cells, const std::vector<double>& widths,
                     const Insets& padding) const;
    std::shared_ptr<Table> part(bool withHeader, size_t from, size_t to) const;

    std::vector<TableColumn> columns_;
    Cells header_;
    std::shared_ptr<const std::vector<Cells>> rows_;
    size_t from_ = 0, to_ = 0;
    bool showHeader_ = true;
    TableStyle style_;
    Insets headerPadding_, cellPadding_;
};

struct PageFormat {
    QSizeF size;          // points; a height of 0 makes one page as tall as its content
    Insets margins;
};

// Builds the footer of one page, knowing its number (from 1) and the page count.
using FooterFn = std::function<ElementPtr(int page, int pageCount)>;

// One PDF: sections of blocks flowed top to bottom over as many pages as they need.
class Document {
public:
    explicit Document(FontTheme theme);
    void addSection(PageFormat format, std::vector<ElementPtr> blocks, FooterFn footer = {});
    // Throws PdfBuildError when the writer fails; never returns partial bytes.
    QByteArray toPdf() const;

private:
    struct Section {
        PageFormat format;
        std::vector<ElementPtr> blocks;
        FooterFn footer;
    };
    FontTheme theme_;
    std::vector<Section> sections_;
};

// A context for measuring before a document is painted, on a device like the writer's.
class Measurer {
public:
    explicit Measurer(FontTheme theme);
    ~Measurer();
    const Context& context() const { return *context_; }
    double height(const ElementPtr& element, double width) const { return element->measure(*context_, width).height(); }

private:
    struct Device;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Context> context_;
};

// Shorthands that keep layouts readable.
inline ElementPtr text(QString s, TextStyle style, Align align = Align::Left) {
    return std::make_shared<Text>(std::move(s), style, align);
}
inline ElementPtr gap(double height) { return std::make_shared<Spacer>(0, height); }
inline ElementPtr hgap(double width) { return std::make_shared<Spacer>(width, 0); }
inline ElementPtr box(ElementPtr child, BoxStyle style) { return std::make_shared<Box>(std::move(child), style); }
inline ElementPtr column(std::vector<Column::Item> items) { return std::make_shared<Column>(std::move(items)); }
inline ElementPtr row(std::vector<Row::Item> items, Row::VAlign valign = Row::VAlign::Top) {
    return std::make_shared<Row>(std::move(items), valign);
}

}  // namespace pdf
