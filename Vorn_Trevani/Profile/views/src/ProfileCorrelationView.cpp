/*
 * Shows a frame's variable correlations as a heatmap or a table, with a progress page and an empty
 * message for the other cases. setJobActive() and setResult() only update a few flags, from which
 * state() derives the current state and updateVisibility() picks the page. The heatmap's chart
 * view is created late, when the heatmap is really on screen, and is deleted when the view is
 * hidden. Its spec is kept in m_spec, so installSpec() can fill a new chart view without reading
 * the table again.
 */
#include "VornTrevani/ProfileViews/ProfileCorrelationView.h"

#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"

#include <VornCharts/Views/ChartView.h>

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The diagonal in the text colour, every other coefficient dimmer.
class CoefficientDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills in the option, including its palette, so the dimmed colour has to be
        // set after it or it could be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() != index.column())
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
    }
};

} // namespace

ProfileCorrelationView::ProfileCorrelationView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ProfileCorrelations"));
    // The order of the segments matters: updateVisibility() takes index 1 to be the table.
    m_mode = new ScopeSegmentedControl({tr("Heatmap"), tr("Table")}, this);
    m_mode->setAccessibleName(tr("Correlations as"));
    connect(m_mode, &ScopeSegmentedControl::indexSelected, this, &ProfileCorrelationView::updateVisibility);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    m_heatmap = new QWidget(this);
    m_heatmap->setObjectName(QStringLiteral("ProfileCorrelationHeatmap"));
    m_heatmap->setAccessibleName(tr("Correlation heatmap"));
    m_heatmap->setMinimumHeight(320);
    auto* heatmapLayout = new QVBoxLayout(m_heatmap);
    heatmapLayout->setContentsMargins(0, 0, 0, 0);

    m_model = new ProfileCorrelationTableModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("ProfileCorrelationTable"));
    m_table->setAccessibleName(tr("Correlation table"));
    m_table->setModel(m_model);
    // The table does not take ownership of its delegate, so the delegate is given the table as its
    // parent.
    m_table->setItemDelegate(new CoefficientDelegate(m_table));
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    m_table->verticalHeader()->setDefaultSectionSize(32);
    m_table->horizontalHeader()->setDefaultSectionSize(96);
    m_table->horizontalHeader()->setMinimumSectionSize(64);
    // The row variables read as a first column: 12 semibold, 12 in from
    // the left, 160 wide; the column variables head the table in the same type.
    QFont variableFont = m_table->font();
    variableFont.setPixelSize(12);
    variableFont.setWeight(QFont::DemiBold);
    QHeaderView& rows = *m_table->verticalHeader();
    rows.setFont(variableFont);
    rows.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rows.setFixedWidth(160);
    rows.setStyleSheet(QStringLiteral("QHeaderView::section { background: transparent; border: none; padding-left: 12px; }"));
    m_table->horizontalHeader()->setFont(variableFont);
    QFont digits = m_table->font();
    digits.setPixelSize(12);
    digits.setStyleHint(QFont::Monospace);
    m_table->setFont(digits);

    m_loading = new QWidget(this);
    auto* loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->addStretch(1);
    auto* computing = new QLabel(tr("Computing correlations\u2026"), m_loading);
    computing->setAlignment(Qt::AlignCenter);
    computing->setForegroundRole(QPalette::PlaceholderText);
    m_progress = new QProgressBar(m_loading);
    m_progress->setRange(0, 0);
    m_progress->setFixedWidth(220);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(tr("Computing correlations"));
    loadingLayout->addWidget(computing);
    loadingLayout->addWidget(m_progress, 0, Qt::AlignHCenter);
    loadingLayout->addStretch(1);

    m_empty = new QLabel(tr("Variable correlations could not be generated for this frame."), this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setForegroundRole(QPalette::PlaceholderText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_mode, 0, Qt::AlignHCenter);
    layout->addWidget(separator);
    // The four pages share the same stretch, and updateVisibility() shows exactly one of them,
    // which then fills the space.
    layout->addWidget(m_heatmap, 1);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_loading, 1);
    layout->addWidget(m_empty, 1);
    // Has to come last, since it touches every widget made above.
    updateVisibility();
}

