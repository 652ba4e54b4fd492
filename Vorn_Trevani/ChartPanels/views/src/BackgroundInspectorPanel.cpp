/*
 * Edits what belongs to the chart as a whole: its theme, its background colour and the margins
 * round the plot. configure() builds new rows for the three sections from the delegate's chart,
 * and the callbacks of those rows end in chooseTheme, commitBackground, commitMargin or
 * resetMargins, which write through the delegate. When the delegate declines a theme, a colour or
 * a margin, the control goes back to what the chart holds. The callbacks hold the panel through a
 * QPointer, so one that fires after the panel is gone does nothing.
 */
#include "VornTrevani/ChartPanelsViews/BackgroundInspectorPanel.h"

#include "ItemPanelRows.h"
#include "MarkSectionLayout.h"
#include "RowFocus.h"

#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/ThemePreviewPopUp.h"

#include "ChartSpec/Themes/ChartThemes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace vorn::panels {

using namespace chart;

namespace {

// Stands in the colour well for a chart without a background; commitBackground treats the two as
// equal.
constexpr Color clearColor = Color::srgb(0, 0, 0, 0);

double sideOf(const EdgeInsets& insets, BackgroundInspectorPanel::Side side)
{
    switch (side) {
    case BackgroundInspectorPanel::Side::top:
        return insets.top;
    case BackgroundInspectorPanel::Side::right:
        return insets.right;
    case BackgroundInspectorPanel::Side::bottom:
        return insets.bottom;
    case BackgroundInspectorPanel::Side::left:
        return insets.left;
    }
    return 0;
}

// Works on its own copy of the insets, so commitMargin still has the stored margins to show after
// a refusal. With top 10, right 20, bottom 30, left 40, setting Side::right to 5 gives 10, 5, 30,
// 40.
EdgeInsets withSide(EdgeInsets insets, BackgroundInspectorPanel::Side side, double value)
{
    switch (side) {
    case BackgroundInspectorPanel::Side::top:
        insets.top = value;
        break;
    case BackgroundInspectorPanel::Side::right:
        insets.right = value;
        break;
    case BackgroundInspectorPanel::Side::bottom:
        insets.bottom = value;
        break;
    case BackgroundInspectorPanel::Side::left:
        insets.left = value;
        break;
    }
    return insets;
}

// The object name is the key by which configure() finds the old rows inside a shell. Changed here
// alone, the search would find nothing and the focus could not be carried over.
inspector::InspectorControlsView* newRows()
{
    auto* rows = new inspector::InspectorControlsView;
    rows->setObjectName(QStringLiteral("BackgroundPanelRows"));
    return rows;
}

} // namespace

BackgroundInspectorPanel::BackgroundInspectorPanel(QObject* parent)
    : InspectorPanel(parent)
{
}

// Makes the shells without rows. They stay in the members because configure() puts new content
// into the same shells whenever it runs.
std::vector<inspector::CollapsibleSectionView*> BackgroundInspectorPanel::makeSections()
{
    m_themeShell = panelSection(tr("Theme"), true);
    m_backgroundShell = panelSection(tr("Background"), true);
    m_plotAreaShell = panelSection(tr("Plot Area"), true);
    return {m_themeShell, m_backgroundShell, m_plotAreaShell};
}

void BackgroundInspectorPanel::configure()
{
    // The shells must exist from here on: setContentView is called on them below without a null
    // check.
    sections();
    // The old rows and the focused control are noted before setContentView replaces the content;
    // afterwards there would be no position to restore.
    std::vector<QPointer<QWidget>> before;
    for (const auto& shell : {m_themeShell, m_backgroundShell, m_plotAreaShell})
        before.emplace_back(shell ? shell->findChild<inspector::InspectorControlsView*>(QStringLiteral("BackgroundPanelRows")) : nullptr);
    const std::optional<size_t> focused = focusedControl(before);

    // Stays true until configure() returns, restoreFocus included. A commit signalled while the
    // rows are being exchanged is dropped by commitBackground and commitMargin and does not reach
    // the chart as an edit.
    const QScopedValueRollback rebuilding(m_rebuilding, true);
    auto* theme = buildThemeContent();
    auto* background = buildBackgroundContent();
    auto* plotArea = buildPlotAreaContent();
    m_themeShell->setContentView(theme);
    m_backgroundShell->setContentView(background);
    m_plotAreaShell->setContentView(plotArea);
    restoreFocus({theme, background, plotArea}, focused);
}

inspector::InspectorControlsView* BackgroundInspectorPanel::buildThemeContent()
{
    auto* rows = newRows();
    std::vector<inspector::ThemeEntry> entries;
    // Id and name are converted with an explicit length, so the text does not have to end in a
    // null character.
    for (const ChartThemeProvider& provider : ChartThemeRegistry::all())
        entries.push_back({QString::fromUtf8(provider.themeId.data(), qsizetype(provider.themeId.size())),
            QString::fromUtf8(provider.displayName.data(), qsizetype(provider.displayName.size())), provider.theme()});
    // Without a delegate the picker is given the id "default".
    const QString current = QString::fromStdString(delegate() ? delegate()->themeId() : std::string("default"));
    const QPointer<BackgroundInspectorPanel> self(this);
    m_themePicker = rows->addThemePickerRow(entries, current, [self](const QString& themeId) {
        if (self)
            self->chooseTheme(themeId);
    });
    m_themePicker->setAccessibleName(tr("Theme"));
    return rows;
}

