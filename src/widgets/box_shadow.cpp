/*
 * Paints blurred shadows of rounded rectangles and lays them around a widget, on the surface of
 * its parent. A ShadowCaster watches its widget and registers with the one ShadowHost of the
 * parent. The host catches the parent's paint event, lets the parent draw, then has its casters
 * add their shadows; child widgets paint after their parent, so the caster covers the middle of
 * its own shadow. BoxShadowPainter takes the blurred image from a cache and stretches it for
 * larger shapes.
 */
#include "widgets/box_shadow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Gaussian blur in place, split into a pass along rows into tmp and one along columns back into a,
// which is far cheaper than one square kernel. The kernel reaches 3 sigma each way: sigma 2 gives
// r = 6 and 13 weights. The vector must hold w * h values, row by row.
void blurAlpha(std::vector<float>& a, int w, int h, qreal sigma) {
    const int r = static_cast<int>(std::ceil(sigma * 3));
    if (r <= 0 || w <= 0 || h <= 0) return;
    std::vector<float> kernel(static_cast<size_t>(2 * r + 1));
    float sum = 0;
    for (int i = -r; i <= r; ++i) {
        kernel[static_cast<size_t>(i + r)] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
        sum += kernel[static_cast<size_t>(i + r)];
    }
    // Weights that sum to 1 keep a fully covered area at its full alpha.
    for (float& k : kernel) k /= sum;
    std::vector<float> tmp(a.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float v = 0;
            for (int i = -r; i <= r; ++i) {
                const int xx = x + i;
                // Neighbours outside the image count as clear, so the padding must be as wide as
                // the kernel's reach.
                if (xx >= 0 && xx < w) v += a[static_cast<size_t>(y * w + xx)] * kernel[static_cast<size_t>(i + r)];
            }
            tmp[static_cast<size_t>(y * w + x)] = v;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float v = 0;
            for (int i = -r; i <= r; ++i) {
                const int yy = y + i;
                if (yy >= 0 && yy < h) v += tmp[static_cast<size_t>(yy * w + x)] * kernel[static_cast<size_t>(i + r)];
            }
            a[static_cast<size_t>(y * w + x)] = v;
        }
}

// The shadow of a w x h shape with corner radius r, blurred, with `pad` clear pixels around it.
QPixmap renderShadow(int w, int h, qreal r, qreal sigma, int pad, const QColor& color) {
    const int iw = w + 2 * pad;
    const int ih = h + 2 * pad;
    QImage mask(iw, ih, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(pad, pad, w, h), r, r);
    }
    std::vector<float> alpha(static_cast<size_t>(iw) * static_cast<size_t>(ih));
    for (int y = 0; y < ih; ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < iw; ++x) alpha[static_cast<size_t>(y * iw + x)] = line[x] / 255.0f;
    }
    blurAlpha(alpha, iw, ih, sigma);
    QImage out(iw, ih, QImage::Format_ARGB32_Premultiplied);
    const float ca = color.alphaF();
    for (int y = 0; y < ih; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < iw; ++x) {
            const float a = std::clamp(alpha[static_cast<size_t>(y * iw + x)] * ca, 0.0f, 1.0f);
            // The premultiplied format wants the colour channels already scaled by alpha: opaque
            // red at half coverage is stored as (128, 0, 0) with alpha 128.
            line[x] = qRgba(qRound(color.red() * a), qRound(color.green() * a), qRound(color.blue() * a), qRound(255 * a));
        }
    }
    return QPixmap::fromImage(out);
}

QPixmap cachedShadow(int w, int h, qreal r, qreal sigma, int pad, const QColor& color) {
    static QHash<QString, QPixmap> cache;
    // The key lists every argument of renderShadow; a new argument that changes the pixels has to
    // join it, or wrong images come back.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6").arg(w).arg(h).arg(r).arg(sigma).arg(pad).arg(color.rgba());
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    // Dropping everything past 256 entries bounds the memory. Pixmaps handed out earlier stay
    // valid, as QPixmap shares its data by reference count.
    if (cache.size() > 256) cache.clear();
    QPixmap pm = renderShadow(w, h, r, sigma, pad, color);
    cache.insert(key, pm);
    return pm;
}

