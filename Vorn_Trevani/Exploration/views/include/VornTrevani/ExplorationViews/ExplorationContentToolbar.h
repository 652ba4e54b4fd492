#pragma once
// The bar above an exploration's chart. On the left "Swap Axes", the chart
// type menu, the BI mode switch and the sort menu; on the right the
// interaction toggles (tracking line, range, box and value selection) with
// the interactions' orientation, or while editing the element tools; "Zoom
// to Fit" last. Its buttons are symbols, each named by its tool tip. It only
// asks (intent signals); the page sets what it shows.
//
// Main thread only.

#include "VornTrevani/Exploration/AxisSortMenu.h"
#include "VornTrevani/Exploration/ElementInsertion.h"
#include "VornTrevani/Charts/ExplorationInteractionState.h"
#include "VornTrevani/Exploration/ExplorationChartType.h"

#include <QPointer>

#include <map>
#include <set>

#include <QToolBar>

class QActionGroup;
class QMenu;
class QToolButton;

namespace vorn {

class ExplorationContentToolbar final : public QToolBar {
    Q_OBJECT

public:
    explicit ExplorationContentToolbar(QWidget* parent = nullptr);

    void setChartType(ExplorationChartType type);
    void setBIModeEnabled(bool enabled);
    // Swap needs a chart it can turn.
    void setSwapEnabled(bool enabled);
    // Sort and Zoom to Fit need a chart.
    void setChartCommandsEnabled(bool enabled);
    // Pops the sort menu up under the sort button: the descriptor's entries
    // (its current sort checked), or "Nothing to Sort" without one.
    void popUpSortMenu(const std::optional<SortMenuDescriptor>& descriptor);

    [[nodiscard]] QToolButton* chartTypeButton() const noexcept { return m_typeButton; }
    [[nodiscard]] QAction* swapAxesAction() const noexcept { return m_swap; }
    [[nodiscard]] QAction* biModeAction() const noexcept { return m_biMode; }
    [[nodiscard]] QToolButton* sortButton() const noexcept { return m_sortButton; }
    [[nodiscard]] QAction* zoomToFitAction() const noexcept { return m_zoom; }
    // The sort menu last popped up, while it exists.
    [[nodiscard]] QMenu* sortMenu() const;
    [[nodiscard]] QAction* chartTypeAction(ExplorationChartType type) const;
    // Each interaction's toggle is checked exactly when it is in the set.
    void showActiveInteractions(const std::set<ExplorationChartInteraction>& enabled);
    void showOrientation(ExplorationInteractionOrientation orientation);
    // Named by the raw values ("line", "vertical" …).
    [[nodiscard]] QAction* interactionAction(ExplorationChartInteraction interaction) const;
    [[nodiscard]] QAction* orientationAction(ExplorationInteractionOrientation orientation) const;

    // Editing (the Structure scope) shows the element group (Add Text, Add
    // Annotation, Add Legend, Add Image) in place of the interactions.
    void showEditingGroup(bool editing);
    void setTextToolActive(bool active);
    [[nodiscard]] QAction* addTextAction() const noexcept { return m_addText; }
    [[nodiscard]] QToolButton* annotationButton() const noexcept { return m_annotationButton; }
    // Line, Range and Box: popped up under the annotation button.
    [[nodiscard]] QMenu* annotationMenu() const noexcept { return m_annotationMenu; }
    [[nodiscard]] QAction* addLegendAction() const noexcept { return m_addLegend; }
    [[nodiscard]] QAction* addImageAction() const noexcept { return m_addImage; }

signals:
    // Add Text was pressed (the text tool goes on or off).
    void addTextRequested();
    // Add Legend, Add Image or an entry of the annotation menu.
    void elementRequested(vorn::ExplorationElementKind kind);
    void chartTypeChosen(vorn::ExplorationChartType type);
    void swapAxesRequested();
    void zoomToFitRequested();
    // The sort button was pressed: the owner answers with popUpSortMenu.
    void sortMenuRequested();
    void sortChosen(const std::string& axisId, const std::optional<vorn::chart::AxisSort>& sort);
    void biModeToggled(bool enabled);
    // A toggle was clicked: its new state.
    void interactionToggled(vorn::ExplorationChartInteraction interaction, bool enabled);
    void orientationChosen(vorn::ExplorationInteractionOrientation orientation);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The constructor's pieces, left to right (it places the dividers
    // between the left group's pieces).
    QAction* addDivider();
    // A 22 px button showing `symbol`, named `name` (tool tip, accessibility).
    QAction* addSymbolAction(const QString& symbol, const QString& name);
    QToolButton* addSymbolButton(const QString& symbol, const QString& name);
    void addSwapAxes();
    void addChartTypeButton();
    void addBIModeToggle();
    void addSortButton();
    void addZoomToFit();
    void addInteractionToggles();
    void addElementGroup();

    QToolButton* m_typeButton = nullptr;
    QActionGroup* m_types = nullptr;
    QAction* m_swap = nullptr;
    QAction* m_biMode = nullptr;
    QToolButton* m_sortButton = nullptr;
    QAction* m_zoom = nullptr;
    QPointer<QMenu> m_sortMenu;
    std::map<ExplorationChartInteraction, QAction*> m_interactions;
    std::map<ExplorationInteractionOrientation, QAction*> m_orientations;
    QAction* m_addText = nullptr;
    QToolButton* m_annotationButton = nullptr;
    QAction* m_annotationAction = nullptr;
    QMenu* m_annotationMenu = nullptr;
    QAction* m_addLegend = nullptr;
    QAction* m_addImage = nullptr;
    // The interaction group's actions (its divider included), hidden while editing.
    QList<QAction*> m_interactionGroup;
    QWidget* m_bottomLine = nullptr;
};

} // namespace vorn
