/*
 * Lets an assistant read and edit one exploration chart, which it finds through the document's
 * registry by chart id. Readings wait for the page to be ready and are then checked against the
 * revision counter; edits that name an expected revision are refused once that revision is stale.
 * Changes are committed through the outlet, the shelf editor, the item edits or the insertion
 * helper, and come back as chartPushed, which advances the counter. A flag set around synchronous
 * edits, or a claim made after asynchronous ones, marks a push as the assistant's own. Results
 * arrive through callbacks carrying a value or a refusal.
 */
#include "VornTrevani/ExplorationViews/ExplorationAssistantChart.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/AssistantStateLines.h"
#include "VornTrevani/Exploration/ChartElementEdits.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/EncodingAttachment.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ShelfCommands.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationChartOutlet.h"
#include "VornTrevani/ExplorationViews/ExplorationElementInsertion.h"
#include "VornTrevani/ExplorationViews/ExplorationEncodingController.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfEditor.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameState.h"

#include "VornCharts/ChartDrawWarnings.h"
#include "VornCharts/ChartViewCore.h"

#include <ChartSpec/Items/AnnotationItem.h>
#include <ChartSpec/Items/AreaMark.h>
#include <ChartSpec/Items/BarMark.h>
#include <ChartSpec/Items/CellMark.h>
#include <ChartSpec/Items/LineMark.h>
#include <ChartSpec/Items/PointMark.h>
#include <ChartSpec/Themes/ChartThemes.h>

#include <QCollator>
#include <QCoreApplication>
#include <QTimer>

#include <numeric>

