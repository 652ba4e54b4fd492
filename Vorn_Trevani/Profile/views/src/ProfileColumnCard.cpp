/*
 * Shows one data column as a card: name, type, alert badges, a few figures and a chart.
 * configure() takes in new column data, rebuilds only the parts whose inputs changed, and ends in
 * applyChartChoices(), which settles what the chart area shows. Picks in the options menu run
 * through small setters that copy the stored column, change one field and hand the copy to
 * chooseChartChoices(), which stores it, redraws and emits it. All of these paths share m_column
 * and m_chartData, so both must be current before applyChartChoices() runs.
 */
#include "VornTrevani/ProfileViews/ProfileColumnCard.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Profile/ProfileAlert.h"
#include "VornTrevani/Profile/ProfileCardChart.h"
#include "VornTrevani/Profile/ProfileCardText.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/Profile/ProfileOverlayFits.h"
#include "VornTrevani/ProfileViews/QQChartView.h"
#include "VornTrevani/ProfileViews/StringBarDistributionChartView.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <utility>

namespace vorn {

namespace {

// Shared by the stripes painted in StripedFigures and the label pairs built in the card's
// constructor, so that both agree on the number of rows.
constexpr int figureRows = 4;
constexpr int chartHeight = 170;

// ProfileAlertType::missing breaks out of the switch and gets the grey at the end, as would a
// value with no case. The switch has no default, so a compiler can warn when an enumerator is
// added without a colour.
QColor badgeColor(ProfileAlertType type)
{
    switch (type) {
    case ProfileAlertType::highMissing: return QColor(255, 149, 0);
    case ProfileAlertType::constant: return QColor(255, 59, 48);
    case ProfileAlertType::highCardinality: return QColor(175, 82, 222);
    case ProfileAlertType::unique: return QColor(48, 176, 199);
    case ProfileAlertType::zeros: return QColor(204, 163, 0);
    case ProfileAlertType::imbalance: return QColor(52, 199, 89);
    case ProfileAlertType::missing: break;
    }
    return QColor(142, 142, 147);
}

constexpr int figureRowHeight = 32;

// Takes the font by value, so the widget it came from keeps its own until setFont() is called with
// the result.
QFont sized(QFont font, int pixels, QFont::Weight weight)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The card's figures: four rows of 32, striped in the window and control
// background colours, rounded by 4 inside a hair border.
class StripedFigures final : public QWidget {
public:
    explicit StripedFigures(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("ProfileCardFigures"));
        // With 4 rows of 32 the height is fixed at 128, so the painted stripes and the grid rows
        // laid over them cannot drift apart when the card is resized.
        setFixedHeight(figureRows * figureRowHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        // The quarter-pixel inset is half of the 0.5 pen, so the whole stroke falls inside the
        // widget instead of being cut at its edge.
        outline.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
        painter.setClipPath(outline);
        for (int row = 0; row < figureRows; ++row)
            painter.fillRect(QRect(0, row * figureRowHeight, width(), figureRowHeight),
                palette().color(row % 2 == 0 ? QPalette::Window : QPalette::Base));
        // Clipping ends before the border is drawn; otherwise the outer half of the stroke, which
        // lies outside the path, would be cut away.
        painter.setClipping(false);
        painter.setPen(QPen(palette().color(QPalette::Mid), 0.5));
        painter.drawPath(outline);
    }
};

} // namespace

// Builds the widgets that live as long as the card. The distribution chart and the string bars are
// created later, in configure(), because they depend on the column's type and data.
ProfileColumnCard::ProfileColumnCard(DataFramePtr frame, QWidget* parent)
    : QFrame(parent)
    , m_frame(std::move(frame))
{
    setObjectName(QStringLiteral("ProfileColumnCard"));
    setMinimumWidth(320);
    m_name = new QLabel(this);
    m_name->setFont(sized(m_name->font(), 13, QFont::DemiBold));
    m_type = new QLabel(this);
    m_type->setFont(sized(m_type->font(), 11, QFont::Normal));
    m_type->setForegroundRole(QPalette::PlaceholderText);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(m_name);
    titles->addWidget(m_type);
    m_badges = new QHBoxLayout;
    m_badges->setSpacing(4);
    auto* header = new QHBoxLayout;
    header->addLayout(titles, 1);
    header->addLayout(m_badges);

    auto* figures = new StripedFigures(this);
    m_figures = new QGridLayout(figures);
    // No vertical margin or spacing here: row r must start at r * 32, exactly where StripedFigures
    // paints its stripe.
    m_figures->setContentsMargins(12, 0, 12, 0);
    m_figures->setHorizontalSpacing(8);
    m_figures->setVerticalSpacing(0);
    for (int r = 0; r < figureRows; ++r) {
        auto* title = new QLabel(figures);
        auto* value = new QLabel(figures);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        title->setFont(sized(title->font(), 13, QFont::DemiBold));
        QFont digits = sized(value->font(), 13, QFont::Normal);
        digits.setStyleHint(QFont::Monospace);
        value->setFont(digits);
        m_figures->setRowMinimumHeight(r, figureRowHeight);
        m_figures->addWidget(title, r, 0);
        m_figures->addWidget(value, r, 1);
        // Kept as title and value pairs in row order; configure() only changes their texts and
        // never adds or removes rows.
        m_rows.emplace_back(title, value);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addLayout(header);
    // A numeric column's chart choices: one options button at the top end,
    // its menu built fresh each time it opens.
    m_choices = new QWidget(this);
    auto* choices = new QHBoxLayout(m_choices);
    choices->setContentsMargins(0, 0, 0, 0);
    m_options = new QToolButton(m_choices);
    m_options->setObjectName(QStringLiteral("ProfileChartOptions"));
    m_options->setIcon(symbolIcon(QStringLiteral("function"), palette().color(QPalette::PlaceholderText), QSize(16, 16)));
    m_options->setFixedSize(22, 22);
    m_options->setAutoRaise(true);
    m_options->setAccessibleName(tr("Chart options"));
    m_options->setToolTip(tr("Distribution / Q-Q options"));
    // popup() returns at once, so the menu cannot be deleted here. WA_DeleteOnClose lets it delete
    // itself; without that, each click would leave another menu behind as a child of the card.
    connect(m_options, &QToolButton::clicked, this, [this] {
        QMenu* menu = buildOptionsMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_options->mapToGlobal(QPoint(0, m_options->height() + 2)));
    });
    choices->addStretch(1);
    choices->addWidget(m_options);
    m_choices->hide();
    layout->addWidget(m_choices);
    // Holds the Q-Q view, the distribution chart and the string bars. Each has the same fixed
    // height of 170, so swapping one for another does not move the figures below.
    m_chartSlot = new QVBoxLayout;
    layout->addLayout(m_chartSlot);
    m_qq = new QQChartView(this);
    m_qq->setMinimumHeight(chartHeight);
    m_qq->setMaximumHeight(chartHeight);
    m_qq->hide();
    m_chartSlot->addWidget(m_qq);
    layout->addWidget(figures);
    // A card beside a taller one keeps its rows together at the top.
    layout->addStretch(1);
}

// Brings the card in line with the column. The change flags compare against the old m_column, so
// they have to be worked out before it is overwritten. If only the fetching state changes, the
// existing chart is kept and just given its data again.
void ProfileColumnCard::configure(const ProfileColumnData& column, bool isFetching)
{
    if (m_column && *m_column == column && m_isFetching == isFetching)
        return;
    // A new name or type means a different column, whose chart widget cannot be reused because it
    // was constructed with both.
    const bool newColumn = !m_column || m_column->name != column.name || !(m_column->type == column.type);
    const bool newChartData = !m_column || !drawsSameChart(*m_column, column);
    const bool fetchingChanged = m_isFetching != isFetching;
    m_column = column;
    m_isFetching = isFetching;
    // Deleting the widget also takes it out of m_chartSlot. The pointer must be cleared, as the
    // creation test below relies on it being null.
    if (newColumn && m_chart) {
        delete m_chart;
        m_chart = nullptr;
    }
    // Must come before the chart data is chosen, because a column drawn as string bars gets no
    // m_chartData and no distribution chart.
    configureStringBars(column, newColumn);
    if (newChartData)
        m_chartData = m_stringBars ? nullptr : profileCardChartData(column);
    // A column that is still being fetched gets its chart before there is any data, so the space
    // is already taken when the data arrives.
    const bool charted = !m_stringBars && (m_chartData || isFetching);
    if (!m_chart && m_frame && charted) {
        m_chart = new DistributionColumnChart(m_frame, column.name, column.type, this);
        m_chart->setMinimumHeight(chartHeight);
        m_chart->setMaximumHeight(chartHeight);
        m_chartSlot->addWidget(m_chart);
        // The second argument is true only while there is nothing to draw yet. A refetch with data
        // already at hand passes false and keeps that data in the chart.
        m_chart->setChartData(m_chartData, !m_chartData && isFetching);
        // setAttached() may have been called before this chart existed, so the remembered state is
        // applied to it now.
        m_chart->setAttached(m_attached);
    } else if (m_chart && (newChartData || fetchingChanged)) {
        // Also reached when fetching ends without data: the chart stays and is given a null
        // pointer with the flag false.
        m_chart->setChartData(m_chartData, !m_chartData && isFetching);
    }
    m_name->setText(QString::fromStdString(column.name));
    m_type->setText(columnTypeName(column.type));
    m_type->setToolTip(QString::fromUtf8(rawValue(column.type.id)));
    setAccessibleName(tr("Column %1").arg(QString::fromStdString(column.name)));

    // Badges are rebuilt on each change rather than matched up. Deleting a label removes it from
    // the m_badges layout too, and the list is cleared so that badgeTexts() never sees a dangling
    // pointer.
    for (QLabel* badge : m_badgeLabels)
        delete badge;
    m_badgeLabels.clear();
    for (const ProfileAlertType type : ProfileAlert::alertTypes(column)) {
        auto* badgeLabel = new QLabel(badge(type), this);
        const QColor color = badgeColor(type);
        badgeLabel->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 4px; "
                                                 "padding: 2px 6px; font-size: 10px; font-weight: 500; }")
                                      .arg(color.name()));
        badgeLabel->setToolTip(message(type, column));
        m_badges->addWidget(badgeLabel);
        m_badgeLabels.push_back(badgeLabel);
    }

    const std::vector<ProfileCardRow> rows = profileCardRows(column);
    // Runs over the fixed label pairs, not over the rows received. With three rows the fourth pair
    // is blanked, which clears texts left from an earlier column; a fifth row would not be shown.
    for (size_t r = 0; r < m_rows.size(); ++r) {
        m_rows[r].first->setText(r < rows.size() ? rows[r].title : QString());
        m_rows[r].second->setText(r < rows.size() ? rows[r].value : QString());
    }

    applyChartChoices();
}

