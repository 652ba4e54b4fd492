#include "VornTrevani/DistributionsViews/BooleanDistributionChartHeader.h"

#include "VornTrevani/DistributionCharts/BooleanDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/DistributionChartHeaderTexts.h"

#include <QFontDatabase>
#include <QLabel>

namespace vorn {

namespace {

QLabel* headerLabel(QWidget* parent, int pointSize, QFont::Weight weight, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(pointSize);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

} // namespace

BooleanDistributionChartHeader::BooleanDistributionChartHeader(const BooleanDistributionChartModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("BooleanDistributionChartHeader"));
    m_primary = headerLabel(this, 12, QFont::DemiBold, "DistributionChartPrimary");
    m_secondary = headerLabel(this, 10, QFont::Medium, "DistributionChartSecondary");
    setMinimumHeight(m_primary->fontMetrics().height() + m_secondary->fontMetrics().height());
    connect(&m_model, &DistributionChartModel::changed, this, [this](DistributionChartChanges changes) {
        using C = DistributionChartChange;
        if (changes & (C::hoveredValue | C::data | C::hoveredPixelX))
            refresh();
    });
    refresh();
}

void BooleanDistributionChartHeader::refresh()
{
    const DistributionChartHeaderText text = booleanChartHeaderText(m_model);
    m_primary->setText(text.primary);
    m_secondary->setText(text.secondary);
    if (text.centerX)
        m_centerX = text.centerX;
    place();
}

void BooleanDistributionChartHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void BooleanDistributionChartHeader::place()
{
    // The title above the count line; both centred on the bar, inside the header.
    const int titleHeight = m_primary->fontMetrics().height();
    int y = 0;
    for (QLabel* label : {m_primary, m_secondary}) {
        const int labelWidth = std::min(label->sizeHint().width(), width());
        const int labelHeight = label == m_primary ? titleHeight : label->fontMetrics().height();
        const int x = m_centerX ? qRound(clampedLabelX(*m_centerX, labelWidth, width())) : label->x();
        label->setGeometry(x, y, labelWidth, labelHeight);
        y += labelHeight;
    }
}

} // namespace vorn