namespace vorn {

namespace {

using Refusal = AssistantChartRefusal;
using Change = IntelligenceChartEncodingChange;

// The general refusal, used when a shelf edit or chart commit reports failure without the revision
// having moved, and when a series layout is asked for that is already in place.
const char* const couldNotApply = "The chart could not apply that change \xE2\x80\x94 either its current mark and data grain "
                                  "don't support it, or the result would plot too many points.";

// A completion that runs once: the first of its callers wins (the page's
// answer or the time limit).
template <class... Args>
std::function<void(Args...)> once(std::function<void(Args...)> done)
{
    // The callback sits behind a shared pointer because std::function copies its target: copies
    // given to the page and to the timer must see the same "already used" state.
    auto held = std::make_shared<std::function<void(Args...)>>(std::move(done));
    return [held](Args... args) {
        // An emptied function marks the completion as spent, so the later caller returns without
        // effect.
        if (!*held)
            return;
        // Moved out and cleared before the call, so a callback that leads back here finds it
        // spent, and whatever it captured is released when this call ends rather than when the
        // last copy goes.
        auto run = std::move(*held);
        *held = nullptr;
        run(std::forward<Args>(args)...);
    };
}

// Exact, case-sensitive lookup against the raw values of the four axis shelves. No match gives
// nullopt, which callers turn into an "Unknown axis shelf" refusal.
std::optional<ExplorationShelfKey> axisShelf(const std::string& name)
{
    for (const ExplorationShelfKey key :
        {ExplorationShelfKey::bottom, ExplorationShelfKey::top, ExplorationShelfKey::left, ExplorationShelfKey::right})
        if (rawValue(key) == name)
            return key;
    return std::nullopt;
}

// Nullopt here means the name is unknown. Callers must keep that apart from a request that gives
// no aggregate at all, which changeAggregation passes on as a valid choice.
std::optional<AggregationType> aggregateNamed(const std::string& name)
{
    for (const AggregationType type : allAggregationTypes)
        if (rawValue(type) == name)
            return type;
    return std::nullopt;
}

// Matched against label(), unlike aggregates and chart types, which go by rawValue(). Changing the
// label text therefore changes which names the assistant may send.
std::optional<DateGroupGranularity> granularityNamed(const std::string& name)
{
    for (const DateGroupGranularity granularity : allDateGroupGranularities)
        if (label(granularity) == name)
            return granularity;
    return std::nullopt;
}

std::optional<chart::SeriesLayout> seriesLayoutNamed(const std::string& name)
{
    if (name == "stacked")
        return chart::SeriesLayout::stacked;
    if (name == "grouped")
        return chart::SeriesLayout::grouped;
    if (name == "split")
        return chart::SeriesLayout::split;
    return std::nullopt;
}

std::optional<ExplorationChartType> chartTypeNamed(const std::string& name)
{
    for (const ExplorationChartType type : allExplorationChartTypes)
        if (rawValue(type) == name)
            return type;
    return std::nullopt;
}

// The gate for channelNamed: the two lists must stay in step, since a name accepted here but not
// handled there would come out as color.
bool isVisualChannel(const std::string& name)
{
    return name == "color" || name == "size" || name == "opacity" || name == "shape" || name == "label";
}

// Anything unrecognised falls through to color, so the name must have passed isVisualChannel
// first. Otherwise a misspelt "sise" would edit the mark's color.
chart::EncodingChannel channelNamed(const std::string& name)
{
    if (name == "size")
        return chart::EncodingChannel::size;
    if (name == "opacity")
        return chart::EncodingChannel::opacity;
    if (name == "shape")
        return chart::EncodingChannel::shape;
    if (name == "label")
        return chart::EncodingChannel::label;
    return chart::EncodingChannel::color;
}

// For message text only: quotation marks inside the text are not escaped, so the result is not fit
// for building JSON.
std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The elements a user places (and may remove): texts, rectangles, pictures
// and annotations, an annotation's label or one of its lines, a mark's data
// labels. Axes, marks and legends are the chart's structure.
bool isUserPlacedChartElement(const chart::Chart& chart, const std::string& id)
{
    // A plain id counts when it names a text, rectangle, image or annotation item. An id that
    // names no item gives false, so a removal of something already gone is refused.
    auto userItem = [&](std::string_view itemId) {
        const chart::ChartItem* item = findItem(chart, itemId);
        if (!item)
            return false;
        const chart::ChartItemKind kind = item->kind();
        return kind == chart::ChartItemKind::text || kind == chart::ChartItemKind::rect
            || kind == chart::ChartItemKind::image || kind == chart::ChartItemKind::annotation;
    };
    auto isAnnotation = [&](std::string_view itemId) {
        const chart::ChartItem* item = findItem(chart, itemId);
        return item && item->kind() == chart::ChartItemKind::annotation;
    };
    // The part names an annotation id may carry; another part name makes the id not removable.
    static const std::vector<std::string> components = {"line", "startLine", "endLine", "top", "right", "bottom", "left"};
    // Once the id splits into an item and a component, the answer is final: the item part must be
    // non-empty and name an annotation, and the component must be in the list. There is no
    // fall-through to the suffix checks below.
    if (const auto component = splitAnnotationComponent(id))
        return !component->first.empty() && isAnnotation(component->first)
            && std::find(components.begin(), components.end(), component->second) != components.end();
    const std::string labelSuffix = "::label";
    const std::string labelsSuffix = "::labels";
    // The strict size comparison demands something in front of the suffix. For "m1::labels" the
    // item looked up is "m1"; a bare "::labels" skips this branch and ends as a plain item id.
    if (id.size() > labelsSuffix.size() && id.compare(id.size() - labelsSuffix.size(), labelsSuffix.size(), labelsSuffix) == 0) {
        const chart::ChartItem* mark = findItem(chart, id.substr(0, id.size() - labelsSuffix.size()));
        // Two conditions on the mark: its kind must offer a label at all, and a label must be set
        // at present. A mark without data labels has nothing to remove.
        return mark && markLabel(*mark) && markLabel(*mark)->has_value();
    }
    // The singular suffix belongs to annotations: "a1::label" passes when "a1" is an annotation,
    // and is refused when it is a bar mark.
    if (id.size() > labelSuffix.size() && id.compare(id.size() - labelSuffix.size(), labelSuffix.size(), labelSuffix) == 0)
        return isAnnotation(id.substr(0, id.size() - labelSuffix.size()));
    return userItem(id);
}


// A hex colour text: white space around it and every "#" dropped, then
// three digits (each doubled), six or eight.
std::optional<chart::Color> hexColor(const std::string& text)
{
    // Nullopt covers both a foreign character and a wrong length. "#1af" becomes "11aaff",
    // "#11aaff80" keeps its eight digits, and "#12345" is refused because five digits match no
    // form.
    QString digits = QString::fromStdString(text).trimmed();
    digits.remove(QLatin1Char('#'));
    for (const QChar c : digits)
        if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c))
            return std::nullopt;
    if (digits.size() == 3)
        digits = QString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
    if (digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    // Reads two hex digits starting at position i and scales them to the range 0 to 1, so "ff"
    // gives 1.0 and "80" gives 128/255, about 0.502. Six digits leave alpha at 1.0; with eight,
    // the last pair sets it.
    auto part = [&](int i) { return digits.mid(i, 2).toInt(nullptr, 16) / 255.0; };
    return chart::Color::srgb(part(0), part(2), part(4), digits.size() == 8 ? part(6) : 1.0);
}

// The colour binding of a bar, line, area, point or cell mark (a line's is
// its stroke).
chart::ColorBinding* markColor(chart::ChartItem& item)
{
    if (auto* bar = item.as<chart::BarMark>())
        return &bar->fill;
    if (auto* line = item.as<chart::LineMark>())
        return &line->stroke;
    if (auto* area = item.as<chart::AreaMark>())
        return &area->fill;
    if (auto* point = item.as<chart::PointMark>())
        return &point->fill;
    if (auto* cell = item.as<chart::CellMark>())
        return &cell->fill;
    return nullptr;
}

// Two parallel lists: labels[i] names the slot whose color is colors[i]. Both must keep the same
// length, since the recolor functions find a position in one and write to the other.
struct ColorSlots {
    std::vector<std::string> labels;
    std::vector<chart::Color> colors;
};

// The palette the inspector's colour rows show: one per domain value of an
// ordinal scale of 2 to 200 values, else one per range colour.
ColorSlots colorSlots(const chart::ColorScaleSpec& scale)
{
    ColorSlots palette;
    const auto& domain = scale.domain;
    // Slots per domain value need a non-empty range, both for the choice of colors and for the
    // modulo below. A one-value domain, one above 200 values or a non-ordinal scale is listed by
    // range color instead.
    if (scale.kind == chart::ColorScaleKind::ordinal && domain && domain->size() >= 2 && domain->size() <= 200
        && !scale.range.empty()) {
        for (size_t i = 0; i < domain->size(); ++i) {
            const chart::LiteralValue& value = (*domain)[i];
            // The label is also the name the assistant must use for a category. "%g" drops
            // trailing zeros, so the number 3.0 is listed as "3" and 2.50 as "2.5".
            palette.labels.push_back(value.numberValue() ? QString::asprintf("%g", *value.numberValue()).toStdString()
                                                       : std::get<std::string>(value.value));
            // The range repeats when the domain is longer: five values over three colors take
            // range entries 0, 1, 2, 0, 1. The palette thus holds the color each value has now,
            // even where two share one.
            palette.colors.push_back(scale.range[i % scale.range.size()]);
        }
        return palette;
    }
    for (size_t i = 0; i < scale.range.size(); ++i) {
        // Numbered from 1 for display, so range entry 0 is "Color 1". The text is translated, so
        // category names for these slots follow the interface language.
        palette.labels.push_back(QCoreApplication::translate("vorn::ExplorationAssistantChart", "Color %1")
                                   .arg(i + 1)
                                   .toStdString());
        palette.colors.push_back(scale.range[i]);
    }
    return palette;
}

// Keeps a scale's range at two or more colors: a single color is doubled, and an empty list
// becomes two mid grays.
std::vector<chart::Color> rangeOf(std::vector<chart::Color> colors)
{
    if (colors.size() >= 2)
        return colors;
    if (colors.size() == 1)
        return {colors[0], colors[0]};
    const chart::Color gray = chart::Color::srgb(0.5, 0.5, 0.5, 1);
    return {gray, gray};
}

} // namespace

