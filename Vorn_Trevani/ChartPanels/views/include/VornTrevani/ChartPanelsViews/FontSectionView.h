#pragma once
// The font controls of every panel whose element carries one font (data
// labels, axis labels, text items): the family pop-up; the weight pop-up
// beside the size field with its presets; the size slider between a small
// and a large "T"; the bold and italic toggles (underline and strikethrough
// shown, disabled) and the options menu with "Reset Formatting".
//
// It edits a copy of one font and tells its owner in two ways: fontPreviewed
// while the user browses a pop-up, types a size or drags the slider, and
// fontCommitted when a value is settled. A browse that ends without a pick,
// a slider let go where it began, or a size typed that does not read sends
// previewWithdrawn: what was previewed is to be taken back, and the section
// shows the font it last showed or committed again. Showing another element's font
// (`showFont`) reports nothing.
//
// Main thread only.

#include "ChartSpec/Items/Font.h"

#include "VornTrevani/ChartInspectorViews/ChoiceInputs.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/NumberComboInputView.h"

#include <QComboBox>
#include <QToolButton>
#include <QWidget>

class QAction;
class QHBoxLayout;

namespace vorn::panels {

class FontSectionView final : public QWidget {
    Q_OBJECT

public:
    explicit FontSectionView(const chart::Font& initial, QWidget* parent = nullptr);

    [[nodiscard]] const chart::Font& currentFont() const noexcept { return m_font; }
    void showFont(const chart::Font& font);

    [[nodiscard]] inspector::FontFamilySelector* familySelector() const { return m_family; }
    [[nodiscard]] QComboBox* weightPopUp() const { return m_weight; }
    [[nodiscard]] inspector::NumberComboInputView* sizeInput() const { return m_size; }
    [[nodiscard]] inspector::CommittingSlider* sizeSlider() const { return m_slider; }
    // Bold, italic, underline, strikethrough.
    [[nodiscard]] QToolButton* styleButton(int index) const { return m_styles[size_t(index)]; }
    [[nodiscard]] QToolButton* optionsButton() const { return m_options; }
    [[nodiscard]] QAction* resetAction() const { return m_reset; }

Q_SIGNALS:
    void fontPreviewed(const chart::Font& font);
    void fontCommitted(const chart::Font& font);
    void previewWithdrawn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeFamilySelector();
    QHBoxLayout* makeTypefaceAndSizeRow();
    QHBoxLayout* makeSizeSliderRow();
    QHBoxLayout* makeStyleRow();
    void refreshControls();
    void commit();
    void styleToggled(int index, bool on);
    void resetFormatting();
    void withdrawPreview();

    chart::Font m_font;
    // The font shown or committed last: what a withdrawn preview returns to.
    chart::Font m_settled;
    bool m_refreshing = false;
    // A pop-up closed after a browse; withdrawn on the next turn unless a pick came.
    bool m_pendingMenuRevert = false;
    inspector::FontFamilySelector* m_family = nullptr;
    QComboBox* m_weight = nullptr;
    inspector::NumberComboInputView* m_size = nullptr;
    inspector::CommittingSlider* m_slider = nullptr;
    std::array<QToolButton*, 4> m_styles {};
    QToolButton* m_options = nullptr;
    QAction* m_reset = nullptr;
};

} // namespace vorn::panels
