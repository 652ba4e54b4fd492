/*
 * Shows one opacity in either of two blocks, a slider for a constant or a range editor for a
 * field, and reports what the user does through signals without changing a mark itself. configure
 * picks the block from the binding and loads it. The slider emits opacityEdited while dragged and
 * opacityCommitted at the end; the range editor's signals are passed on unchanged.
 */
#include "VornTrevani/ChartPanelsViews/OpacityChannelSectionView.h"

#include "VornTrevani/ChartPanelsViews/DataBackedRangeSectionView.h"

#include "ItemPanelRows.h"

#include "VornTrevani/ChartPanels/MarkEditRules.h"

#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace vorn::panels {

using namespace chart;

OpacityChannelSectionView::OpacityChannelSectionView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OpacityChannelSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    // The constant's row: its title, then the slider taking the rest.
    m_constantBlock = new QWidget(this);
    QHBoxLayout* constant = addRowLayout(m_constantBlock);
    m_title = addRowTitle(constant, tr("Opacity"), m_constantBlock, 0);
    m_title->setObjectName(QStringLiteral("OpacityTitle"));
    m_title->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_slider = new inspector::CommittingSlider(Qt::Horizontal, m_constantBlock);
    m_slider->setRange(0, 100);
    m_slider->setValue(100);
    m_slider->setAccessibleName(tr("Opacity"));
    m_title->setBuddy(m_slider);
    constant->addWidget(m_slider, 1);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // Values set by code also reach this slot, so only a held slider counts as a live edit;
        // position 45 goes out as 0.45.
        if (m_slider->isSliderDown())
            Q_EMIT opacityEdited(value / 100.0);
    });
    connect(m_slider, &inspector::CommittingSlider::editEnded, this,
        [this] { Q_EMIT opacityCommitted(m_slider->value() / 100.0); });
    connect(m_slider, &inspector::CommittingSlider::editAbandoned, this, &OpacityChannelSectionView::editAbandoned);
    layout->addWidget(m_constantBlock);

    m_rangeBlock = new DataBackedRangeSectionView(this);
    m_rangeBlock->setLimits(0, 1, 0.05, std::nullopt);
    connect(m_rangeBlock, &DataBackedRangeSectionView::boundEdited, this, &OpacityChannelSectionView::rangeBoundEdited);
    connect(m_rangeBlock, &DataBackedRangeSectionView::boundCommitted, this, &OpacityChannelSectionView::rangeBoundCommitted);
    connect(m_rangeBlock, &DataBackedRangeSectionView::revealRequested, this, &OpacityChannelSectionView::revealRequested);
    connect(m_rangeBlock, &DataBackedRangeSectionView::editAbandoned, this, &OpacityChannelSectionView::editAbandoned);
    layout->addWidget(m_rangeBlock);
    // The view starts out as a constant's, until configure is given a field.
    m_rangeBlock->hide();
}

void OpacityChannelSectionView::configure(const NumberBinding& opacity)
{
    if (const auto* field = std::get_if<NumberBinding::Field>(&opacity.binding)) {
        m_constantBlock->hide();
        m_rangeBlock->show();
        m_rangeBlock->configure(QString::fromStdString(field->name), field->minimum, field->maximum);
        return;
    }
    m_rangeBlock->hide();
    m_constantBlock->show();
    // Field has been ruled out above, and std::get throws unless the variant holds a Constant at
    // this point.
    const double value = finiteClamped(std::get<NumberBinding::Constant>(opacity.binding).value, 0, 1, 1);
    // The blocker keeps a load from being taken for an edit while the slider is held. The value is
    // rounded because 0.57 times 100 falls slightly under 57 in floating point, and a cast alone
    // would show 56.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(int(std::lround(value * 100)));
}

} // namespace vorn::panels