ExplorationAssistantChart::ExplorationAssistantChart(ExplorationChartOutlet& outlet, ExplorationChartCommit& commit,
    ExplorationShelfEditor& shelves, ExplorationChartLoading& loading, ExplorationItemEdits& items,
    ExplorationElementInsertion& insertion, charts::ChartViewCore& chartView, Document& document)
    : QObject(&outlet)
    , m_outlet(outlet)
    , m_commit(commit)
    , m_shelves(shelves)
    , m_loading(loading)
    , m_items(items)
    , m_insertion(insertion)
    , m_chartView(&chartView)
    , m_document(&document)
    , m_chartId(commit.exploration().id())
{
    // Every chart state shown (a commit, an undo or redo) is a revision; only
    // the assistant's own keep its readings usable.
    connect(&commit, &ExplorationChartCommit::chartPushed, this, [this] {
        // Taken before advance(), which may move oldestUsable. The push is noted under the number
        // it is about to get, with the limit that held before it, so that answerOnCommit can later
        // claim it for the assistant.
        m_latestPush = {m_revisions.revision + 1, m_revisions.oldestUsable};
        // The flag tells whose push this is. It is true only while a method here runs a
        // synchronous edit, so a push from a user action or from an undo counts as foreign.
        m_revisions.advance(m_applyingAgentEdit);
    });
    // Rows count as pending from the hand-over to the view until the page reports its data
    // summary; awaitDataMount waits for that span to end.
    connect(&outlet, &ExplorationChartOutlet::chartDataHandedToView, this, [this] { m_mount.markPending(); });
    if (charts::ChartViewCore* view = m_chartView) {
        connect(view, &charts::ChartViewCore::didReceiveDataSummary, this, [this] { m_mount.markMounted(); });
        // A draw without warnings leaves none to report.
        auto* drawWarnings = new charts::ChartDrawWarnings(*view, this);
        connect(drawWarnings, &charts::ChartDrawWarnings::drawCompleted, this,
            [this](const std::vector<charts::ChartValidationWarning>& warnings) {
                // The list is replaced at each completed draw, so warnings() reports the last
                // finished draw and not a change still waiting to be drawn.
                m_warnings.clear();
                for (const auto& warning : warnings)
                    m_warnings.push_back({warning.code, warning.itemId, warning.message});
            });
    }
    AssistantChartRegistry::of(document).add(m_chartId, this);
}

ExplorationAssistantChart::~ExplorationAssistantChart()
{
    // The registry is reached through the document, so without a document there is nothing to
    // leave. Passing this object along with the id names which entry is meant.
    if (m_document)
        AssistantChartRegistry::of(*m_document).remove(m_chartId, this);
    // Readers still waiting for rows hear that the chart went (the
    // controller is being taken apart: nothing of it is touched now).
    m_gone = true;
    // Runs the waiting readers, and must come after m_gone is set. A QPointer to this object is
    // cleared only in QObject's own destructor, so during this call the readers still see a
    // non-null self and depend on m_gone to stop.
    m_mount.markMounted();
}

// Supplied after construction. Until then changeVisual refuses to bind a column to a mark's
// channel, while clearing one works without the controller.
void ExplorationAssistantChart::setEncodingController(ExplorationEncodingController* encodings)
{
    m_encodings = encodings;
}

std::string ExplorationAssistantChart::chartId() const
{
    return m_chartId.toString();
}

std::vector<IntelligenceChartWarning> ExplorationAssistantChart::warnings() const
{
    return m_warnings;
}

// Nullopt means the revision may still be edited against. The refusal carries both numbers, the
// one expected and the one now current.
std::optional<AssistantChartRefusal> ExplorationAssistantChart::staleRefusal(int64_t expectedRevision) const
{
    if (m_revisions.accepts(expectedRevision))
        return std::nullopt;
    return Refusal::stale(expectedRevision, m_revisions.revision);
}

bool ExplorationAssistantChart::sourceHasColumn(const std::string& column) const
{
    return m_loading.sourceColumnFacts().has(column);
}

void ExplorationAssistantChart::awaitRendererReady(std::function<void(bool)> done)
{
    charts::ChartViewCore* view = m_chartView;
    // With no view, or with a page already ready, the answer comes before this method returns;
    // callers must not count on a later turn of the event loop.
    if (!view)
        return done(false);
    if (view->isRendererReady())
        return done(true);
    // The page and the timer share one run-once answer. If the limit passes first the caller hears
    // false, and a page that becomes ready afterwards changes nothing.
    auto answer = once<bool>(std::move(done));
    view->whenRendererReady(answer);
    QTimer::singleShot(m_pageWaitMs, this, [answer] { answer(false); });
}

void ExplorationAssistantChart::awaitDataMount(std::function<void(bool)> done)
{
    auto answer = once<bool>(std::move(done));
    // The wait is registered before the pending check. When nothing is pending, no timer is
    // started; otherwise the caller gets false once the time limit passes without a data summary.
    m_mount.wait([answer] { answer(true); });
    if (m_mount.isPending())
        QTimer::singleShot(m_pageWaitMs, this, [answer] { answer(false); });
}

// ---------------------------------------------------------------- reading

void ExplorationAssistantChart::intelligenceChartOutline(Done<IntelligenceChartSnapshot> done)
{
    const auto& live = m_commit.liveChart();
    if (!live)
        return done(Refusal::unavailable());
    QPointer<ExplorationAssistantChart> self(this);
    // The chart is copied into the callback, because the live chart may be replaced while the page
    // gets ready. A reference would then point at a different or destroyed chart.
    awaitRendererReady([self, chart = *live, done](bool ready) {
        if (!self)
            return done(Refusal::unavailable());
        if (!ready)
            return done(Refusal::notReady());
        // The outline waits for the rows as well as the page, unlike the detail reading, which
        // needs the renderer alone. Running into either time limit gives "not ready" instead of a
        // partial outline.
        self->awaitDataMount([self, chart, done](bool mounted) {
            if (!self || self->m_gone)
                return done(Refusal::unavailable());
            if (!mounted)
                return done(Refusal::notReady());
            charts::ChartViewCore* view = self->m_chartView;
            if (!view)
                return done(Refusal::unavailable());
            // The revision the answer will be labelled with, noted just before the page is asked,
            // so a push during the request can be noticed afterwards.
            const int64_t read = self->m_revisions.revision;
            view->chartOutlineForSpec(chart, [self, read, done](std::optional<QString> outline) {
                if (!self)
                    return done(Refusal::unavailable());
                // A push in between does not by itself spoil the answer. With read at 7, an
                // outline is still given at revision 8 while oldestUsable is 7 or lower; once
                // oldestUsable has risen to 8 it is refused as stale.
                if (read < self->m_revisions.oldestUsable)
                    return done(Refusal::stale(read, self->m_revisions.revision));
                if (!outline)
                    return done(Refusal::unavailable());
                std::string text = outline->toStdString();
                // The page's outline comes from the chart spec; shelves, aggregation and filters
                // are appended from the exploration's own state, one line each, as shown when the
                // answer arrives.
                const ExplorationChartStates shown = self->m_shelves.shownStates();
                const auto lines = assistantStateLines(shown.shelfLayout, shown.aggregate, shown.filters);
                for (const std::string& line : lines)
                    text += "\n" + line;
                done(IntelligenceChartSnapshot {self->chartId(), read, std::move(text)});
            });
        });
    });
}

