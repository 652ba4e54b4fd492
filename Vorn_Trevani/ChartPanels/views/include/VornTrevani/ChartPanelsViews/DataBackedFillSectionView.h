#pragma once
// The editor of a mark colour bound to a column: the "Data" row naming the
// column (with a jump to it), then either a ramp with the Minimum and
// Maximum of the scale's domain (continuous scales) or one colour row per
// category with a palette chooser (ordinal scales).
//
// It never touches the chart: every edit is a transform of the bound scale
// handed to the owner's editors, `preview` while the user works and
// `commit` with an undo name when the edit ends. Typing in Minimum or
// Maximum previews; the end of the edit commits once. Without editors every
// edit is ignored.
//
// Category rows are rebuilt only when the sorted titles change (the list and
// its search text survive a reload after a recolour); a list that is
// replaced is deleted later, never inside its own signal.
//
// Main thread only.

#include "VornTrevani/ChartInspector/ColorChannelSection.h"

#include <QPointer>

#include "VornTrevani/ChartInspectorViews/CategoryColorListView.h"

namespace vorn::inspector {
class GradientWellButton;
class NumberInputView;
} // namespace vorn::inspector
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;


namespace vorn::panels {

class DataBackedFillSectionView : public QWidget, public inspector::DataBackedFillEditor {
    Q_OBJECT

public:
    explicit DataBackedFillSectionView(QWidget* parent = nullptr);

    void setEditorVisible(bool visible) override { setVisible(visible); }
    void setEditors(std::optional<inspector::ScaleEditors> editors) override { m_editors = std::move(editors); }
    void setRevealAction(std::function<void()> reveal) override { m_onReveal = std::move(reveal); }
    void setBoundExtent(inspector::DataExtent extent) override { m_boundExtent = extent; }
    void setColumnLabel(const QString& column) override;
    void showCategoryList(const chart::ColorScaleSpec& scale) override;
    void showRamp(const chart::ColorScaleSpec& scale) override;

    [[nodiscard]] QLabel* columnLabel() const { return m_columnLabel; }
    [[nodiscard]] QToolButton* revealButton() const { return m_reveal; }
    [[nodiscard]] QWidget* rampBlock() const { return m_rampBlock; }
    [[nodiscard]] inspector::GradientWellButton* rampWell() const { return m_rampWell; }
    [[nodiscard]] inspector::NumberInputView* minimumInput() const { return m_minimum; }
    [[nodiscard]] inspector::NumberInputView* maximumInput() const { return m_maximum; }
    [[nodiscard]] QWidget* categoryBlock() const { return m_categoryBlock; }
    [[nodiscard]] inspector::CategoryColorListView* categoryList() const { return m_list.data(); }
    [[nodiscard]] const std::vector<int>& categoryOrder() const noexcept { return m_order; }
    [[nodiscard]] const QStringList& categoryTitles() const noexcept { return m_titles; }

Q_SIGNALS:
    // An edit ended leaving the scale as it was, or on text that does not
    // read: the owner takes its previews back.
    void editAbandoned();

private:
    using Transform = InspectorSectionBuilder::ScaleTransform;
    void preview(const Transform& transform);
    void commit(const Transform& transform, const QString& actionName);
    [[nodiscard]] Transform boundTransform(InspectorSectionBuilder::DataRangeBound bound, double value) const;

    std::optional<inspector::ScaleEditors> m_editors;
    std::function<void()> m_onReveal;
    inspector::DataExtent m_boundExtent;
    std::vector<int> m_order;
    QStringList m_titles;
    QLabel* m_columnLabel = nullptr;
    QToolButton* m_reveal = nullptr;
    QWidget* m_rampBlock = nullptr;
    inspector::GradientWellButton* m_rampWell = nullptr;
    inspector::NumberInputView* m_minimum = nullptr;
    inspector::NumberInputView* m_maximum = nullptr;
    QWidget* m_categoryBlock = nullptr;
    QVBoxLayout* m_categoryLayout = nullptr;
    QPointer<inspector::CategoryColorListView> m_list;
};

} // namespace vorn::panels