// Paints the shadows of the casters standing on one widget, after that widget's own paint.
class ShadowHost : public QObject {
public:
    // Returns the widget's existing host or makes one, so casters with the same parent share it.
    // The widget owns the host as its child.
    static ShadowHost* of(QWidget* widget) {
        for (QObject* child : widget->children())
            if (auto* host = dynamic_cast<ShadowHost*>(child)) return host;
        return new ShadowHost(widget);
    }

    void add(const ShadowCaster* caster) { casters_.append(caster); }
    void remove(const ShadowCaster* caster) { casters_.removeAll(caster); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The painting_ flag lets the event sent again below pass through this filter; without it
        // the filter would call itself endlessly.
        if (watched != parent() || event->type() != QEvent::Paint || painting_ || casters_.isEmpty()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        auto* paint = static_cast<QPaintEvent*>(event);
        // Let the widget paint first, through every other filter too (a scroll area paints its
        // viewport from one), then lay the shadows over that.
        painting_ = true;
        QCoreApplication::sendEvent(widget, event);
        painting_ = false;
        QPainter p(widget);
        // Shadows are translucent, so a second coat outside the area just repainted would darken
        // it.
        p.setClipRegion(paint->region());
        for (const ShadowCaster* caster : casters_) {
            if (caster->caster()->isVisible() && paint->region().intersects(caster->shadowBounds()))
                caster->paintShadows(p);
        }
        // The widget has already handled the event, so it stops here; passing it on would paint
        // the widget over the shadows.
        return true;
    }

private:
    explicit ShadowHost(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }

    QList<const ShadowCaster*> casters_;
    bool painting_ = false;
};

}  // namespace

qreal BoxShadowPainter::sigmaOf(qreal blurRadius) { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0; }

// The larger offset and a positive spread count for all four sides. Offset (0, 4), no spread and
// blur 10 give 4 + 18.8, rounded up to 23, plus 1 spare pixel: 24.
int BoxShadowPainter::reach(const BoxShadow& shadow) {
    const qreal offset = std::max(std::abs(shadow.offset.x()), std::abs(shadow.offset.y()));
    return static_cast<int>(std::ceil(offset + std::max<qreal>(0, shadow.spreadRadius) + 3 * sigmaOf(shadow.blurRadius))) + 1;
}

void BoxShadowPainter::paint(QPainter& painter, const QRectF& box, qreal radius, const BoxShadow& shadow) {
    if (shadow.color.alpha() == 0 || !box.isValid()) return;
    const QRectF shape = box.adjusted(-shadow.spreadRadius, -shadow.spreadRadius, shadow.spreadRadius, shadow.spreadRadius)
                             .translated(shadow.offset);
    if (shape.width() <= 0 || shape.height() <= 0) return;
    // The corner follows the spread, so radius 12 with spread -4 gives 8, and it stops at half the
    // shorter side.
    const qreal r = std::clamp(radius + shadow.spreadRadius, 0.0, std::min(shape.width(), shape.height()) / 2);
    const qreal sigma = sigmaOf(shadow.blurRadius);
    if (sigma <= 0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow.color);
        painter.drawRoundedRect(shape, r, r);
        painter.restore();
        return;
    }
    const int pad = static_cast<int>(std::ceil(3 * sigma));
    // Further than this from a corner the blurred edge no longer changes along its length, so that
    // part can be stretched.
    const int corner = static_cast<int>(std::ceil(r + 3 * sigma));
    // A shape longer than two corners plus one pixel is drawn from a small image whose middle
    // row and column stretch; a smaller one gets an image of its own size.
    const int minSide = 2 * corner + 1;
    const int tw = static_cast<int>(std::ceil(shape.width()));
    const int th = static_cast<int>(std::ceil(shape.height()));
    const int sw = std::min(tw, minSide);
    const int sh = std::min(th, minSide);
    const QPixmap pm = cachedShadow(sw, sh, r, sigma, pad, shadow.color);
    const QRectF target = shape.adjusted(-pad, -pad, pad, pad);
    if (sw == tw && sh == th) {
        painter.drawPixmap(target.topLeft(), pm);
        return;
    }
    // The cuts leave exactly one pixel to stretch: an image side is 2 * (pad + corner) + 1, and
    // pad + corner is cut off at each end. On a side that fits, the outer slices are empty and get
    // skipped below.
    const int mx = sw == tw ? 0 : pad + corner;  // a side that fits is not stretched
    const int my = sh == th ? 0 : pad + corner;
    const int iw = pm.width();
    const int ih = pm.height();
    const qreal tx[4] = {target.left(), target.left() + mx, target.right() - (sw == tw ? 0 : mx), target.right()};
    const qreal ty[4] = {target.top(), target.top() + my, target.bottom() - (sh == th ? 0 : my), target.bottom()};
    const int sx[4] = {0, mx, sw == tw ? iw : iw - mx, iw};
    const int sy[4] = {0, my, sh == th ? ih : ih - my, ih};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const QRectF dst(QPointF(tx[i], ty[j]), QPointF(tx[i + 1], ty[j + 1]));
            const QRectF src(QPointF(sx[i], sy[j]), QPointF(sx[i + 1], sy[j + 1]));
            if (dst.width() > 0 && dst.height() > 0 && src.width() > 0 && src.height() > 0)
                painter.drawPixmap(dst, pm, src);
        }
}

