#pragma once
// One angle in degrees: a wrapping dial in tenths of a degree beside a field
// of whole degrees. Turning the dial or typing previews (rotationPreviewed);
// the end of the turn, a stepper click or the end of a typed edit commits
// (rotationCommitted). A turn let go where it began commits nothing: the dial
// goes back to the angle before it and previewWithdrawn asks the owner to
// take back what was shown; so does an edit ending on text that does not
// read. Showing an angle (`setDegrees`) reports nothing. Angles are kept
// within [0, 360).
//
// Main thread only.

#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QWidget>

namespace vorn::panels {

class RotationSectionView final : public QWidget {
    Q_OBJECT

public:
    explicit RotationSectionView(double degrees, QWidget* parent = nullptr);

    [[nodiscard]] double degrees() const noexcept { return m_degrees; }
    // The dial at the tenth, the field at the whole degree (halves away from zero).
    void setDegrees(double degrees);

    [[nodiscard]] inspector::CommittingDial* angleDial() const { return m_dial; }
    [[nodiscard]] inspector::NumberInputView* angleInput() const { return m_input; }

Q_SIGNALS:
    void rotationPreviewed(double degrees);
    void rotationCommitted(double degrees);
    void previewWithdrawn();

private:
    void showOnDial();
    void showInField();

    double m_degrees = 0;
    // The angle shown or committed last: where an abandoned turn goes back to.
    double m_restingDegrees = 0;
    inspector::CommittingDial* m_dial = nullptr;
    inspector::NumberInputView* m_input = nullptr;
};

} // namespace vorn::panels