// Only the start of a run drops the result. When a run ends, the flags stay as they are, so a
// result that arrived during the run remains on show; without one the state goes from running to
// idle.
void ProfileCorrelationView::setJobActive(bool active)
{
    if (active == m_jobActive)
        return;
    if (active) {
        // A new run: its correlations have not come yet.
        m_hasResult = false;
        m_hasValidCorrelations = false;
    }
    m_jobActive = active;
    updateVisibility();
}

// Accepts the same pointer again and again: a table already on show is not read a second time. A
// null pointer withdraws the result but leaves m_lastTable alone.
void ProfileCorrelationView::setResult(const std::shared_ptr<const AnyMaterializedFrame>& table)
{
    if (!table) {
        // The latest run has brought no correlations (yet).
        if (m_hasResult) {
            m_hasResult = false;
            m_hasValidCorrelations = false;
            updateVisibility();
        }
        return;
    }
    // The pointer alone is not enough. After a new run or a null table m_hasResult is false, and
    // the same table must then be accepted again, or the view would never leave the running or
    // idle state.
    if (table == m_lastTable && m_hasResult)
        return;
    m_lastTable = table;
    m_model->setMatrix(ProfileCorrelationMatrix::read(*table, false));
    // The table is read twice because the two pages use different matrices. Only this second one
    // decides between result and empty, so the empty message can appear although the table model
    // has been filled.
    const ProfileCorrelationMatrix heatmap = ProfileCorrelationMatrix::read(*table, true);
    m_hasValidCorrelations = !heatmap.variables.empty();
    // Without a pair the chart keeps what it showed (the empty state hides it).
    if (m_hasValidCorrelations) {
        m_spec = correlationHeatmapChart(heatmap);
        // Marks the spec as not yet handed over, so an existing chart view takes the new one
        // instead of keeping the old.
        m_specInstalled = false;
    }
    m_hasResult = true;
    updateVisibility();
}

// A result outranks a running job: once m_hasResult is set, m_jobActive no longer matters.
ProfileCorrelationView::State ProfileCorrelationView::state() const noexcept
{
    if (!m_hasResult)
        return m_jobActive ? State::running : State::idle;
    return m_hasValidCorrelations ? State::result : State::empty;
}

void ProfileCorrelationView::updateVisibility()
{
    const State now = state();
    const bool running = now == State::running;
    const bool empty = now == State::empty;
    const bool tableMode = m_mode->selectedIndex() == 1;
    m_loading->setVisible(running);
    m_empty->setVisible(empty);
    // Idle shows the chosen page as well, just without new content, since only running and empty
    // have pages of their own.
    m_heatmap->setVisible(!running && !empty && !tableMode);
    m_table->setVisible(!running && !empty && tableMode);
    m_mode->setVisible(!empty);
    // An indeterminate bar animates only while it is shown.
    m_progress->setRange(0, running ? 0 : 1);
    // isVisible() is true only if all parents are shown too. In table mode or on a background tab
    // the spec waits until the user switches back or showEvent() runs.
    if (m_heatmap->isVisible())
        installSpec();
}

// Safe to call at any time, as it returns early unless there is a spec, a visible heatmap and
// something to install.
void ProfileCorrelationView::installSpec()
{
    if (!m_spec || !isVisible() || m_heatmap->isHidden())
        return;
    // Both conditions are needed: after hideEvent() m_specInstalled can still be true while the
    // chart view is gone, and the new view needs the spec.
    if (m_chartView && m_specInstalled)
        return;
    if (!m_chartView) {
        m_chartView = DistributionColumnChart::makeChartView(m_heatmap);
        if (!m_chartView)
            return; // no chart page here (widget tests)
        m_chartView->setObjectName(QStringLiteral("ProfileCorrelationChartView"));
        m_chartView->setAccessibleName(tr("Correlation heatmap"));
        m_heatmap->layout()->addWidget(m_chartView);
    }
    m_chartView->core().setSpec(*m_spec);
    m_specInstalled = true;
}

void ProfileCorrelationView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Recreates the chart view that hideEvent() deleted, or makes the first one if the result
    // arrived while the view was hidden.
    installSpec();
}

// m_chartView is set to null along with the deletion, which is how installSpec() knows to make a
// new one. m_spec is left untouched for that purpose.
void ProfileCorrelationView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A tab in the background gives its chart page back.
    if (m_chartView)
        delete std::exchange(m_chartView, nullptr);
}

} // namespace vorn
