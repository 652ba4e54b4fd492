#pragma once
// The panel of a picture on a chart: how it fits its box, whether it fills
// the chart, its opacity, corners and rotation, its placement (automatic or
// pinned, the pin picker, the pin guides), and Replace Image…
//
// Opacity and rotation preview while the user drags; every finished edit
// commits one named undo step (rules in FreeItemEditRules.h); an edit that
// ends where it began records nothing.
//
// Replace Image… asks for a picture file in a window-modal dialog (the
// types the asset reader takes) and hands it to the page, which reads and
// stores it off the main thread; when the picture is ready the item is read
// again and gets it ("Replace Image"), size, place and style kept. Only the
// newest replacement is applied: one started later wins over any still
// being read. A file that is no picture changes nothing (the page says why).
//
// Main thread only.

#include "VornTrevani/ChartPanels/FreeItemEditRules.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/PositionPinControl.h"
#include "VornTrevani/ChartPanelsViews/RotationSectionView.h"

#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include <QPointer>
#include <QPushButton>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QPushButton;

namespace vorn::inspector {
class BoolInput;
class CommittingSlider;
class NumberInputView;
class SegmentedControl;
} // namespace vorn::inspector

namespace vorn::panels {

class ImageItemInspectorPanel final : public InspectorPanel {
    Q_OBJECT

public:
    explicit ImageItemInspectorPanel(QObject* parent = nullptr);

    // An image item; any other element changes nothing.
    void refresh(const chart::ChartItem& item) override;

    [[nodiscard]] const std::optional<std::string>& itemId() const { return m_itemId; }
    [[nodiscard]] inspector::SegmentedControl* fitSegment() const { return m_fit.data(); }
    [[nodiscard]] inspector::BoolInput* fillChartCheckbox() const { return m_fill.data(); }
    // 0…100 for an opacity of 0…1.
    [[nodiscard]] inspector::CommittingSlider* opacitySlider() const { return m_opacity.data(); }
    [[nodiscard]] inspector::NumberInputView* cornerRadiusInput() const { return m_radius.data(); }
    [[nodiscard]] RotationSectionView* rotationSection() const { return m_rotation.data(); }
    [[nodiscard]] inspector::SegmentedControl* positionModeSegment() const { return m_positionMode.data(); }
    [[nodiscard]] PositionPinControl* pinControl() const { return m_pins.data(); }
    [[nodiscard]] inspector::BoolInput* guidesCheckbox() const { return m_guides.data(); }
    [[nodiscard]] QPushButton* replaceButton() const { return m_replace.data(); }

    // The file chosen for Replace Image… (the dialog's answer, or a test's).
    void replaceWith(const QString& path);
    // How Replace Image… asks for a file: by default a window-modal file
    // dialog over the panel's window, answering through the callback.
    using FileQuestion = std::function<void(QWidget* window, std::function<void(const QString& path)> answer)>;
    void setFileQuestion(FileQuestion question) { m_fileQuestion = std::move(question); }
    // The name filter of the dialog: the picture types the asset reader takes.
    [[nodiscard]] static QString pictureFileFilter();

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    inspector::CollapsibleSectionView* makeImageSection();
    inspector::CollapsibleSectionView* makeOpacitySection();
    inspector::CollapsibleSectionView* makeCornersSection();
    inspector::CollapsibleSectionView* makeRotationSection();
    inspector::CollapsibleSectionView* makePositionSection();
    [[nodiscard]] const chart::ImageItem* current() const;
    void commit(const std::optional<MarkEdit>& edit);
    void askForPicture();

    std::optional<std::string> m_itemId;
    QPointer<inspector::SegmentedControl> m_fit;
    QPointer<inspector::BoolInput> m_fill;
    QPointer<inspector::CommittingSlider> m_opacity;
    QPointer<inspector::NumberInputView> m_radius;
    QPointer<RotationSectionView> m_rotation;
    QPointer<inspector::SegmentedControl> m_positionMode;
    QPointer<PositionPinControl> m_pins;
    QPointer<inspector::BoolInput> m_guides;
    QPointer<QPushButton> m_replace;
    FileQuestion m_fileQuestion;
    // The replacement whose picture is applied when it comes.
    uint64_t m_newestReplace = 0;
};

} // namespace vorn::panels
