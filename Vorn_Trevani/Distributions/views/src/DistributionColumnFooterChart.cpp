/*
 * Builds the strip under a column's chart: chart options at the left, a truncation warning for
 * text columns, and the open and collapse buttons at the right. The constructor makes the widgets
 * once. Afterwards setButtonsEnabled and updateWarning only change their state, the latter by
 * reading the chart's current model, so it has to be called again when that model or its data
 * changes. Collapsing runs the callback passed in, while opening a window is only signalled and
 * left to whoever is connected.
 */
#include "VornTrevani/DistributionsViews/DistributionColumnFooterChart.h"

#include "VornTrevani/DistributionsViews/DistributionChartOptionsView.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"

#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/DistributionCharts/StringDistributionChartModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int padding = 8;
constexpr int controlSize = 20;

// The warning sign's amber.
const QColor warningColor(220, 174, 55);

} // namespace

// The chart is held by reference and read again after construction, so it must outlive this
// widget. Its column name and type are read only here.
DistributionColumnFooterChart::DistributionColumnFooterChart(DistributionColumnChart& chart, std::function<void()> onClose,
    QWidget* parent)
    : QWidget(parent)
    , m_chart(chart)
{
    setObjectName(QStringLiteral("DistributionColumnFooterChart"));
    const QString name = QString::fromStdString(chart.column());

    m_options = new Popover(QStringLiteral("switch.2"), PopoverDetachOptions {tr("%1 chart options").arg(name)},
        [this](bool detached) { return new DistributionChartOptionsView(m_chart, detached); }, this);
    m_options->setObjectName(QStringLiteral("DistributionChartOptionsPopover"));
    m_options->button()->setObjectName(QStringLiteral("DistributionChartOptionsButton"));
    m_options->button()->setAccessibleName(tr("Chart options of %1").arg(name));
    m_options->button()->setToolTip(tr("Chart options"));
    m_options->setFixedSize(controlSize, controlSize);

    m_close = new AccessoryBarIconButton(QStringLiteral("square.bottomthird.inset.filled"), std::move(onClose), this);
    // The wrapper and its inner button share one object name, so a lookup by name must also give
    // the type to tell them apart.
    m_close->setObjectName(QStringLiteral("DistributionChartCollapseButton"));
    m_close->button()->setObjectName(QStringLiteral("DistributionChartCollapseButton"));
    m_close->button()->setAccessibleName(tr("Collapse the chart of %1").arg(name));
    m_close->setButtonToolTip(tr("Collapse chart"));
    m_close->setFixedSize(controlSize, controlSize);

    m_openIn = new AccessoryBarIconButton(QStringLiteral("arrow.up.left.and.arrow.down.right"),
        [this] { emit openInWindowRequested(); }, this);
    m_openIn->setObjectName(QStringLiteral("DataFrameHeaderShowInTabButton"));
    m_openIn->button()->setObjectName(QStringLiteral("DataFrameHeaderShowInTabButton"));
    m_openIn->button()->setAccessibleName(tr("Open %1 in its own window").arg(name));
    m_openIn->setButtonToolTip(tr("Open in external window"));
    m_openIn->setFixedSize(controlSize, controlSize);
    m_openIn->button()->setEnabled(false);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(padding, 0, padding, 0);
    row->setSpacing(0);
    row->addWidget(m_options, 0, Qt::AlignVCenter);
    // Only text columns can have more values than their chart draws.
    if (chart.columnType() == CastableType::String()) {
        // Both labels are created together or not at all, which lets updateWarning test just one
        // of them.
        m_warningImage = new QLabel(this);
        m_warningImage->setObjectName(QStringLiteral("DistributionChartWarningImage"));
        // The symbol is 16 by 16 in a 20 by 20 label, which leaves 2 on each side when centred.
        m_warningImage->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), QSize(controlSize - 4, controlSize - 4),
            warningColor, devicePixelRatioF()));
        m_warningImage->setFixedSize(controlSize, controlSize);
        m_warningImage->setAlignment(Qt::AlignCenter);
        m_warningText = new QLabel(tr("Showing only first %1 values.").arg(warningThreshold), this);
        m_warningText->setObjectName(QStringLiteral("DistributionChartWarningText"));
        m_warningText->setForegroundRole(QPalette::PlaceholderText);
        m_warningText->setTextFormat(Qt::PlainText);
        m_warningImage->hide();
        m_warningText->hide();
        row->addSpacing(padding);
        row->addWidget(m_warningImage, 0, Qt::AlignVCenter);
        row->addSpacing(2);
        row->addWidget(m_warningText, 0, Qt::AlignVCenter);
    }
    // The buttons keep to the trailing edge whether or not the warning shows.
    row->addStretch(1);
    row->addWidget(m_openIn, 0, Qt::AlignVCenter);
    row->addSpacing(padding);
    row->addWidget(m_close, 0, Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new HorizontalDivider(this));
    layout->addLayout(row, 1);
    setButtonsEnabled(false);
    // Runs last because it needs the labels, and it calls the chart's model() while this
    // constructor is still running.
    updateWarning();
}

// The collapse button is left out on purpose of this switch: it stays usable while the other two
// are disabled.
void DistributionColumnFooterChart::setButtonsEnabled(bool enabled)
{
    m_options->button()->setEnabled(enabled);
    m_openIn->button()->setEnabled(enabled);
}

void DistributionColumnFooterChart::updateWarning()
{
    if (!m_warningText)
        return;
    // The cast gives null both for no model and for a model of another kind, and either hides the
    // warning.
    const auto* model = dynamic_cast<const StringDistributionChartModel*>(m_chart.model());
    // Reaching the threshold is enough: with a threshold of 100, 99 values hide the warning and
    // 100 show it.
    const bool shown = model && model->data() && model->data()->values.size() >= size_t(warningThreshold);
    m_warningImage->setVisible(shown);
    m_warningText->setVisible(shown);
}

QToolButton* DistributionColumnFooterChart::closeButton() const noexcept
{
    return m_close->button();
}

// DistributionColumnItem shows and hides this button's parentWidget(), so changing what holds the
// button changes what disappears with it.
QToolButton* DistributionColumnFooterChart::openInWindowButton() const noexcept
{
    return m_openIn->button();
}

} // namespace vorn