// Follows the outline's pattern of copy, wait, note the revision and check it on return, but skips
// the wait for rows. An answer without detail is taken to mean that the item is not available.
void ExplorationAssistantChart::intelligenceChartDetail(const std::string& itemId, Done<std::string> done)
{
    const auto& live = m_commit.liveChart();
    if (!live)
        return done(Refusal::unavailable());
    QPointer<ExplorationAssistantChart> self(this);
    awaitRendererReady([self, chart = *live, itemId, done](bool ready) {
        if (!self)
            return done(Refusal::unavailable());
        if (!ready)
            return done(Refusal::notReady());
        charts::ChartViewCore* view = self->m_chartView;
        if (!view)
            return done(Refusal::unavailable());
        const int64_t read = self->m_revisions.revision;
        view->chartDetailForSpec(chart, QString::fromStdString(itemId), [self, read, itemId, done](std::optional<QString> detail) {
            if (!self)
                return done(Refusal::unavailable());
            if (read < self->m_revisions.oldestUsable)
                return done(Refusal::stale(read, self->m_revisions.revision));
            if (!detail)
                return done(Refusal::itemUnavailable(itemId));
            done(detail->toStdString());
        });
    });
}

// ---------------------------------------------------------------- property edits

void ExplorationAssistantChart::applyIntelligenceChartEdits(const std::string& editsJSON, int64_t expectedRevision,
    const std::string& actionName, Done<IntelligenceChartMutation> done)
{
    // Checked first so that a stale request costs no page work, and again in the callback, as the
    // chart may change while the page computes the edit.
    if (auto stale = staleRefusal(expectedRevision))
        return done(*stale);
    const auto& live = m_commit.liveChart();
    if (!live)
        return done(Refusal::unavailable());
    charts::ChartViewCore* view = m_chartView;
    if (!view)
        return done(Refusal::rejected("Chart renderer is not ready."));
    QPointer<ExplorationAssistantChart> self(this);
    // The page only works out the edited chart; nothing is stored until the commit in the
    // callback. A refusal up to that point leaves the live chart as it was.
    view->chartApplyEdits(*live, QString::fromStdString(editsJSON),
        [self, expectedRevision, actionName, done](charts::AgentChartEditOutcome outcome) {
            if (!self)
                return done(Refusal::unavailable());
            // A change outside the assistant while the page worked: the
            // answer is dropped.
            if (auto stale = self->staleRefusal(expectedRevision))
                return done(*stale);
            if (const auto* refused = std::get_if<charts::AgentChartAccessError>(&outcome))
                return done(Refusal::rejected(refused->message.toStdString()));
            const auto& result = std::get<charts::AgentChartEditResult>(outcome);
            // The flag must span exactly the commit: the chartPushed handler reads it while the
            // commit runs. Left off, the push would count as foreign; left on, a later user edit
            // would count as the assistant's.
            self->m_applyingAgentEdit = true;
            const bool committed = self->m_outlet.commitChartKeepingRows(result.chart, QString::fromStdString(actionName));
            self->m_applyingAgentEdit = false;
            if (!committed)
                return done(Refusal::rejected("The edited chart could not be stored."));
            IntelligenceChartMutation mutation;
            mutation.chartId = self->chartId();
            // Read after the commit, so it includes the push just made and can serve as the
            // expected revision of the next edit.
            mutation.revision = self->m_revisions.revision;
            // When the page describes no changes, its outline stands in, so that the body still
            // tells the state of the chart.
            mutation.body = {IntelligenceChartMutationBody::Kind::changes,
                result.changes.empty() ? result.outline : result.changes};
            // Taken from the edit's own result rather than from m_warnings, which is filled by a
            // draw that may not have finished yet.
            for (const auto& warning : result.warnings)
                mutation.warnings.push_back({warning.code, warning.itemId, warning.message});
            done(std::move(mutation));
        });
}

// ---------------------------------------------------------------- encoding changes

void ExplorationAssistantChart::performChange(const Change& change, const QString& actionName,
    const FilterRuleMaker& filterRule, ChangeDone done)
{
    // Binding an axis is the one change allowed without a live chart. The cases below that
    // dereference live rely on this check, so a new kind added to the exception must not need the
    // chart.
    const auto& live = m_commit.liveChart();
    if (!live && change.kind != Change::Kind::bindAxis)
        return done(Refusal::unavailable());
    // Made before the change is dispatched, because it notes the current revision. Handlers call
    // done directly to refuse a request, and committed to report how an attempted edit ended.
    const Committed committed = answerOnCommit(done);
    switch (change.kind) {
    case Change::Kind::bindAxis:
    case Change::Kind::clearAxis: return changeAxis(change, actionName, committed, done);
    case Change::Kind::setChartType: {
        const auto type = chartTypeNamed(change.name);
        if (!type)
            return done(Refusal::rejected("Unknown chart type " + quoted(change.name) + "."));
        m_shelves.changeChartType(*type, actionName, committed);
        return;
    }
    case Change::Kind::setSeries:
    case Change::Kind::clearSeries:
    case Change::Kind::setSeriesLayout: return changeSeries(change, actionName, committed, done);
    case Change::Kind::setAggregate:
    case Change::Kind::setGrouping:
    case Change::Kind::setGranularity: return changeAggregation(change, actionName, committed, done);
    case Change::Kind::clearVisual:
    case Change::Kind::bindVisual: return changeVisual(change, *live, actionName, committed, done);
    case Change::Kind::setColorPalette:
    case Change::Kind::setCategoryColor: return changeColors(change, *live, actionName, committed, done);
    case Change::Kind::setFilter:
    case Change::Kind::clearFilter: return changeFilter(change, *live, filterRule, committed, done);
    }
}