// Keeps m_stringBars non-null exactly when the column is of text kind and its type id is String;
// configure() relies on this to choose between the two charts.
void ProfileColumnCard::configureStringBars(const ProfileColumnData& column, bool newColumn)
{
    const bool bars = profileColumnKind(column.type) == ProfileColumnKind::text && column.type.id == CastableTypeId::String;
    // The view goes when the column changes, even from one string column to another, and a fresh
    // one is then made below. std::exchange clears the member in the same step.
    if (m_stringBars && (newColumn || !bars))
        delete std::exchange(m_stringBars, nullptr);
    if (!bars)
        return;
    if (!m_stringBars) {
        m_stringBars = new StringBarDistributionChartView(this);
        m_stringBars->setMinimumHeight(chartHeight);
        m_stringBars->setMaximumHeight(chartHeight);
        m_chartSlot->addWidget(m_stringBars);
        m_stringBars->setAttached(m_attached);
    }
    // The value counts take precedence when the column has them; the frequency entries stand in
    // until then.
    if (column.valueCounts)
        m_stringBars->update(column.name, *column.valueCounts);
    else
        m_stringBars->update(column.name, column.frequencyEntries);
}

void ProfileColumnCard::setAttached(bool attached)
{
    // Remembered even when neither chart exists, so that one created later starts in the right
    // state.
    m_attached = attached;
    if (m_chart && m_chart->isAttached() != attached)
        m_chart->setAttached(attached);
    if (m_stringBars)
        m_stringBars->setAttached(attached);
}

