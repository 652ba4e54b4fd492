/*
 * Builds the row of buttons that shows a canvas's zoom level and changes it by steps, by preset or
 * to fit. The widget keeps no level of its own: clicks and menu choices go to the zoom controller,
 * whose zoomLevelChanged signal leads to refresh, which reads the level and the limits back into
 * the buttons. Zoom to fit is the exception, passed on as fitRequested for whoever listens.
 */
#include "VornTrevani/CanvasViews/ZoomControls.h"

#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/Canvas/ZoomSteps.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace vorn {

namespace {

// Shared by the level button and its menu, so the popup is at least as wide as the button it opens
// from.
constexpr int levelWidth = 120;
constexpr QSize iconSize(16, 16);

// The zoom-to-fit symbol: the four corners of a viewfinder.
QIcon viewfinderIcon(const QColor& color)
{
    QPixmap pixmap(iconSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QRectF box(2, 2, 12, 12);
    constexpr double arm = 4;
    // Each corner is one stroke of three points, here (2, 6), (2, 2), (6, 2). Arms of 4 on a side
    // of 12 leave a gap of 4 between neighbouring corners.
    painter.drawPolyline(QPolygonF{{box.left(), box.top() + arm}, box.topLeft(), {box.left() + arm, box.top()}});
    painter.drawPolyline(QPolygonF{{box.right() - arm, box.top()}, box.topRight(), {box.right(), box.top() + arm}});
    painter.drawPolyline(QPolygonF{{box.right(), box.bottom() - arm}, box.bottomRight(), {box.right() - arm, box.bottom()}});
    painter.drawPolyline(QPolygonF{{box.left() + arm, box.bottom()}, box.bottomLeft(), {box.left(), box.bottom() - arm}});
    return QIcon(pixmap);
}

} // namespace

ZoomControls::ZoomControls(CanvasZoomController& zoom, QWidget* parent)
    : QWidget(parent)
    , m_zoom(&zoom)
{
    setObjectName(QStringLiteral("ZoomControls"));
    // Minus, the level's menu and plus in one control group, the fit button
    // beside it, on a ground of their own over the canvas.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* group = new QFrame(this);
    group->setObjectName(QStringLiteral("ZoomControlGroup"));
    group->setFrameShape(QFrame::StyledPanel);
    group->setAutoFillBackground(true);
    group->setBackgroundRole(QPalette::Button);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->setContentsMargins(1, 1, 1, 1);
    groupLayout->setSpacing(0);
    layout->addWidget(group, 0, Qt::AlignVCenter);
    const QColor ink = palette().color(QPalette::ButtonText);
    const auto button = [this](QHBoxLayout* into, const QString& name) {
        auto* made = new QToolButton(this);
        made->setAccessibleName(name);
        made->setToolTip(name);
        made->setAutoRaise(true);
        made->setIconSize(iconSize);
        // Adding to the layout also moves the button under the widget that layout belongs to, so
        // those in groupLayout become children of the group frame.
        into->addWidget(made, 0, Qt::AlignVCenter);
        return made;
    };
    m_out = button(groupLayout, tr("Zoom Out"));
    m_out->setIcon(symbolIcon(QStringLiteral("minus"), ink, iconSize));
    m_level = button(groupLayout, tr("Zoom Level"));
    m_level->setPopupMode(QToolButton::InstantPopup);
    m_level->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A fixed width keeps the plus button in place under the pointer while the text changes
    // between, say, 50% and 100%.
    m_level->setFixedWidth(levelWidth);
    m_in = button(groupLayout, tr("Zoom In"));
    m_in->setIcon(symbolIcon(QStringLiteral("plus"), ink, iconSize));
    m_fit = button(layout, tr("Zoom to Fit"));
    m_fit->setIcon(viewfinderIcon(ink));
    m_fit->setAutoFillBackground(true);
    m_fit->setBackgroundRole(QPalette::Button);

    // setMenu takes no ownership, so the menu is made a child of the button and goes with it.
    auto* presets = new QMenu(m_level);
    presets->setMinimumWidth(levelWidth);
    for (const int preset : zoomPresets)
        presets->addAction(tr("%1%").arg(preset), this, [this, preset] {
            if (m_zoom)
                m_zoom->zoomTo(preset);
        });
    m_level->setMenu(presets);

    connect(m_out, &QToolButton::clicked, this, [this] {
        if (m_zoom)
            m_zoom->zoomOut();
    });
    connect(m_in, &QToolButton::clicked, this, [this] {
        if (m_zoom)
            m_zoom->zoomIn();
    });
    connect(m_fit, &QToolButton::clicked, this, &ZoomControls::fitRequested);
    connect(&zoom, &CanvasZoomController::zoomLevelChanged, this, &ZoomControls::refresh);
    // The signal reports changes only, so the first level is read here, once all the buttons
    // refresh touches exist.
    refresh();
}

void ZoomControls::refresh()
{
    if (!m_zoom)
        return;
    // The second percent sign has no digit after it and stays as text: level 125 reads 125%.
    m_level->setText(tr("%1%").arg(m_zoom->zoomLevel()));
    m_out->setEnabled(m_zoom->canZoomOut());
    m_in->setEnabled(m_zoom->canZoomIn());
}

} // namespace vorn