ExplorationAssistantChart::Committed ExplorationAssistantChart::answerOnCommit(ChangeDone done)
{
    // The starting point for both later questions: whether this change pushed something, and, if
    // it failed, whether something else moved the chart meanwhile.
    const int64_t before = m_revisions.revision;
    QPointer<ExplorationAssistantChart> self(this);
    // The exploration's own edits answer whether a chart was committed; a
    // commit answers right after its push, so the latest push is this
    // change's (a user's edit pushed while its rows loaded stays the user's).
    return [self, before, done](bool ok) {
        if (ok) {
            // From revision 4, a successful edit pushes 5 while the flag is off, as rows may load
            // first. The claim then hands over 5 with the oldest usable revision from before that
            // push. When an edit succeeds without a push, 5 > 4 does not hold and nothing is
            // claimed.
            if (self && self->m_latestPush.revision > before)
                self->m_revisions.claimAsAgentEdit(self->m_latestPush.revision, self->m_latestPush.oldestUsableBefore);
            return done(std::nullopt);
        }
        // A failure after the revision moved is reported as stale, which tells the assistant to
        // read again. With the revision unchanged, the cause lies in the change itself.
        if (self && self->m_revisions.revision != before)
            return done(Refusal::stale(before, self->m_revisions.revision));
        done(Refusal::rejected(couldNotApply));
    };
}

namespace {

Refusal unknownShelf(const std::string& shelf)
{
    return Refusal::rejected("Unknown axis shelf " + quoted(shelf) + ".");
}

Refusal noColumn(const std::string& column)
{
    return Refusal::rejected("The dataset has no column named " + quoted(column) + ".");
}

} // namespace

void ExplorationAssistantChart::changeAxis(const Change& change, const QString& actionName, const Committed& committed,
    const ChangeDone& done)
{
    const auto shelf = axisShelf(change.shelf);
    if (!shelf)
        return done(unknownShelf(change.shelf));
    const std::optional<std::string> bound = m_shelves.boundColumn(*shelf);
    // Requests that would change nothing are refused, not accepted silently: binding the column
    // already on the shelf, or clearing an empty shelf. Callers that chain changes must leave such
    // steps out beforehand.
    if (change.kind == Change::Kind::bindAxis) {
        const std::string column = change.column.value_or("");
        if (!sourceHasColumn(column))
            return done(noColumn(column));
        if (bound == column)
            return done(Refusal::rejected(change.shelf + " is already bound to " + quoted(column) + "."));
        m_shelves.bindColumn(*shelf, column, actionName, committed);
    } else {
        if (!bound)
            return done(Refusal::rejected(change.shelf + " is already clear."));
        // An absent column is how the shelf editor is told to clear, so both kinds take the same
        // route and report through the same committed callback.
        m_shelves.bindColumn(*shelf, std::nullopt, actionName, committed);
    }
}

void ExplorationAssistantChart::changeSeries(const Change& change, const QString& actionName, const Committed& committed,
    const ChangeDone& done)
{
    // Read from the shown states, and used for each of the three kinds to detect a request that
    // has no effect or nothing to work on.
    const ShelfLayout layout = m_shelves.shownStates().shelfLayout;
    if (change.kind == Change::Kind::setSeries) {
        const std::string column = change.column.value_or("");
        if (!sourceHasColumn(column))
            return done(noColumn(column));
        if (layout.seriesColumn == column)
            return done(Refusal::rejected("Series is already bound to " + quoted(column) + "."));
        return m_shelves.commands().setSeriesColumn(column, actionName, committed);
    }
    if (change.kind == Change::Kind::clearSeries) {
        if (!layout.seriesColumn)
            return done(Refusal::rejected("The chart has no active series to clear."));
        return m_shelves.commands().setSeriesColumn(std::nullopt, actionName, committed);
    }
    // A layout arranges the series, so without a series column there is nothing to apply it to.
    // This comes before the name check, so a missing series is reported even if the layout name is
    // also unknown.
    if (!layout.seriesColumn)
        return done(Refusal::rejected("Set a series column before changing its layout."));
    const auto seriesLayout = seriesLayoutNamed(change.name);
    if (!seriesLayout)
        return done(Refusal::rejected("Unknown series layout " + quoted(change.name) + "."));
    if (layout.seriesLayout == *seriesLayout)
        return done(Refusal::rejected(couldNotApply));
    m_shelves.commands().setSeriesLayout(*seriesLayout, actionName, committed);
}

void ExplorationAssistantChart::changeAggregation(const Change& change, const QString& actionName,
    const Committed& committed, const ChangeDone& done)
{
    if (change.kind == Change::Kind::setAggregate) {
        const auto shelf = axisShelf(change.shelf);
        if (!shelf)
            return done(unknownShelf(change.shelf));
        std::optional<AggregationType> aggregation;
        // A missing aggregate is passed on as nullopt, while a name that cannot be resolved is
        // refused. Without the inner check, a misspelt aggregate would look the same as a request
        // with none.
        if (change.aggregation) {
            aggregation = aggregateNamed(*change.aggregation);
            if (!aggregation)
                return done(Refusal::rejected("Unknown aggregate " + quoted(*change.aggregation) + "."));
        }
        return m_shelves.commands().setShelfAggregate(*shelf, aggregation, actionName, committed);
    }
    if (change.kind == Change::Kind::setGrouping) {
        // Only a column that is given has to exist in the source; an absent one goes on to
        // addGroupColumn as nullopt.
        if (change.column && !sourceHasColumn(*change.column))
            return done(noColumn(*change.column));
        return m_shelves.commands().addGroupColumn(change.column, actionName, committed);
    }
    const ExplorationChartStates shown = m_shelves.shownStates();
    const std::string column = change.column.value_or("");
    const auto& explicitColumns = shown.shelfLayout.explicitGroupColumns;
    const auto& grouping = shown.aggregate.groupingColumns;
    // The column may be grouped in two ways, added explicitly to the shelf layout or present in
    // the aggregate's grouping columns, and either one is enough. Comparison is exact, including
    // case.
    if (std::find(explicitColumns.begin(), explicitColumns.end(), column) == explicitColumns.end()
        && std::find(grouping.begin(), grouping.end(), column) == grouping.end())
        return done(Refusal::rejected(
            quoted(column) + " is not a grouping column; set the grouping before its granularity."));
    const auto granularity = granularityNamed(change.granularity);
    if (!granularity)
        return done(Refusal::rejected("Unknown granularity " + quoted(change.granularity) + "."));
    m_shelves.commands().setGranularity(column, *granularity, actionName, committed);
}