// Applies the stored choices to the widgets without changing m_column. It can run again at any
// time: configure() calls it after new data and chooseChartChoices() after a menu pick.
void ProfileColumnCard::applyChartChoices()
{
    const bool numeric = m_column && profileColumnKind(m_column->type) == ProfileColumnKind::numeric;
    m_choices->setVisible(numeric);
    // Past this point m_column and m_chart are both set, so they are used below without further
    // checks.
    if (!numeric || !m_chart) {
        m_qq->hide();
        return;
    }
    const bool qq = m_column->chartDisplayMode == ProfileChartDisplayMode::qq;
    const std::shared_ptr<const BinnedDistributionColumn> binned
        = m_chartData && m_chartData->type() == DistributionColumnType::Binned ? m_chartData->baseBinned() : nullptr;
    // The fitted curves over the histogram, in their order.
    if (auto* model = dynamic_cast<BinnedDistributionChartModel*>(m_chart->model())) {
        // Stays empty when there is no histogram or no overlay is chosen, and the comparison below
        // then clears curves the model still holds.
        std::vector<DistributionOverlayCurve> curves;
        if (binned)
            for (const ProfileDistributionOverlay overlay : allProfileDistributionOverlays) {
                if (!m_column->overlayDistributions.contains(overlay))
                    continue;
                // An overlay without a domain for this histogram, or without points, is left out,
                // but it stays among the column's choices and can appear once other data suits it.
                if (const auto domain = overlayDomain(*binned, overlay)) {
                    auto points = overlayCurvePoints(*binned, overlay, 200, domain->first, domain->second);
                    if (!points.empty())
                        curves.push_back({overlay, std::move(points)});
                }
            }
        // Skips the model when nothing changed, since this method also runs for changes that do
        // not touch the curves.
        if (curves != model->overlayCurves())
            model->setOverlayCurves(std::move(curves));
    }
    // The Q-Q view reads its own finer histogram once it is there.
    const std::shared_ptr<const BinnedDistributionColumn> qqBinned
        = m_column->qqBinnedDistribution ? m_column->qqBinnedDistribution : binned;
    // Outside Q-Q mode, or without any histogram, the view is given no data, so it does not hold
    // on to an earlier column's points.
    m_qq->setData(qq && qqBinned ? qqChartData(*qqBinned, m_column->qqComparisonDistribution) : std::nullopt);
    m_qq->setVisible(qq);
    m_chart->setVisible(!qq);
}

