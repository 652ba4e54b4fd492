#pragma once
// Adding elements on the chart by hand: drags that carry an element kind
// ("com.vorntrevani.explorationElement", its raw value as text) or picture
// files land on the plot, snapping to the title spot and the nine anchors
// (elementSnap rules); while the text tool is on, a click on the chart asks
// for a new text there. The overlay makes nothing itself: it hands kinds,
// positions and files to its handlers (the tab's controller).
//
// Like the column drop overlay it never takes the mouse: drags and the text
// tool's click meant for anything inside its parent (the chart page's web
// view included) are caught by an application event filter. Drags are
// outside input: a kind's text is read only when short, at most
// maximumDroppedFiles files are taken, and a file counts only when its name
// says it is a picture (its bytes decide later). While a drag is over the
// chart the page draws the drop indicator the overlay resolves
// (indicatorTargets, indicatorPoint, isSnapped).
//
// Main thread only.

#include "VornTrevani/Exploration/ElementInsertion.h"

#include <QMarginsF>
#include <QPointF>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QMimeData;

namespace vorn {

class ExplorationElementDropOverlay final : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumDroppedFiles = 16;

    struct Handlers {
        // A click with the text tool on: the position and the point the
        // text is typed at (overlay coordinates; the snap point when it snapped).
        std::function<void(const chart::ItemPosition&, QPointF)> placeText;
        // A dropped kind (an image kind without files too).
        std::function<void(ExplorationElementKind, const chart::ItemPosition&)> dropElement;
        // Each dropped picture file, 24 points further right and down than the one before.
        std::function<void(const QString& path, const chart::ItemPosition&)> dropImageFile;
        // The indicator moved or went: the page draws it (a widget over the
        // chart page's web view is not shown on every platform).
        std::function<void()> indicatorChanged;
    };

    explicit ExplorationElementDropOverlay(QWidget* parent);
    ~ExplorationElementDropOverlay() override;

    void setHandlers(Handlers handlers) { m_handlers = std::move(handlers); }
    // The plot margins (the live chart's).
    void setMarginProvider(std::function<QMarginsF()> provider) { m_marginProvider = std::move(provider); }
    // Drags are taken only while accepting (the chart's editing mode).
    void setAccepting(bool accepting);
    [[nodiscard]] bool isAccepting() const noexcept { return m_accepting; }
    void setTextToolActive(bool active);
    [[nodiscard]] bool isTextToolActive() const noexcept { return m_textToolActive; }

    [[nodiscard]] std::optional<ExplorationElementKind> activeKind() const noexcept { return m_activeKind; }
    [[nodiscard]] std::optional<QPointF> indicatorPoint() const noexcept { return m_indicatorPoint; }
    [[nodiscard]] bool isSnapped() const noexcept { return m_isSnapped; }
    // The active kind's snap targets in overlay coordinates (none without a drag).
    [[nodiscard]] std::vector<QPointF> indicatorTargets() const;

    // The kind a drag carries: its element text when present (an unknown
    // one is none), else image when it carries picture files.
    [[nodiscard]] static std::optional<ExplorationElementKind> elementKind(const QMimeData& data);
    [[nodiscard]] static QStringList imageFiles(const QMimeData& data);
    // A point in the overlay resolved on the plot.
    [[nodiscard]] ResolvedElementDrop resolve(ExplorationElementKind kind, QPointF point) const;

    // The drag steps at a point in the overlay's coordinates (the event
    // filter calls them; tests may too). Each answers whether it is taken.
    bool dragEntered(const QMimeData& data, QPointF point);
    bool dragMoved(QPointF point);
    void dragLeft();
    bool dropped(const QMimeData& data, QPointF point);
    // A click at a point with the text tool on; false when the tool is off.
    bool clicked(QPointF point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool isInsideParent(QObject* object) const;
    [[nodiscard]] QMarginsF margins() const;
    void updateIndicator(QPointF point);
    void resetDrag();

    Handlers m_handlers;
    std::function<QMarginsF()> m_marginProvider;
    bool m_accepting = false;
    bool m_textToolActive = false;
    std::optional<ExplorationElementKind> m_activeKind;
    std::optional<QPointF> m_indicatorPoint;
    bool m_isSnapped = false;
};

} // namespace vorn
