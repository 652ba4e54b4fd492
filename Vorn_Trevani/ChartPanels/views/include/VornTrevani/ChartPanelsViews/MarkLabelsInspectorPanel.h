#pragma once
// The panel of a mark's data labels (the element "<mark id>::labels"): the
// labels' font (the font section), text colour and opacity, their
// the number format of labels showing a column, their
// rotation (the rotation section),
// a reset to automatic placement and their removal. Drags preview the whole
// mark; the end of an edit commits one named undo step (rules in
// LabelEditRules.h). The host calls `load` with the mark's id.
//
// Main thread only.

#include "VornTrevani/ChartPanels/LabelEditRules.h"
#include "VornTrevani/ChartPanelsViews/FontSectionView.h"
#include "VornTrevani/ChartPanelsViews/FormatSectionView.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/RotationSectionView.h"

#include "VornTrevani/ChartInspectorViews/ChoiceInputs.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>

namespace vorn::panels {

class MarkLabelsInspectorPanel final : public InspectorPanel {
    Q_OBJECT

public:
    // The text colour shown while a label has none of its own.
    static constexpr chart::Color defaultLabelColor = chart::Color::srgb(0.25, 0.25, 0.27);

    explicit MarkLabelsInspectorPanel(QObject* parent = nullptr);

    // Loads the labels of the mark; a mark without labels changes nothing.
    void load(const std::string& markId);
    // A labels element loads through its mark.
    void refresh(const chart::ChartItem& item) override;

    [[nodiscard]] const std::optional<std::string>& markId() const noexcept { return m_markId; }
    [[nodiscard]] FontSectionView* fontSection() const { return m_font.data(); }
    [[nodiscard]] inspector::ColorInputView* colorWell() const { return m_color.data(); }
    [[nodiscard]] inspector::CommittingSlider* opacitySlider() const { return m_opacity.data(); }
    [[nodiscard]] RotationSectionView* rotationSection() const { return m_rotation.data(); }
    [[nodiscard]] inspector::CommittingDial* rotationDial() const { return m_rotation->angleDial(); }
    [[nodiscard]] inspector::NumberInputView* rotationInput() const { return m_rotation->angleInput(); }
    [[nodiscard]] FormatInputView* formatInput() const { return m_format.data(); }
    [[nodiscard]] QWidget* formatBlock() const { return m_formatBlock.data(); }
    [[nodiscard]] QPushButton* placementButton() const { return m_placement.data(); }
    [[nodiscard]] QPushButton* removeButton() const { return m_remove.data(); }

protected:
    std::vector<inspector::CollapsibleSectionView*> makeSections() override;

private:
    QWidget* makeFormatBlock(QWidget* parent);
    QWidget* makeOpacityRow(QWidget* parent);
    [[nodiscard]] const chart::ChartItem* currentMark() const;
    [[nodiscard]] std::optional<chart::MarkLabel> currentLabel() const;
    void previewEdit(const std::function<std::optional<MarkEdit>(const chart::ChartItem&)>& rule);
    void commitEdit(const std::optional<MarkEdit>& edit);
    void abandonEdit();
    void commitFont(const std::function<void(chart::Font&)>& change);
    [[nodiscard]] FormatPreviewSample labelSample(const std::string& column) const;

    std::optional<std::string> m_markId;
    QPointer<FontSectionView> m_font;
    QPointer<inspector::ColorInputView> m_color;
    QPointer<inspector::CommittingSlider> m_opacity;
    QPointer<RotationSectionView> m_rotation;
    QPointer<QWidget> m_formatBlock;
    QPointer<FormatInputView> m_format;
    QPointer<QPushButton> m_placement;
    QPointer<QPushButton> m_remove;
};

} // namespace vorn::panels