// The one way out for menu choices. The column is stored before the signal goes out, so a receiver
// that passes the same column back to configure() with the same fetching state hits its equality
// check and the round trip ends there.
void ProfileColumnCard::chooseChartChoices(ProfileColumnData column)
{
    m_column = column;
    applyChartChoices();
    emit chartChoicesChanged(column);
}

void ProfileColumnCard::setDisplayMode(ProfileChartDisplayMode mode)
{
    if (!m_column || m_column->chartDisplayMode == mode)
        return;
    // Works on a copy, so m_column still holds the old choices until chooseChartChoices() replaces
    // it as a whole.
    ProfileColumnData column = *m_column;
    column.chartDisplayMode = mode;
    // A positive-only reference the data cannot take falls back to Normal.
    if (mode == ProfileChartDisplayMode::qq && !overlayApplies(column.qqComparisonDistribution))
        column.qqComparisonDistribution = ProfileDistributionOverlay::normal;
    chooseChartChoices(std::move(column));
}

void ProfileColumnCard::setOverlay(ProfileDistributionOverlay overlay, bool shown)
{
    // Asking for the state the overlay already has does nothing and emits no signal.
    if (!m_column || m_column->overlayDistributions.contains(overlay) == shown)
        return;
    ProfileColumnData column = *m_column;
    if (shown)
        column.overlayDistributions.insert(overlay);
    else
        column.overlayDistributions.erase(overlay);
    chooseChartChoices(std::move(column));
}