void ExplorationAssistantChart::changeVisual(const Change& change, const chart::Chart& live, const QString& actionName,
    const Committed& committed, const ChangeDone& done)
{
    const ExplorationChartStates shown = m_shelves.shownStates();
    if (change.kind == Change::Kind::clearVisual) {
        if (!isVisualChannel(change.channel))
            return done(Refusal::rejected("Unknown visual channel " + quoted(change.channel) + "."));
        const chart::EncodingChannel channel = channelNamed(change.channel);
        // The current column encodings of the chart; mark and channel must both match one of them.
        // Without this test, clearing an unbound channel would commit a chart that differs in
        // nothing the request asked for.
        const auto attributes = encodingAttributes(live, shown.aggregate);
        const bool bound = std::any_of(attributes.begin(), attributes.end(),
            [&](const ExplorationEncodingAttribute& a) { return a.markId == change.markId && a.channel == channel; });
        if (!bound)
            return done(Refusal::rejected("Mark " + quoted(change.markId) + " has no " + change.channel
                + " column encoding to clear."));
        // Removed at once, as the attribute pill's Remove does.
        return committed(m_outlet.commitChartKeepingRows(
            chartClearingEncoding(live, change.markId, channel, chart::ChartThemeRegistry::theme("")), actionName));
    }
    if (!sourceHasColumn(change.column.value_or("")))
        return done(noColumn(change.column.value_or("")));
    if (!isVisualChannel(change.channel))
        return done(Refusal::rejected("Unknown visual channel " + quoted(change.channel) + "."));
    // With an active series its column drives the color encoding, so the series has to be cleared
    // through changeSeries first. Other channels are not affected by this rule.
    if (change.channel == "color" && shown.shelfLayout.seriesColumn)
        return done(Refusal::rejected("Clear the active series before replacing its color encoding."));
    if (!m_encodings)
        return done(Refusal::rejected("Binding a column to a mark's " + change.channel
            + " is not available here; ask the user to drop the column on the mark."));
    // The page says whether the column can drive that channel of the
    // mark; an unknown mark or an unsupported binding commits nothing.
    m_encodings->encodeColumn(*change.column, channelNamed(change.channel), change.markId, actionName, committed);
}

namespace {

Refusal notHex(const std::string& text)
{
    return Refusal::rejected(quoted(text) + " is not a hex color (#RGB, #RRGGBB, or #RRGGBBAA).");
}

// The palette's colours replaced by `texts` in the order the inspector
// lists its slots: by label, as the file manager sorts names.
std::optional<Refusal> recolorPalette(ColorSlots& palette, const std::vector<std::string>& texts)
{
    // The texts are parsed completely before a slot is written, so one bad color refuses the list
    // and leaves the palette as it was.
    std::vector<chart::Color> colors;
    for (const std::string& text : texts) {
        const auto color = hexColor(text);
        if (!color)
            return notHex(text);
        colors.push_back(*color);
    }
    // Sorts slot positions instead of the slots, because the colors must stay in domain order when
    // they go back into the scale.
    std::vector<size_t> order(palette.labels.size());
    std::iota(order.begin(), order.end(), size_t(0));
    QCollator collator;
    // Numeric mode puts "Color 2" before "Color 10", which a plain text comparison would reverse.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return collator.compare(QString::fromStdString(palette.labels[a]), QString::fromStdString(palette.labels[b])) < 0;
    });
    // Labels "b", "a", "c" give the order 1, 0, 2, so two texts, red then green, color "a" red and
    // "b" green while "c" keeps its color. Texts beyond the number of slots are ignored.
    for (size_t i = 0; i < colors.size() && i < order.size(); ++i)
        palette.colors[order[i]] = colors[i];
    return std::nullopt;
}

// One category's slot given the colour `text`.
std::optional<Refusal> recolorCategory(ColorSlots& palette, const std::string& category, const std::string& text)
{
    const auto color = hexColor(text);
    if (!color)
        return notHex(text);
    // The category must equal a label exactly, case included; for repeated labels the first slot
    // is taken. The refusal lists the available labels so that the assistant can correct the name.
    const auto found = std::find(palette.labels.begin(), palette.labels.end(), category);
    if (found == palette.labels.end()) {
        std::string labels;
        for (const std::string& label : palette.labels)
            labels += (labels.empty() ? "" : ", ") + label;
        return Refusal::rejected("No color slot named " + quoted(category) + ". Available: " + labels + ".");
    }
    palette.colors[size_t(found - palette.labels.begin())] = *color;
    return std::nullopt;
}

} // namespace

void ExplorationAssistantChart::changeColors(const Change& change, const chart::Chart& live, const QString& actionName,
    const Committed& committed, const ChangeDone& done)
{
    // The work is done on a copy, with mark, binding and field pointing into it. A refusal further
    // down simply drops the copy, and edited.items must not grow or shrink while those pointers
    // are in use.
    chart::Chart edited = live;
    chart::ChartItem* mark = nullptr;
    for (auto& candidate : edited.items)
        if (candidate.id() == change.markId) {
            mark = &candidate;
            break;
        }
    chart::ColorBinding* binding = mark ? markColor(*mark) : nullptr;
    // Only a color bound to a column has a scale to recolor. A missing mark, a mark kind without a
    // color and a fixed color all end in the same refusal.
    auto* field = binding ? std::get_if<chart::ColorBinding::Field>(&binding->binding) : nullptr;
    if (!field)
        return done(Refusal::rejected("Mark " + quoted(change.markId)
            + " has no column-driven color to recolor. Bind a column to its color channel first."));
    ColorSlots palette = colorSlots(field->scale);
    const std::optional<Refusal> refused = change.kind == Change::Kind::setColorPalette
        ? recolorPalette(palette, change.colors)
        : recolorCategory(palette, change.category, change.color);
    if (refused)
        return done(*refused);
    // The range is rewritten from the slots, keeping kind and domain. Five categories that shared
    // three repeating colors get a range of five, so recoloring one no longer touches another that
    // used the same entry.
    field->scale = chart::ColorScaleSpec::unchecked(field->scale.kind, rangeOf(palette.colors), field->scale.domain);
    committed(m_outlet.commitChartKeepingRows(edited, actionName));
}

