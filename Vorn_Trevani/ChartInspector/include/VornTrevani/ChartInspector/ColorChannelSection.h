#pragma once
// The inspector section of one colour channel of a mark (its fill or its
// stroke): the constant fill editor for a constant or gradient binding, the
// data-backed editor for a binding to a column, exactly one of them shown,
// every edit handed to the delegate (the mark panel).
//
// The two editors are views of their own (the constant one is the fill
// section, the data-backed one the mark panels'); the section drives them
// through the least they offer it, the interfaces below. The delegate is
// held weakly: without it a column binding still switches the editors and
// edits reach nobody.
//
// Main thread.

#include "VornTrevani/ChartInspector/ColorScaleEditing.h"
#include "VornTrevani/ChartInspector/FillValue.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vorn::inspector {

using DataExtent = std::optional<std::pair<double, double>>;

// How a data-backed section previews and commits an edit of its scale.
struct ScaleEditors {
    std::function<void(const InspectorSectionBuilder::ScaleTransform&)> preview;
    std::function<void(const InspectorSectionBuilder::ScaleTransform&, const QString& actionName)> commit;
};

class ConstantFillEditor {
public:
    virtual ~ConstantFillEditor() = default;
    virtual void setEditorVisible(bool visible) = 0;
    // Shows the fill and reports later edits through the two closures.
    virtual void configure(const FillValue& fill, std::function<void(const FillValue&)> onLive,
        std::function<void(const FillValue&)> onCommit) = 0;
};

class DataBackedFillEditor {
public:
    virtual ~DataBackedFillEditor() = default;
    virtual void setEditorVisible(bool visible) = 0;
    virtual void setEditors(std::optional<ScaleEditors> editors) = 0;
    virtual void setRevealAction(std::function<void()> reveal) = 0;
    virtual void setBoundExtent(DataExtent extent) = 0;
    virtual void setColumnLabel(const QString& column) = 0;
    // An ordinal scale: its category list shown (ramp hidden) and filled.
    virtual void showCategoryList(const chart::ColorScaleSpec& scale) = 0;
    // A continuous scale: its ramp shown (list hidden) with its bounds.
    virtual void showRamp(const chart::ColorScaleSpec& scale) = 0;
};

// The mark panel behind the section.
class ColorChannelSectionDelegate : public QObject {
public:
    using QObject::QObject;
    virtual void fillChanged(const FillValue& fill) = 0;
    virtual void fillCommitted(const FillValue& fill) = 0;
    virtual std::optional<ScaleEditors> scaleEditors(const QString& column, const chart::ColorScaleSpec& scale) = 0;
    virtual DataExtent dataExtent(const QString& column) = 0;
    virtual void revealColumn(const QString& column) = 0;
};

class ColorChannelSection : public QObject {
    Q_OBJECT

public:
    // The editors are owned by the caller (the section's view) and outlive it.
    ColorChannelSection(ConstantFillEditor& constant, DataBackedFillEditor& dataBacked, QObject* parent = nullptr);

    void setDelegate(ColorChannelSectionDelegate* delegate) { m_delegate = delegate; }
    void configure(const chart::ColorBinding& binding);

private:
    ConstantFillEditor& m_constant;
    DataBackedFillEditor& m_dataBacked;
    QPointer<ColorChannelSectionDelegate> m_delegate;
};

// One row of a category list: the category's index in the scale, its title
// and colour, in category order.
struct CategoryEntry {
    int index = 0;
    QString title;
    chart::Color color;
};
[[nodiscard]] std::vector<CategoryEntry> categoryEntries(const chart::ColorScaleSpec& scale);

// A continuous scale's ramp: its stops, and its minimum and maximum from the
// domain, else the column's extent, else 0 and 1.
struct RampLoad {
    ColorStops stops;
    double minimum = 0;
    double maximum = 1;
};
[[nodiscard]] RampLoad rampLoad(const chart::ColorScaleSpec& scale, const DataExtent& extent);

} // namespace vorn::inspector
