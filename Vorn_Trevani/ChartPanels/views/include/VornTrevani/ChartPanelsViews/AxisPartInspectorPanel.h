#pragma once
// The panel of one part of an axis (element "<axis>::line" or "::ticks"):
// the line's width and colour; the tick labels' font, format and colour,
// and the ticks' length, label spacing, anchor and rotation. The axis title
// ("::label") is the text panel's: it shows no section here.
//
// Every configure builds the part's rows afresh from the axis as the live
// chart holds it — how a commit, an undo or a redo shows — and a rebuild
// for the part already shown puts the focus back on the row that had it,
// so Tab from row to row commits each and keeps going. Colours and the font
// preview while the user drags or browses; every finished edit commits one
// named undo step (rules in AxisEditRules.h).
//
// A configure that arrives while a format change is being committed leaves
// the panel (and the open format editor) as it is. An id that names no axis
// part, or an axis the chart does not hold, leaves the panel as it was.
//
// Main thread only.

#include "VornTrevani/ChartPanelsViews/FontSectionView.h"
#include "VornTrevani/ChartPanelsViews/FormatSectionView.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartPanels/AxisEditRules.h"
#include "VornTrevani/ChartPanels/ElementId.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"

#include <QPointer>

#include <optional>
#include <string>

namespace vorn::panels {

class AxisPartInspectorPanel final : public InspectorPanel {
    Q_OBJECT

public:
    explicit AxisPartInspectorPanel(QObject* parent = nullptr);
    ~AxisPartInspectorPanel() override;

    void configure(const std::string& elementId);

    [[nodiscard]] const std::optional<std::string>& axisId() const { return m_axisId; }
    [[nodiscard]] std::optional<ElementPart> part() const { return m_part; }
    // "Line" or "Font", then "Sizing".
    [[nodiscard]] inspector::CollapsibleSectionView* firstSection() const { return m_shell1.data(); }
    [[nodiscard]] inspector::CollapsibleSectionView* secondSection() const { return m_shell2.data(); }
    // The rows of each section as last built.
    [[nodiscard]] inspector::InspectorControlsView* firstRows() const { return m_rows1.data(); }
    [[nodiscard]] inspector::InspectorControlsView* secondRows() const { return m_rows2.data(); }
    [[nodiscard]] FontSectionView* fontSection() const { return m_font.data(); }
    [[nodiscard]] FormatInputView* formatInput() const { return m_format.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    [[nodiscard]] const chart::AxisItem* current() const;
    inspector::InspectorControlsView* buildLine(const chart::AxisItem& axis);
    inspector::InspectorControlsView* buildFont(const chart::AxisItem& axis);
    inspector::InspectorControlsView* buildSizing(const chart::AxisItem& axis);
    void addNumber(inspector::InspectorControlsView* rows, const QString& title, AxisNumber number, const chart::AxisItem& axis);
    void commit(const std::optional<MarkEdit>& edit);
    void abandon();

    std::optional<std::string> m_axisId;
    std::optional<ElementPart> m_part;
    QPointer<inspector::CollapsibleSectionView> m_shell1;
    QPointer<inspector::CollapsibleSectionView> m_shell2;
    QPointer<inspector::InspectorControlsView> m_rows1;
    QPointer<inspector::InspectorControlsView> m_rows2;
    QPointer<FontSectionView> m_font;
    // Made once and moved into every Font section built, so an open editor
    // of the format survives the rebuild.
    QPointer<FormatInputView> m_format;
    bool m_committingFormat = false;
    bool m_configuring = false;
};

} // namespace vorn::panels
