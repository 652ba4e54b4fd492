/*
 * Offers the interpolation curves in a pop-up. A choice made there is kept in m_shown and sent out
 * as curveChosen, while showCurve() goes the other way and selects the entry of a given curve.
 */
#include "VornTrevani/ChartPanelsViews/CurveSectionView.h"

#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace vorn::panels {

using chart::CurveType;

namespace {

// The curves in menu order; the titles are the curves' own names.
std::vector<std::pair<QString, CurveType>> curveOptions()
{
    // The position in this list is also the pop-up's index: showCurve(CurveType::step) finds its
    // entry at 3 and selects index 3. Both uses call this function, so reordering it keeps them in
    // step.
    return {{QStringLiteral("Linear"), CurveType::linear}, {QStringLiteral("Monotone"), CurveType::monotone},
        {QStringLiteral("Catmull-Rom"), CurveType::catmullRom}, {QStringLiteral("Step"), CurveType::step},
        {QStringLiteral("Step Before"), CurveType::stepBefore}, {QStringLiteral("Step After"), CurveType::stepAfter}};
}

} // namespace

CurveSectionView::CurveSectionView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* rows = new inspector::InspectorControlsView(this);
    const QPointer<CurveSectionView> self(this);
    m_popUp = rows->addPopUpRow<CurveType>(tr("Interpolation"), curveOptions(), m_shown, false, [self](const CurveType& curve) {
        if (!self)
            return;
        // Stored before the signal, so a slot that answers with showCurve() has the last word on
        // m_shown.
        self->m_shown = curve;
        Q_EMIT self->curveChosen(curve);
    });
    m_popUp->setObjectName(QStringLiteral("CurvePopUp"));
    // In the narrow inspector the title stays whole; the pop-up gives way
    // (its list still shows every name in full).
    m_popUp->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_popUp->setMinimumContentsLength(6);
    // The row builder made the label, so it is found as the pop-up's buddy. Its text width is
    // rounded up and given 2 pixels more: 61.3 becomes 64.
    for (auto* label : rows->findChildren<QLabel*>())
        if (label->buddy() == m_popUp)
            label->setMinimumWidth(int(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text()))) + 2);
    layout->addWidget(rows);
}

void CurveSectionView::showCurve(CurveType curve)
{
    // Recorded even when no option matches; the pop-up then keeps its entry.
    m_shown = curve;
    const auto options = curveOptions();
    for (size_t index = 0; index < options.size(); ++index)
        if (options[index].second == curve)
            m_popUp->setCurrentIndex(int(index));
}

} // namespace vorn::panels