// Named as the Filter shelf names its edits, whatever the assistant's reason.
void ExplorationAssistantChart::changeFilter(const Change& change, const chart::Chart&,
    const FilterRuleMaker& filterRule, const Committed& committed, const ChangeDone& done)
{
    // A copy of the complete filter state is edited and handed over as a whole, so filters on
    // other columns must be carried along and are kept unless the change concerns them.
    ExplorationFilterState filters = m_shelves.shownStates().filters;
    if (change.kind == Change::Kind::setFilter) {
        const auto frame = m_loading.sourceFrame();
        const auto state = frame ? frame->state() : nullptr;
        if (!state || !state->schema)
            return done(Refusal::rejected("The chart has no dataset to filter."));
        // The maker turns the request into a rule using the source schema. Without a maker, as in
        // performChanges, or when it yields no rule, the change is refused with no reason text.
        const std::optional<FilterRule> rule = filterRule ? filterRule(change, *state->schema) : std::nullopt;
        if (!rule)
            return done(Refusal::rejected({}));
        bool replaced = false;
        for (auto& entry : filters.entries)
            if (entry.column == rule->column) {
                // A new rule replaces the column's existing rules instead of joining them: a
                // column with two rules is left with this one. A column not yet filtered gets a
                // new entry at the end.
                entry.rules = {*rule};
                replaced = true;
                break;
            }
        if (!replaced)
            filters.entries.push_back({rule->column, {*rule}});
    } else if (filters.entries.empty()) {
        return done(Refusal::rejected("The chart has no filters to clear."));
    } else if (!change.column) {
        // Clearing without naming a column removes the filters of all columns.
        filters.entries.clear();
    } else {
        const QString wanted = QString::fromStdString(*change.column);
        const auto found = std::find_if(filters.entries.begin(), filters.entries.end(), [&](const auto& entry) {
            // The name is compared without regard to case, so "region" finds a filter on "Region".
            return QString::fromStdString(entry.column).compare(wanted, Qt::CaseInsensitive) == 0;
        });
        if (found == filters.entries.end()) {
            std::string columns;
            for (const auto& entry : filters.entries)
                columns += (columns.empty() ? "" : ", ") + entry.column;
            return done(Refusal::rejected(quoted(*change.column) + " has no chart filter. Filtered columns: " + columns + "."));
        }
        // Copied out of the entry, because erase_if moves and destroys entries while its predicate
        // still compares against this name. The stored spelling is used, so just the entries with
        // the same name as the match are removed.
        const std::string column = found->column;
        std::erase_if(filters.entries, [&](const auto& entry) { return entry.column == column; });
    }
    m_shelves.editFilters(filters, tr("Update Filter"), committed);
}

void ExplorationAssistantChart::applyIntelligenceChartEncodingChange(const Change& change, int64_t expectedRevision,
    const std::string& actionName, const FilterRuleMaker& filterRule, Done<IntelligenceChartMutation> done)
{
    if (auto stale = staleRefusal(expectedRevision))
        return done(*stale);
    QPointer<ExplorationAssistantChart> self(this);
    // The change itself answers with nothing but success or a refusal. On success the chart is
    // read back, so the assistant gets the outline and revision that follow its change.
    performChange(change, QString::fromStdString(actionName), filterRule,
        [self, done](std::optional<AssistantChartRefusal> refusal) {
            if (!self)
                return done(Refusal::unavailable());
            if (refusal)
                return done(*refusal);
            // The change is committed by now, so a refusal from here on concerns the reading. The
            // outline waits for the page and the rows, which may have to load again after the
            // change.
            self->intelligenceChartOutline([self, done](AssistantChartOutcome<IntelligenceChartSnapshot> outline) {
                if (const auto* refused = std::get_if<Refusal>(&outline))
                    return done(*refused);
                if (!self)
                    return done(Refusal::unavailable());
                const auto& snapshot = std::get<IntelligenceChartSnapshot>(outline);
                done(IntelligenceChartMutation {snapshot.chartId, snapshot.revision,
                    {IntelligenceChartMutationBody::Kind::outline, snapshot.outline}, self->warnings()});
            });
        });
}

// Runs the changes one after another, each starting once the one before has been answered, since a
// later one may depend on the state an earlier one leaves. The first refusal ends the chain;
// changes already made stay. An empty list counts as success.
void ExplorationAssistantChart::performChanges(std::vector<Change> changes, const QString& actionName, ChangeDone done)
{
    if (changes.empty())
        return done(std::nullopt);
    // A copy, because erasing the front element would leave a reference to it pointing at the next
    // change.
    const Change first = changes.front();
    changes.erase(changes.begin());
    QPointer<ExplorationAssistantChart> self(this);
    // The lambda is mutable so that the remaining changes can be moved on to the next round; in a
    // const lambda std::move would quietly copy them. No filter maker is passed, so a setFilter in
    // the list would be refused.
    performChange(first, actionName, {},
        [self, rest = std::move(changes), actionName, done](std::optional<AssistantChartRefusal> refusal) mutable {
            if (refusal || !self)
                return done(refusal ? refusal : std::optional<AssistantChartRefusal>(Refusal::unavailable()));
            self->performChanges(std::move(rest), actionName, done);
        });
}

