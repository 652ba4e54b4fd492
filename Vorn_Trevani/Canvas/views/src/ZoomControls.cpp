#include "VornTrevani/CanvasViews/ZoomControls.h"

#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/Canvas/ZoomSteps.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace vorn {

ZoomControls::ZoomControls(CanvasZoomController& zoom, QWidget* parent)
    : QWidget(parent)
    , m_zoom(&zoom)
{
    setObjectName(QStringLiteral("ZoomControls"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const auto button = [this, layout](const QString& text, const QString& name) {
        auto* made = new QToolButton(this);
        made->setText(text);
        made->setAccessibleName(name);
        made->setToolTip(name);
        made->setAutoRaise(true);
        layout->addWidget(made);
        return made;
    };
    m_out = button(QStringLiteral("\u2212"), tr("Zoom Out"));
    m_level = button(QString(), tr("Zoom Level"));
    m_level->setPopupMode(QToolButton::InstantPopup);
    m_level->setMinimumWidth(72);
    m_in = button(QStringLiteral("+"), tr("Zoom In"));
    m_fit = button(tr("Fit"), tr("Zoom to Fit"));

    auto* presets = new QMenu(m_level);
    for (const int preset : zoomPresets)
        presets->addAction(tr("%1%").arg(preset), this, [this, preset] {
            if (m_zoom)
                m_zoom->setZoomLevel(preset);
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
    refresh();
}

void ZoomControls::refresh()
{
    if (!m_zoom)
        return;
    m_level->setText(tr("%1%").arg(m_zoom->zoomLevel()));
    m_out->setEnabled(m_zoom->canZoomOut());
    m_in->setEnabled(m_zoom->canZoomIn());
}

} // namespace vorn