ShadowCaster::ShadowCaster(QWidget* caster, qreal radius, ShadowSource shadows)
    : QObject(caster), caster_(caster), radius_(radius), shadows_(std::move(shadows)) {
    caster_->installEventFilter(this);
    attachToParent();
}

// Without this the host would keep a pointer to a destroyed caster and use it at the next paint.
ShadowCaster::~ShadowCaster() { detachFromParent(); }

void ShadowCaster::refresh() {
    if (parent_ != nullptr) parent_->update(shadowBounds());
}

QRect ShadowCaster::shadowBounds() const { return shadowBounds(caster_->geometry()); }

QRect ShadowCaster::shadowBounds(const QRect& geometry) const {
    int reach = 0;
    // The source is asked for its shadows at each call, so changed shadows count from the next
    // paint; refresh requests one for the current bounds.
    for (const BoxShadow& s : shadows_()) reach = std::max(reach, BoxShadowPainter::reach(s));
    return geometry.adjusted(-reach, -reach, reach, reach);
}

void ShadowCaster::paintShadows(QPainter& painter) const {
    for (const BoxShadow& s : shadows_()) BoxShadowPainter::paint(painter, QRectF(caster_->geometry()), radius_, s);
}

void ShadowCaster::detachFromParent() {
    // The host may already be gone when the parent is being destroyed.
    if (auto* host = static_cast<ShadowHost*>(host_.data())) host->remove(this);
    host_ = nullptr;
    parent_ = nullptr;
}

void ShadowCaster::attachToParent() {
    // Leaving the old host first means a caster that changes parents is never painted by both.
    detachFromParent();
    parent_ = caster_->parentWidget();
    if (parent_ != nullptr) {
        auto* host = ShadowHost::of(parent_);
        host->add(this);
        host_ = host;
    }
    lastGeometry_ = caster_->geometry();
}

bool ShadowCaster::eventFilter(QObject* watched, QEvent* event) {
    if (watched != caster_) return false;
    switch (event->type()) {
    case QEvent::ParentChange: attachToParent(); break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (parent_ != nullptr) {
            // The old area is repainted to remove the shadow left there, the new one to draw it.
            // The widget already has its new geometry when the event arrives, so the old one comes
            // from lastGeometry_, updated only afterwards.
            parent_->update(shadowBounds(lastGeometry_));
            parent_->update(shadowBounds(caster_->geometry()));
        }
        lastGeometry_ = caster_->geometry();
        break;
    default: break;
    }
    return false;
}