void ExplorationAssistantChart::bindIntelligenceChartAxes(const std::string& horizontalAxis, const std::string& verticalAxis,
    const std::optional<std::string>& series, const std::string& actionName, Done<bool> done)
{
    // Must come before the bound columns are read below, as the comparisons that decide which
    // changes are needed rely on the filled-in layout.
    m_shelves.commands().hydrateShelfLayoutIfNeeded();
    std::vector<Change> changes;
    auto bind = [&](const char* shelf, const std::string& column) {
        // A binding already in place is left out, since changeAxis would refuse it and so end the
        // chain. If bottom already holds the wanted column, only left is bound.
        if (m_shelves.boundColumn(*axisShelf(shelf)) == column)
            return;
        Change change;
        change.kind = Change::Kind::bindAxis;
        change.shelf = shelf;
        change.column = column;
        changes.push_back(change);
    };
    // The axes go ahead of the series: performChange lets an axis binding through without a live
    // chart, while a series change needs one. With nothing to change, the list stays empty and the
    // caller still gets true.
    bind("bottom", horizontalAxis);
    bind("left", verticalAxis);
    if (series && m_shelves.shownStates().shelfLayout.seriesColumn != *series) {
        Change change;
        change.kind = Change::Kind::setSeries;
        change.column = *series;
        changes.push_back(change);
    }
    performChanges(std::move(changes), QString::fromStdString(actionName), [done](std::optional<AssistantChartRefusal> refusal) {
        if (refusal)
            return done(*refusal);
        done(true);
    });
}

// ---------------------------------------------------------------- elements

void ExplorationAssistantChart::addIntelligenceChartItem(const std::string& kind, const std::optional<std::string>& text,
    const std::optional<std::string>& propertiesJSON, int64_t expectedRevision, const std::string& actionName,
    Done<IntelligenceChartMutation> done)
{
    if (auto stale = staleRefusal(expectedRevision))
        return done(*stale);
    const auto& live = m_commit.liveChart();
    if (!live)
        return done(Refusal::unavailable());
    // Answered before the kind is looked up, so an image request gets directions for the user
    // instead of an unknown-kind message or an attempt to insert.
    if (kind == "image")
        return done(Refusal::rejected("Images must be added by the user (drag one from the file manager or use the toolbar's Add "
                                      "Image button)."));
    const auto elementKind = elementKindFromRawValue(kind);
    if (!elementKind)
        return done(Refusal::rejected("Unknown chart item kind " + quoted(kind) + "."));
    // A legend explains a color, size or shape encoding, so without a source for one it is refused
    // before anything is inserted.
    if (*elementKind == ExplorationElementKind::legend && !defaultLegendSource(*live))
        return done(Refusal::rejected("A legend needs a column bound to color, size, or shape. Bind one first."));
    // Inserted as the toolbar inserts it: a legend 16 points in from the top
    // right, a text centred, an annotation laid out from the chart's data,
    // one undo step, the new item selected on the page.
    const chart::ItemPosition position = *elementKind == ExplorationElementKind::legend
        ? chart::ItemPosition::relative(chart::Anchor::topRight, -16, 16)
        : chart::ItemPosition::relative(chart::Anchor::center, 0, 0);
    // The insertion must count as the assistant's own push. Otherwise the expected revision passed
    // on to the property edit below would already be stale, and the new element would be taken
    // away again.
    m_applyingAgentEdit = true;
    // The text is used for a text element alone; for other kinds a given text is dropped and the
    // insertion gets none.
    const std::optional<std::string> inserted = m_insertion.insertElement(*elementKind, position,
        *elementKind == ExplorationElementKind::text && text ? std::optional<QString>(QString::fromStdString(*text))
                                                              : std::nullopt);
    m_applyingAgentEdit = false;
    if (!inserted)
        return done(Refusal::rejected("The chart could not add a " + std::string(elementKindTitle(*elementKind)) + "."));
    const std::string id = *inserted;

    QPointer<ExplorationAssistantChart> self(this);
    if (propertiesJSON) {
        // Builds a one-entry edit list. For id "t1" and properties {"x":4} it reads
        // [{"itemId":"t1","set":{"x":4}}]. The id is turned into a JSON string by dump(), while
        // the properties are inserted as they are and must already be a JSON object.
        const std::string edits = "[{\"itemId\":" + Json(id).dump() + ",\"set\":" + *propertiesJSON + "}]";
        applyIntelligenceChartEdits(edits, expectedRevision, actionName,
            [self, id, done](AssistantChartOutcome<IntelligenceChartMutation> outcome) {
                // Undoes the insertion when the properties are refused, if this object still
                // exists. The deletion is flagged as the assistant's own, like the insertion, and
                // the caller receives the refusal from the property edit.
                if (std::holds_alternative<Refusal>(outcome) && self) {
                    // The element stands only with its properties.
                    self->m_applyingAgentEdit = true;
                    self->m_items.deleteElement(id);
                    self->m_applyingAgentEdit = false;
                }
                done(std::move(outcome));
            });
        return;
    }
    // Without properties there is no edit result to report, so the new item's detail is read from
    // the page and returned as the description of the change.
    intelligenceChartDetail(id, [self, done](AssistantChartOutcome<std::string> detail) {
        if (const auto* refused = std::get_if<Refusal>(&detail))
            return done(*refused);
        if (!self)
            return done(Refusal::unavailable());
        done(IntelligenceChartMutation {self->chartId(), self->m_revisions.revision,
            {IntelligenceChartMutationBody::Kind::changes, std::get<std::string>(detail)}, self->warnings()});
    });
}

void ExplorationAssistantChart::removeIntelligenceChartItem(const std::string& itemId, int64_t expectedRevision,
    Done<IntelligenceChartMutation> done)
{
    if (auto stale = staleRefusal(expectedRevision))
        return done(*stale);
    const auto& live = m_commit.liveChart();
    if (!live)
        return done(Refusal::unavailable());
    // Checked against the live chart before anything is touched, so an axis, a mark, a legend or
    // an unknown id leaves the chart unchanged.
    if (!isUserPlacedChartElement(*live, itemId))
        return done(Refusal::rejected(quoted(itemId)
            + " can't be removed \xE2\x80\x94 axes, marks, and legends are chart structure, not user-placed elements."));
    // The flag covers the deletion, so the push it causes keeps the assistant's earlier readings
    // usable. The revision in the answer is read afterwards and therefore includes that push.
    m_applyingAgentEdit = true;
    m_items.deleteElement(itemId);
    m_applyingAgentEdit = false;
    done(IntelligenceChartMutation {chartId(), m_revisions.revision,
        {IntelligenceChartMutationBody::Kind::changes, "removed: " + quoted(itemId)}, warnings()});
}

} // namespace vorn
