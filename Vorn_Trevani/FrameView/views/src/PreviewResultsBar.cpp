/*
 * Shows what a frame's preview holds and lets a person apply it, discard it or return to it from
 * the distributions. A follower calls refresh when the view state or the preview changes, and
 * refresh rewrites the title and swaps the buttons. Apply and Clear go through free functions that
 * check the frame again, so they also hold for callers other than the buttons. Filters are dealt
 * with on the frame directly, whereas query results are passed on as notifications that carry the
 * frame.
 */
#include "VornTrevani/FrameViewViews/PreviewResultsBar.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/EditorViews/FrameControllerFollower.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include "VornTrevani/Controls/NumberDisplayFormatting.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Preview/MaterializedFrame.h>

#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace vorn {

// Gives an empty string when the frame shows no filter or query preview, which refresh takes as a
// sign to leave the label alone. Without a shape there are no counts yet, so only the bare title
// is returned.
QString previewResultsTitle(const DataFrame& frame, const QLocale& locale)
{
    // The type and the counts are read through one state pointer, so they describe the same state.
    const FrameStatePtr state = frame.state();
    // Grouped as every count of the frame view is (the footer's, the row limits').
    const auto number = [&](uint64_t value) { return formatGroupedInteger(value, locale.name().toStdString()); };
    // The noun agrees with its count, as in the footer ("1 row", "2 rows").
    const auto rows = [&](uint64_t count) {
        // Only exactly 1 takes the singular; 0 reads "0 rows".
        return count == 1 ? PreviewResultsBar::tr("%1 row").arg(number(count)) : PreviewResultsBar::tr("%1 rows").arg(number(count));
    };
    const auto columns = [&](uint64_t count) {
        return count == 1 ? PreviewResultsBar::tr("%1 column").arg(number(count))
                          : PreviewResultsBar::tr("%1 columns").arg(number(count));
    };
    switch (state->previewType) {
    case PreviewType::Filters:
        if (!state->shape)
            return PreviewResultsBar::tr("Filter results");
        return PreviewResultsBar::tr("Filter results: %1").arg(rows(state->shape->nRows));
    case PreviewType::Query:
        if (!state->shape)
            return PreviewResultsBar::tr("Query results");
        // A shape of 1 row and 3 columns gives "Query results: 1 row, 3 columns".
        return PreviewResultsBar::tr("Query results: %1, %2").arg(rows(state->shape->nRows), columns(state->shape->nColumns));
    case PreviewType::DataFrame: break;
    }
    return {};
}

PreviewResultsBar::PreviewResultsBar(DataFrame& frame, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    setObjectName(QStringLiteral("PreviewResultsBar"));
    // This text stays until refresh gets a title that is not empty.
    m_title = new QLabel(tr("Preview temporal results"), this);
    m_title->setObjectName(QStringLiteral("DataFramePreviewResultsLabel"));
    m_apply = new AccessoryBarTextButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("DataFrameEditorApplyButton"));
    m_apply->setToolTip(tr("Apply changes into the dataframe (%1)")
                            .arg(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return).toString(QKeySequence::NativeText)));
    m_clear = new AccessoryBarTextButton(tr("Clear"), this);
    m_clear->setObjectName(QStringLiteral("DataFrameEditorClearButton"));
    m_clear->setToolTip(tr("Discard results (%1)").arg(QKeySequence(Qt::CTRL | Qt::Key_K).toString(QKeySequence::NativeText)));
    m_viewResults = new AccessoryBarTextButton(tr("View results"), this);
    m_viewResults->setObjectName(QStringLiteral("DataFrameViewResultsButton"));
    m_viewResults->setToolTip(tr("Back to dataframe table"));
    connect(m_apply, &QPushButton::clicked, this, &PreviewResultsBar::apply);
    connect(m_clear, &QPushButton::clicked, this, &PreviewResultsBar::clear);
    connect(m_viewResults, &QPushButton::clicked, this, &PreviewResultsBar::viewResults);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    // The stretch takes the spare width and pushes the buttons to the right; the layout leaves no
    // gap for the hidden ones.
    row->addStretch(1);
    row->addWidget(m_viewResults, 0, Qt::AlignVCenter);
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    row->addWidget(m_apply, 0, Qt::AlignVCenter);
    auto* divider = new VerticalDivider(this);
    divider->setFixedHeight(12);
    row->addWidget(divider, 0, Qt::AlignVCenter);

    // The changes are a set of flags, and either of the two tested is enough to refresh.
    m_follower = new FrameControllerFollower(frame, [this](FrameChanges changes) {
        if (changes & (FrameChangeSets::viewStateDidChange | FrameChangeSets::previewDidUpdate))
            refresh();
    }, this);
    // Sets the title and the buttons for the frame's present state, without waiting for a first
    // change.
    refresh();
}

void PreviewResultsBar::refresh()
{
    const QString title = previewResultsTitle(dataFrame(), QLocale());
    if (!title.isEmpty())
        m_title->setText(title);
    const bool distributions = dataFrame().view == FrameView::distributions;
    // View results and the Apply and Clear pair exclude each other. Only the view decides this,
    // not the preview type, which is why applying and clearing test the type themselves.
    m_viewResults->setVisible(distributions);
    m_clear->setVisible(!distributions);
    m_apply->setVisible(!distributions);
}

namespace {

// The view test matches the buttons' visibility in refresh; the type test adds that there must be
// a preview to act on.
bool offersApplyAndClear(const DataFrame& frame)
{
    return frame.state()->previewType != PreviewType::DataFrame && frame.view != FrameView::distributions;
}

} // namespace

bool applyPreviewResults(DataFrame& frame)
{
    if (!offersApplyAndClear(frame))
        return false;
    switch (frame.state()->previewType) {
    case PreviewType::Filters: {
        // A copy of the rules, independent of the frame's own list, which is emptied below.
        const std::vector<FilterRule> rules = frame.filters();
        // A frame outside a document has no undo manager, and null is passed in its place.
        applyFilterRules(frame, rules, frame.document() ? &frame.document()->undoManager() : nullptr);
        // Emptied only after the rules were handed over for applying; the other way round there
        // would be none left to read.
        frame.setFilters({});
        break;
    }
    case PreviewType::Query:
        // Named by its frame: only that frame's editor applies.
        NotificationCenter::shared().post(NotificationNames::applyQueryPreview(), &frame);
        break;
    // Already ruled out by offersApplyAndClear; it is listed so that the switch covers the type.
    case PreviewType::DataFrame: break;
    }
    // True means the request was made. For a query it does not tell whether an observer acted on
    // it.
    return true;
}

bool clearPreviewResults(DataFrame& frame)
{
    if (!offersApplyAndClear(frame))
        return false;
    switch (frame.state()->previewType) {
    // The same emptying as after applying, but without applyFilterRules, so the rules are simply
    // dropped.
    case PreviewType::Filters: frame.setFilters({}); break;
    case PreviewType::Query: NotificationCenter::shared().post(NotificationNames::clearQueryPreview(), &frame); break;
    case PreviewType::DataFrame: break;
    }
    return true;
}

void PreviewResultsBar::apply()
{
    (void)applyPreviewResults(dataFrame());
}

void PreviewResultsBar::clear()
{
    (void)clearPreviewResults(dataFrame());
}

void PreviewResultsBar::viewResults()
{
    // Looks up a controller that already exists; if there is none, the click does nothing.
    if (const auto controller = DataFrameController::existing(document(), dataFrame().id()))
        controller->setView(FrameView::preview);
}

} // namespace vorn