void ProfileColumnCard::setQQComparison(ProfileDistributionOverlay overlay)
{
    if (!m_column || m_column->qqComparisonDistribution == overlay)
        return;
    ProfileColumnData column = *m_column;
    column.qqComparisonDistribution = overlay;
    chooseChartChoices(std::move(column));
}

// QFrame's own painting is not called, so a frame shape set on the card would not be drawn.
void ProfileColumnCard::paintEvent(QPaintEvent*)
{
    // Rounded by 6 inside a hair border in the separator colour.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 0.5));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 6, 6);
}

// Null unless the chart data is of the binned type, which covers columns without data and those
// drawn as string bars.
std::shared_ptr<const BinnedDistributionColumn> ProfileColumnCard::histogram() const
{
    return m_chartData && m_chartData->type() == DistributionColumnType::Binned ? m_chartData->baseBinned() : nullptr;
}

// Without a histogram no overlay applies. The menu then disables every distribution, and switching
// to Q-Q sets the comparison to normal.
bool ProfileColumnCard::overlayApplies(ProfileDistributionOverlay overlay) const
{
    const auto binned = histogram();
    return binned && overlayAppliesTo(*binned, overlay);
}

// Returns a menu that is a child of the card, with its check marks taken from the current
// m_column. As it is built anew for each opening, the marks need no updating afterwards.
QMenu* ProfileColumnCard::buildOptionsMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ProfileChartOptionsMenu"));
    const bool qq = m_column && m_column->chartDisplayMode == ProfileChartDisplayMode::qq;
    const auto heading = [menu](const QString& title) {
        // Headings are ordinary actions, disabled so that they cannot be picked.
        QAction* action = menu->addAction(title);
        action->setEnabled(false);
        QFont font = menu->font();
        font.setPixelSize(11);
        font.setWeight(QFont::DemiBold);
        action->setFont(font);
    };
    heading(tr("Display"));
    QAction* distribution = menu->addAction(tr("Distribution"));
    distribution->setCheckable(true);
    distribution->setChecked(!qq);
    // Uses triggered, which setChecked() does not emit, so setting the marks above changes
    // nothing. Picking the mode already in use ends in the early return of setDisplayMode().
    connect(distribution, &QAction::triggered, this, [this] { setDisplayMode(ProfileChartDisplayMode::distribution); });
    QAction* quantiles = menu->addAction(tr("Quantile-Quantile (QQ)"));
    quantiles->setCheckable(true);
    quantiles->setChecked(qq);
    connect(quantiles, &QAction::triggered, this, [this] { setDisplayMode(ProfileChartDisplayMode::qq); });
    menu->addSeparator();
    heading(qq ? tr("Compare Against") : tr("Overlay Distributions"));
    for (const ProfileDistributionOverlay overlay : allProfileDistributionOverlays) {
        QAction* action = menu->addAction(displayName(overlay));
        action->setCheckable(true);
        action->setChecked(m_column
            && (qq ? m_column->qqComparisonDistribution == overlay : m_column->overlayDistributions.contains(overlay)));
        action->setEnabled(overlayApplies(overlay));
        // The mode is captured as it was when the menu was built, so the action does what its
        // heading says. Whether an overlay is on is read from m_column at the moment of the pick,
        // and the pick reverses it.
        connect(action, &QAction::triggered, this, [this, overlay, qq] {
            if (qq)
                setQQComparison(overlay);
            else if (m_column)
                setOverlay(overlay, !m_column->overlayDistributions.contains(overlay));
        });
    }
    return menu;
}

QStringList ProfileColumnCard::figureTexts() const
{
    QStringList texts;
    // Rows blanked by configure() have an empty title and are skipped, so the list holds only the
    // figures in use.
    for (const auto& [title, value] : m_rows)
        if (!title->text().isEmpty())
            texts << title->text() + QStringLiteral(": ") + value->text();
    return texts;
}

QStringList ProfileColumnCard::badgeTexts() const
{
    QStringList texts;
    for (const QLabel* badgeLabel : m_badgeLabels)
        texts << badgeLabel->text();
    return texts;
}

} // namespace vorn
