/*
 * Keeps the canvas's zoom level and center, and saves and restores them with the document. Level
 * changes pass through applyZoomLevel, which signals only real changes; loading sets the field
 * directly. Zoom steps and direct requests go through zoomTo, which also announces the request
 * itself.
 */
#include "VornTrevani/Canvas/CanvasZoomController.h"

#include "VornCore/Foundation/Json.h"
#include "CanvasLogging.h"

#include "VornTrevani/Canvas/ZoomSteps.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/SaveFindings.h"

#include <algorithm>

namespace vorn {

CanvasZoomController::CanvasZoomController(QObject* parent)
    : QObject(parent)
{
}

void CanvasZoomController::setZoomLevel(int requested)
{
    applyZoomLevel(std::clamp(requested, minimumZoomLevel, maximumZoomLevel));
}

void CanvasZoomController::zoomTo(int requested)
{
    const int level = std::clamp(requested, minimumZoomLevel, maximumZoomLevel);
    // Sent before the level changes, so a listener still sees the old level, and sent even when
    // the level turns out to be the same.
    emit zoomRequested(level);
    applyZoomLevel(level);
}

void CanvasZoomController::setFittedZoomLevel(int requested)
{
    // Fitting has its own lower limit, separate from the one for ordinary zooming.
    applyZoomLevel(std::clamp(requested, minimumFitZoomLevel, maximumZoomLevel));
}

void CanvasZoomController::applyZoomLevel(int level)
{
    if (m_zoomLevel == level)
        return;
    m_zoomLevel = level;
    emit zoomLevelChanged();
}

void CanvasZoomController::zoomIn()
{
    // No value means there is no further step in this direction, and the call does nothing.
    if (const auto level = zoomInLevel(m_zoomLevel))
        zoomTo(*level);
}

void CanvasZoomController::zoomOut()
{
    if (const auto level = zoomOutLevel(m_zoomLevel))
        zoomTo(*level);
}

bool CanvasZoomController::canZoomIn() const
{
    return zoomInLevel(m_zoomLevel).has_value();
}

bool CanvasZoomController::canZoomOut() const
{
    return zoomOutLevel(m_zoomLevel).has_value();
}

Json CanvasZoomController::toJson(const NonFiniteReporter& report) const
{
    Json out = Json::object();
    out["zoomLevel"] = m_zoomLevel;
    // Each coordinate has the default center as its fallback, and its name is passed along so that
    // a report can tell x from y.
    out["canvasCenter"] = Json::array({finiteOr(canvasCenter.x(), defaultCanvasCenter.x(), "canvasCenter.x", report),
        finiteOr(canvasCenter.y(), defaultCanvasCenter.y(), "canvasCenter.y", report)});
    return out;
}

std::unique_ptr<CanvasZoomController> CanvasZoomController::fromJson(const Json& value)
{
    json::requireObject(value, "the canvas zoom state");
    auto controller = std::make_unique<CanvasZoomController>();
    if (const auto level = json::optionalInt64(value, "zoomLevel")) {
        // Clamped as 64 bits before narrowing, since a huge stored number could otherwise wrap
        // into a valid-looking level. The fitting minimum is used so that a saved fitted level
        // comes back unchanged.
        controller->m_zoomLevel = int(std::clamp<int64_t>(*level, minimumFitZoomLevel, maximumZoomLevel));
        if (controller->m_zoomLevel != *level)
            qCInfo(lcCanvas, "The stored zoom level %lld is outside the canvas's range and reads as %d",
                static_cast<long long>(*level), controller->m_zoomLevel);
    }
    // Without a stored center, the controller keeps the one it was constructed with.
    if (const Json* center = json::optionalMember(value, "canvasCenter"))
        controller->canvasCenter = pointFromJson(*center, "\"canvasCenter\"");
    return controller;
}

Json CanvasZoomController::write(SaveFindings& findings) const
{
    return toJson(findings.reporter(storageKey));
}

DocumentManagerType CanvasZoomController::managerType()
{
    return storedManagerType<CanvasZoomController>();
}

CanvasZoomController* zoomController(const Document& document)
{
    return document.manager<CanvasZoomController>();
}

} // namespace vorn
