/*
 * Flies a picture of one widget to or from another along an arc. runHop takes the snapshot, hides
 * the source and moves the picture in a separate overlay window, whose every frame is computed
 * from a single progress value by HopPath and the two opacity functions. When the animation
 * finishes, the source is shown again, the overlay closes and the callback runs.
 * windowSystemComposites is a separate query for the caller and is not consulted by runHop.
 */
#include "VornTrevani/IntelligencePanelViews/HopAnimation.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QVariantAnimation>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>

namespace vorn {

namespace {

// The first third of the hop, about 83 of the 250 ms, is spent growing in place before the flight.
constexpr qreal anticipationShare = 0.33;
constexpr qreal anticipationGrowth = 1.08;
constexpr int hopDurationMs = 250;

// The overlay that carries the snapshot: frameless, translucent, above
// everything, and never in the way of a click.
class HopOverlay : public QWidget {
public:
    HopOverlay(QPixmap snapshot, HopPath path, HopDirection direction)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                               Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
        , m_snapshot(std::move(snapshot))
        , m_path(path)
        , m_direction(direction)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        // The overlay has no parent to delete it, so closing it is what frees it, together with
        // the animation it owns.
        setAttribute(Qt::WA_DeleteOnClose);
    }
    void setProgress(qreal t)
    {
        m_t = t;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // An expand plays the collapse path backwards, from target to source. The opacity
        // functions take the unreversed progress, as each has its own fade.
        const qreal t = m_direction == HopDirection::collapse ? m_t : 1 - m_t;
        const qreal opacity = m_direction == HopDirection::collapse ? hopCollapseOpacity(m_t) : hopExpandOpacity(m_t);
        painter.setOpacity(opacity);
        painter.drawPixmap(m_path.frameAt(t), m_snapshot, QRectF(m_snapshot.rect()));
    }

private:
    QPixmap m_snapshot;
    HopPath m_path;
    HopDirection m_direction;
    qreal m_t = 0;
};

} // namespace

QPointF HopPath::controlPoint() const
{
    const QPointF s = source.center();
    const QPointF g = target.center();
    const QPointF mid = (s + g) / 2;
    const qreal distance = std::hypot(g.x() - s.x(), g.y() - s.y());
    // Screen y grows downwards, so subtracting lifts the point. Centres 400 apart lift it by 100;
    // centres 100 apart would give 25 and get the minimum of 40. The curve itself rises by half
    // the lift at its middle.
    return {mid.x(), mid.y() - std::max(0.25 * distance, 40.0)};
}

QRectF HopPath::frameAt(qreal t) const
{
    t = std::clamp(t, 0.0, 1.0);
    const QPointF s = source.center();
    const QPointF g = target.center();
    // Growth eases out to 1.08 about a fixed centre. At the end of this part size and centre equal
    // those of the flight at q = 0, so there is no jump.
    if (t < anticipationShare) {
        const qreal u = 1 - t / anticipationShare;
        const qreal e = 1 - u * u * u;
        const qreal w = source.width() + e * (anticipationGrowth * source.width() - source.width());
        const qreal h = source.height() + e * (anticipationGrowth * source.height() - source.height());
        return {s.x() - w / 2, s.y() - h / 2, w, h};
    }
    const qreal q = (t - anticipationShare) / (1 - anticipationShare);
    const QPointF c = controlPoint();
    const QPointF centre = s * (1 - q) * (1 - q) + c * 2 * q * (1 - q) + g * q * q;
    const qreal grownW = anticipationGrowth * source.width();
    const qreal grownH = anticipationGrowth * source.height();
    // The cube delays the change of size towards the end. From a width of 100 to 20, the picture
    // is still 97 wide halfway through the flight: 108 + 0.125 * (20 - 108).
    const qreal w = grownW + q * q * q * (target.width() - grownW);
    const qreal h = grownH + q * q * q * (target.height() - grownH);
    return {centre.x() - w / 2, centre.y() - h / 2, w, h};
}

qreal hopCollapseOpacity(qreal t)
{
    // Opaque until the last tenth, then a straight fade: 0.5 at t = 0.95 and 0 at 1.
    // hopExpandOpacity mirrors this in the first tenth.
    return t <= 0.9 ? 1.0 : std::max(0.0, 1 - (t - 0.9) / 0.1);
}

qreal hopExpandOpacity(qreal t)
{
    return t >= 0.1 ? 1.0 : std::max(0.0, t / 0.1);
}

bool windowSystemComposites()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
    if (platform != QLatin1String("xcb"))
        return false;
    // On X11 a compositing manager owns the selection _NET_WM_CM_S<screen>;
    // a plain X server (xvfb in tests and CI) has none.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    static const char name[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof(name) - 1, name), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!owner)
        return false;
    const bool composites = owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return composites;
}

// The callback runs before this returns if the hop can't be made, and otherwise after the
// animation; callers must cope with both. An empty sourceRect stands for the whole source.
void runHop(HopDirection direction, QWidget* source, QWidget* target, QRectF sourceRect, std::function<void()> done)
{
    auto finish = [done] {
        if (done)
            done();
    };
    // The panel asks whether the desktop composites once, before it hops.
    if (!source || !target || !target->isVisible()) {
        finish();
        return;
    }
    if (sourceRect.isEmpty())
        sourceRect = QRectF(source->rect());
    if (sourceRect.isEmpty()) {
        finish();
        return;
    }
    const QPixmap snapshot = source->grab(sourceRect.toAlignedRect());
    if (snapshot.isNull()) {
        finish();
        return;
    }
    // Both places are read before the source is hidden, because hiding it can make a layout move
    // its neighbours.
    const QRectF sourceScreen(source->mapToGlobal(sourceRect.topLeft().toPoint()), sourceRect.size());
    const QRectF targetScreen(target->mapToGlobal(QPoint(0, 0)), QSizeF(target->size()));
    const QRect overlayRect = sourceScreen.united(targetScreen).adjusted(-40, -40, 40, 40).toAlignedRect();
    // The overlay paints in its own coordinates: a source at screen x 500 under an overlay
    // starting at 300 lies at 200.
    const HopPath path{sourceScreen.translated(-overlayRect.topLeft()), targetScreen.translated(-overlayRect.topLeft())};
    auto* overlay = new HopOverlay(snapshot, path, direction);
    overlay->setGeometry(overlayRect);
    overlay->show();
    // The source may be deleted during the hop. The QPointer then turns null, and the finished
    // handler skips showing it.
    QPointer<QWidget> hidden(source);
    source->setVisible(false);
    auto* animation = new QVariantAnimation(overlay);
    animation->setDuration(hopDurationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, overlay,
                     [overlay](const QVariant& value) { overlay->setProgress(value.toReal()); });
    QObject::connect(animation, &QVariantAnimation::finished, overlay, [overlay, hidden, finish] {
        // The source returns before the overlay goes, so there is no moment with neither, and the
        // callback, run last, finds it shown again.
        if (hidden)
            hidden->setVisible(true);
        overlay->close();
        finish();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace vorn
