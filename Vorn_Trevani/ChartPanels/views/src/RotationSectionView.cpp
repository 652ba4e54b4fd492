/*
 * Shows one angle on a dial and in a number field and keeps the two in step. m_degrees follows
 * each change, while m_restingDegrees holds the last loaded or committed angle, to which an
 * abandoned dial drag returns. Changes leave as preview, commit and withdrawal signals.
 */
#include "VornTrevani/ChartPanelsViews/RotationSectionView.h"

#include "VornTrevani/ChartPanels/LabelEditRules.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

#include <cmath>

namespace vorn::panels {

RotationSectionView::RotationSectionView(double degrees, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_dial = new inspector::CommittingDial(this);
    // The dial counts tenths of a degree, so 45.5 degrees is 455. Wrapping joins 3599 to 0.
    m_dial->setRange(0, 3599);
    m_dial->setWrapping(true);
    m_dial->setFixedSize(36, 36);
    m_dial->setAccessibleName(tr("Rotation"));
    layout->addWidget(m_dial, 0, Qt::AlignTop);
    m_input = new inspector::NumberInputView(this);
    // Any angle may be typed; it is kept within a turn.
    m_input->setMinimumValue(-36000);
    m_input->setMaximumValue(36000);
    m_input->setStepValue(1);
    m_input->setFontSize(11);
    m_input->setShowsDecimal(false);
    m_input->setSuffixText(QStringLiteral("°"));
    m_input->setLabel(tr("Angle"));
    m_input->setAccessibleName(tr("Angle"));
    m_input->setFixedWidth(64);
    layout->addWidget(m_input, 0, Qt::AlignTop);
    layout->addStretch(1);

    connect(m_dial, &QDial::valueChanged, this, [this](int tenths) {
        m_degrees = normalizedRotation(tenths / 10.0);
        showInField();
        Q_EMIT rotationPreviewed(m_degrees);
    });
    connect(m_dial, &inspector::CommittingDial::editEnded, this, [this] {
        m_restingDegrees = m_degrees;
        Q_EMIT rotationCommitted(m_degrees);
    });
    connect(m_dial, &inspector::CommittingDial::editAbandoned, this, [this] {
        setDegrees(m_restingDegrees);
        Q_EMIT previewWithdrawn();
    });
    // Only the dial is updated while typing; rewriting the field here would change the text under
    // the user's cursor. The commit below does rewrite it.
    connect(m_input, &inspector::NumberInputView::valueEdited, this, [this](double typed) {
        m_degrees = normalizedRotation(typed);
        showOnDial();
        Q_EMIT rotationPreviewed(m_degrees);
    });
    connect(m_input, &inspector::NumberInputView::valueCommitted, this, [this](double typed) {
        m_degrees = normalizedRotation(typed);
        showOnDial();
        showInField();
        m_restingDegrees = m_degrees;
        Q_EMIT rotationCommitted(m_degrees);
    });
    connect(m_input, &inspector::NumberInputView::editAbandoned, this, &RotationSectionView::previewWithdrawn);
    setDegrees(degrees);
}

void RotationSectionView::setDegrees(double degrees)
{
    m_degrees = normalizedRotation(degrees);
    m_restingDegrees = m_degrees;
    showOnDial();
    showInField();
}

void RotationSectionView::showOnDial()
{
    // Without the blocker setValue would emit valueChanged, and the dial's tenths would replace
    // the exact angle: 12.34 would become 12.3 and be previewed again.
    const QSignalBlocker quiet(m_dial);
    // 359.96 rounds to 3600, one past the dial's range; the remainder turns it into 0.
    m_dial->setValue(int(std::lround(m_degrees * 10)) % 3600);
}

void RotationSectionView::showInField()
{
    m_input->setValue(std::round(m_degrees)); // 359.6 shows 360

}

} // namespace vorn::panels
