#pragma once
// What the mark panels have in common: the mark they edit (looked up again
// by id for every edit, so a mark that vanished makes an edit do nothing),
// how an edit ends (one named undo step, or the live phase closed), and the
// sections that work the same whatever the mark: its fill, its opacity, its
// corners and a constant stroke's colour, width, dash and gap rows. Each
// panel lays out its own sections from these and keeps what is its own.
//
// Main thread only.

#include "VornTrevani/ChartPanels/MarkEditRules.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartInspector/FillValue.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <string>

namespace vorn::inspector {
class CollapsibleSectionView;
class CornerRadiusControlView;
class InspectorControlsView;
}

namespace vorn::panels {

class ColorChannelSectionView;
class OpacityChannelSectionView;

class MarkInspectorPanel : public InspectorPanel {
    Q_OBJECT

public:
    [[nodiscard]] const std::optional<std::string>& markId() const noexcept { return m_markId; }

protected:
    using KindTest = bool (*)(const chart::ChartItem& item);
    MarkInspectorPanel(KindTest isOwnKind, QObject* parent);

    template <class Mark>
    static bool holds(const chart::ChartItem& item)
    {
        return item.as<Mark>() != nullptr;
    }

    // The mark being edited as the live chart holds it; none once it is gone
    // or is no longer of the panel's kind.
    [[nodiscard]] const chart::ChartItem* currentItem() const;
    template <class Mark>
    [[nodiscard]] const Mark* current() const
    {
        const chart::ChartItem* item = currentItem();
        return item ? item->as<Mark>() : nullptr;
    }
    // The start of every refresh: the mark, with the sections built and its
    // id remembered; none (and nothing changed) for an item of another kind.
    template <class Mark>
    const Mark* load(const chart::ChartItem& item)
    {
        const Mark* mark = item.as<Mark>();
        if (!mark)
            return nullptr;
        sections();
        m_markId = mark->id();
        return mark;
    }

    void previewPatch(const std::function<chart::PropertyPatch(const std::string& id)>& make);
    void commitEdit(const std::optional<MarkEdit>& edit);
    void abandonEdit();
    // Previews and commits of a bound colour scale; none before a mark is loaded.
    [[nodiscard]] std::optional<inspector::ScaleEditors> scaleEditors(InspectorSectionBuilder::ColorTarget target);

    template <class Mark>
    using Edit = std::function<std::optional<MarkEdit>(const Mark& mark)>;
    template <class Mark, class Value>
    using ValueEdit = std::function<std::optional<MarkEdit>(const Mark& mark, const Value& value)>;
    template <class Mark>
    using RangeEdit = std::function<std::optional<MarkEdit>(const Mark& mark,
        InspectorSectionBuilder::DataRangeBound bound, double value)>;

    // What a solid colour shows while it is dragged: its own colour patch,
    // the fill patch, or (for marks whose renderer redraws the whole mark
    // anyway) the mark previewed whole like a gradient.
    enum class SolidFillPreview { colorPatch, fillPatch, wholeMark };

    // The "Fills" section: a colour, a gradient or a scale bound to a column.
    template <class Mark>
    inspector::CollapsibleSectionView* fillSection(SolidFillPreview solid,
        ValueEdit<Mark, inspector::FillValue> commit, QPointer<ColorChannelSectionView>& channel);
    // The "Opacity" section: a constant, or a range bound to a column.
    template <class Mark>
    inspector::CollapsibleSectionView* opacitySection(bool collapsible, ValueEdit<Mark, double> commit,
        RangeEdit<Mark> rangeEdit, QPointer<OpacityChannelSectionView>& channel);
    // The "Corners" section of a mark with a `cornerRadius`.
    template <class Mark>
    inspector::CollapsibleSectionView* cornerSection(ValueEdit<Mark, chart::CornerRadii> commit,
        QPointer<inspector::CornerRadiusControlView>& control);

    struct StrokeRows {
        QPointer<inspector::ColorInputView> colorWell;
        QPointer<inspector::NumberInputView> width;
        QPointer<inspector::NumberInputView> dash;
        QPointer<inspector::NumberInputView> gap;
    };
    template <class Mark>
    struct StrokeEdits {
        ValueEdit<Mark, chart::Color> color;
        ValueEdit<Mark, double> width;
        std::function<std::optional<MarkEdit>(const Mark& mark, double dash, double gap)> dash;
    };
    // A constant stroke's Color row and its Width, Dash and Gap fields, each
    // previewing by one patch; the end of a field's edit without a change
    // closes the live phase.
    template <class Mark>
    StrokeRows addStrokeRows(inspector::InspectorControlsView* rows, const chart::Color& initial, StrokeEdits<Mark> edits);
    static void showStroke(const StrokeRows& rows, const chart::Color& color, double width,
        const std::vector<double>& dashArray);

private:
    void previewStrokeWidth(double width);
    void previewDash(const StrokeRows& rows);

    KindTest m_isOwnKind;
    std::optional<std::string> m_markId;
};

} // namespace vorn::panels
