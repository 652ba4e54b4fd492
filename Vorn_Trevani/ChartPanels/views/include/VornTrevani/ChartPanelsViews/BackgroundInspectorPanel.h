#pragma once
// The panel of the chart itself (element "__background__"): its theme, its
// background colour and the plot area's margins. Every configure builds the
// three sections' contents afresh from the live chart — which is how a
// commit, an undo or a redo shows — and puts the focus back on the row that
// had it, so Tab from margin to margin commits each and keeps going.
//
// The theme goes through the page, which may ask the user first; a theme
// not applied puts the picker back on the theme in use. The colour previews
// while the user drags ("background" patches) and commits once ("Change
// Background"). Margins change on commit only, one side at a time; margins
// the page refuses (they would leave no plot area) show the stored ones
// again. A value equal to the one shown records nothing.
//
// Main thread only.

#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/ThemePreviewPopUp.h"

#include <QPointer>
#include <QPushButton>

#include <array>

class QPushButton;

namespace vorn::inspector {
class ColorInputView;
class NumberInputView;
class ThemePreviewPopUp;
} // namespace vorn::inspector

namespace vorn::panels {

class BackgroundInspectorPanel final : public InspectorPanel {
    Q_OBJECT

public:
    enum class Side { top, right, bottom, left };

    explicit BackgroundInspectorPanel(QObject* parent = nullptr);

    // The three sections' contents built again from the live chart.
    void configure();

    [[nodiscard]] inspector::CollapsibleSectionView* themeSection() const { return m_themeShell.data(); }
    [[nodiscard]] inspector::CollapsibleSectionView* backgroundSection() const { return m_backgroundShell.data(); }
    [[nodiscard]] inspector::CollapsibleSectionView* plotAreaSection() const { return m_plotAreaShell.data(); }
    // The controls as last built.
    [[nodiscard]] inspector::ThemePreviewPopUp* themePicker() const { return m_themePicker.data(); }
    [[nodiscard]] inspector::ColorInputView* colorWell() const { return m_color.data(); }
    [[nodiscard]] inspector::NumberInputView* marginInput(Side side) const { return m_margins[size_t(side)].data(); }
    [[nodiscard]] QPushButton* resetButton() const { return m_reset.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    inspector::InspectorControlsView* buildThemeContent();
    inspector::InspectorControlsView* buildBackgroundContent();
    inspector::InspectorControlsView* buildPlotAreaContent();
    void chooseTheme(const QString& themeId);
    void commitBackground(const chart::Color& color);
    void commitMargin(Side side, double value);
    void resetMargins();

    QPointer<inspector::CollapsibleSectionView> m_themeShell;
    QPointer<inspector::CollapsibleSectionView> m_backgroundShell;
    QPointer<inspector::CollapsibleSectionView> m_plotAreaShell;
    QPointer<inspector::ThemePreviewPopUp> m_themePicker;
    QPointer<inspector::ColorInputView> m_color;
    std::array<QPointer<inspector::NumberInputView>, 4> m_margins;
    QPointer<QPushButton> m_reset;
    // While the rows are replaced: the old rows' ends of edit (a field that
    // loses the focus as it is hidden) commit nothing over what is shown.
    bool m_rebuilding = false;
};

} // namespace vorn::panels