inspector::InspectorControlsView* BackgroundInspectorPanel::buildBackgroundContent()
{
    auto* rows = newRows();
    const QPointer<BackgroundInspectorPanel> self(this);
    // An unset background appears as the transparent colour. The first callback sends live patches
    // while the colour changes; the second ends the edit in commitBackground, which also closes
    // the live phase.
    m_color = rows->addColorRow(
        tr("Color"), chartBackgroundColor().value_or(clearColor), true,
        [self](const Color& color) {
            if (self)
                self->sendLivePatch(PropertyPatch::background(color));
        },
        [self](const Color& color) {
            if (self)
                self->commitBackground(color);
        });
    return rows;
}

inspector::InspectorControlsView* BackgroundInspectorPanel::buildPlotAreaContent()
{
    auto* rows = newRows();
    const EdgeInsets margins = chartPadding().value_or(EdgeInsets::zero());
    const QPointer<BackgroundInspectorPanel> self(this);
    const std::pair<Side, QString> sides[] = {
        {Side::top, tr("Top")}, {Side::right, tr("Right")}, {Side::bottom, tr("Bottom")}, {Side::left, tr("Left")}};
    for (const auto& [side, title] : sides) {
        // A plain copy for the lambda, since C++17 does not let a lambda capture a structured
        // binding.
        const Side edited = side;
        // The enumerator's value is the index into m_margins, here and in commitMargin, so the
        // values of Side must stay within the array.
        m_margins[size_t(side)] = addNumberRow(rows, title, {0, 1000, false}, tr("pt"), sideOf(margins, side),
            [self, edited](double value) {
                if (self)
                    self->commitMargin(edited, value);
            },
            {true});
    }
    m_reset = rows->addButton(tr("Reset to Default"), [self] {
        if (self)
            self->resetMargins();
    });
    return rows;
}

void BackgroundInspectorPanel::chooseTheme(const QString& themeId)
{
    InspectorPanelDelegate* page = delegate();
    if (!page)
        return;
    // applyTheme may leave this panel destroyed, so self is tested before a member is read again.
    const QPointer<BackgroundInspectorPanel> self(this);
    if (page->applyTheme(themeId.toStdString()) || !self)
        return;
    // Declined: the picker shows the theme in use again, at once and as the
    // inspector shows the selection anew.
    if (m_themePicker) {
        // Without the blocker, putting the old theme back could look like a new choice and lead
        // into chooseTheme again.
        const QSignalBlocker quiet(m_themePicker);
        const int index = m_themePicker->findData(QString::fromStdString(page->themeId()));
        // findData answers -1 for an id that is not in the list; the picker then stays as it is.
        if (index >= 0)
            m_themePicker->setCurrentIndex(index);
    }
    page->refreshInspector();
}

void BackgroundInspectorPanel::commitBackground(const Color& color)
{
    InspectorPanelDelegate* page = delegate();
    if (m_rebuilding || !page || !page->liveChart())
        return;
    const std::optional<Color>& current = page->liveChart()->background;
    // An unset background counts as transparent. Committing clearColor to a chart without a
    // background therefore writes nothing, while committing it over a red one is a change.
    if (current ? *current == color : color == clearColor) {
        // Let go where it began: what was previewed gives way to the chart.
        if (isInLivePhase())
            endLivePhase("__background__");
        return;
    }
    const QPointer<BackgroundInspectorPanel> self(this);
    const bool committed = page->setChartBackground(color, tr("Change Background"));
    if (!self)
        return;
    if (committed) {
        // The chart now holds the previewed colour, so the live phase is settled here, where the
        // other two exits end it.
        settleLivePhase();
        return;
    }
    // Nothing recorded: the preview gives way to the chart, and the well
    // shows the colour the chart holds.
    endLivePhase("__background__");
    if (m_color)
        m_color->setValue(chartBackgroundColor().value_or(clearColor));
}

void BackgroundInspectorPanel::commitMargin(Side side, double value)
{
    InspectorPanelDelegate* page = delegate();
    if (m_rebuilding || !page)
        return;
    // The other three sides are taken from the chart at the moment of the edit, not from the
    // fields. Unset padding reads as zero, so entering 0 for such a chart returns early and writes
    // nothing.
    const EdgeInsets margins = chartPadding().value_or(EdgeInsets::zero());
    if (sideOf(margins, side) == value)
        return;
    const QPointer<BackgroundInspectorPanel> self(this);
    if (page->setPlotMargins(withSide(margins, side, value)) || !self)
        return;
    // Refused (no plot area would remain): the stored margins again.
    if (auto* input = m_margins[size_t(side)].data())
        input->setValue(sideOf(margins, side));
}

void BackgroundInspectorPanel::resetMargins()
{
    InspectorPanelDelegate* page = delegate();
    if (!page)
        return;
    // The reset comes first, so that the refresh reads the margins as they stand after it.
    page->resetPlotArea();
    page->refreshInspector();
}

} // namespace vorn::panels
