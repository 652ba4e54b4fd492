#pragma once
// The canvas's zoom controls in its bottom-left corner: a minus button, a
// menu of the zoom presets titled with the current level ("100%"), a plus
// button and a zoom-to-fit button. Minus and plus are disabled at the ends
// of the range; the level follows the zoom controller.
//
// Main thread only. Emits fitRequested for the surface; the controller is
// held weakly.

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace vorn {

class CanvasZoomController;

class ZoomControls : public QWidget {
    Q_OBJECT

public:
    ZoomControls(CanvasZoomController& zoom, QWidget* parent = nullptr);

    [[nodiscard]] QToolButton* zoomOutButton() const noexcept { return m_out; }
    [[nodiscard]] QToolButton* levelButton() const noexcept { return m_level; }
    [[nodiscard]] QToolButton* zoomInButton() const noexcept { return m_in; }
    [[nodiscard]] QToolButton* fitButton() const noexcept { return m_fit; }

signals:
    void fitRequested();

private:
    void refresh();

    QPointer<CanvasZoomController> m_zoom;
    QToolButton* m_out = nullptr;
    QToolButton* m_level = nullptr;
    QToolButton* m_in = nullptr;
    QToolButton* m_fit = nullptr;
};

} // namespace vorn
