/*
 * Ties a flow definition (source, steps and name) to its place and look on the canvas, and handles
 * its undo, its custom column paging and its storage. The name lives in the flow definition, and
 * the frame passes its changes on through a subscription made anew whenever the definition is
 * swapped. Computed state is changed through the FrameController, which the frame looks up in its
 * document by id. Saving goes through writeRecord, which keeps the last record written or loaded
 * so that it has something to fall back on when the source cannot be encoded.
 */
#include "VornTrevani/Document/DataFrame.h"

#include "VornCore/Analyses/DistributionChartData.h"
#include "VornCore/Analyses/DistributionReader.h"
#include "VornCore/Filters/FilterRule.h"
#include "VornCore/Foundation/Json.h"
#include "VornCore/Foundation/UndoManager.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Preview/Schema.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FilterValue.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Document/ProjectJson.h"
#include "VornTrevani/Document/SaveFindings.h"
#include "VornTrevani/Platform/PropertyAssignment.h"

#include "DocumentLogging.h"

#include <QPointer>

#include <algorithm>

namespace vorn {

// A frame made without a rectangle starts hidden. The id is read from flowDataFrame before the
// pointer is moved from, so m_id must stay declared ahead of m_flowDataFrame.
DataFrame::DataFrame(Document* document, FlowDataFramePtr flowDataFrame, std::optional<QRectF> rect)
    : DocumentItem(!rect.has_value())
    , m_id(flowDataFrame->id())
    , m_flowDataFrame(std::move(flowDataFrame))
    , m_rect(rect.value_or(QRectF()))
    , m_state(std::make_shared<FrameState>())
{
    setDocument(document);
    observeName();
}

DataFrame::DataFrame(const Uuid& id, FlowDataFramePtr flowDataFrame)
    : m_id(id)
    , m_flowDataFrame(std::move(flowDataFrame))
    , m_state(std::make_shared<FrameState>())
{
    observeName();
}

DataFrame::~DataFrame() = default;

std::shared_ptr<DataFrame> DataFrame::make(Document* document, FlowDataFramePtr flowDataFrame, std::optional<QRectF> rect)
{
    return std::make_shared<DataFrame>(document, std::move(flowDataFrame), rect);
}

void DataFrame::renewId(const Uuid& id)
{
    // The old id is kept to tell whether the flow definition shares it. If so, a copy gets the new
    // id and is swapped in, leaving other holders of the old definition untouched.
    const Uuid old = m_id;
    m_id = id;
    if (m_flowDataFrame->id() == old) {
        FlowDataFramePtr flow = FlowDataFrame::copy(*m_flowDataFrame);
        flow->setId(id);
        setFlowDataFrame(std::move(flow));
    }
    // The kept record must follow the new id, because writeRecord may return it unchanged;
    // otherwise a save could bring the old id back.
    if (m_lastRecord->is_object()) {
        (*m_lastRecord)["id"] = vorn::toJson(id);
        Json* flow = m_lastRecord->contains("flowDataFrame") ? &(*m_lastRecord)["flowDataFrame"] : nullptr;
        if (flow && flow->is_object() && flow->value("id", std::string()) == old.toString())
            (*flow)["id"] = vorn::toJson(id);
    }
}

// The copy gets its own flow definition under the same id as the frame. Filters, computed state,
// frameDictionary and the last saved record are not carried over.
std::shared_ptr<DataFrame> DataFrame::copying(const DataFrame& source, Document* document, std::optional<Uuid> id)
{
    FlowDataFramePtr flow = FlowDataFrame::copy(*source.m_flowDataFrame);
    const Uuid newId = id.value_or(Uuid::random());
    flow->setId(newId);
    auto copy = std::shared_ptr<DataFrame>(new DataFrame(newId, std::move(flow)));
    copy->setDocument(document);
    copy->m_rect = source.m_rect;
    copy->m_zOrder = source.m_zOrder;
    copy->setHidden(source.isHidden());
    copy->view = source.view;
    copy->showFilters = source.showFilters;
    copy->settings = source.settings;
    copy->sqlQuery = source.sqlQuery;
    return copy;
}

void DataFrame::observeName()
{
    // The stream hands over the current name on attaching: that is no change.
    auto attached = std::make_shared<bool>(false);
    // The flag is shared with the callback, which outlives this function. It is still false during
    // the first delivery, so only later names emit the signal.
    m_nameConnection = m_flowDataFrame->subscribeName([this, attached](const std::string&) {
        if (*attached)
            emit nameChanged();
    });
    *attached = true;
}

std::string DataFrame::name() const
{
    return m_flowDataFrame->name();
}

// No signal is emitted here: the subscription made in observeName does it when the flow definition
// announces the new name.
void DataFrame::setName(std::string name)
{
    if (m_flowDataFrame->name() == name)
        return;
    m_flowDataFrame->setName(std::move(name));
}

void DataFrame::setRect(const QRectF& rect)
{
    assignAndNotify(this, m_rect, rect, &DataFrame::rectChanged);
}

void DataFrame::setZOrder(double zOrder)
{
    assignAndNotify(this, m_zOrder, zOrder, &DataFrame::zOrderChanged);
}

void DataFrame::setFlowDataFrame(FlowDataFramePtr flowDataFrame)
{
    // The old name is taken before the swap because observeName swallows the new definition's
    // first delivery. Comparing the two is what makes a swap that changes the name emit
    // nameChanged.
    const std::string oldName = m_flowDataFrame->name();
    m_flowDataFrame = std::move(flowDataFrame);
    observeName();
    emit flowDataFrameChanged();
    if (m_flowDataFrame->name() != oldName)
        emit nameChanged();
}

// Null while the frame has no document or the document has no controller for it yet, so callers
// must check.
FrameController* DataFrame::controller() const
{
    const Document* owner = document();
    return owner ? owner->existingFrameController(m_id).get() : nullptr;
}

void DataFrame::setFilters(std::vector<FilterRule> filters)
{
    assignAndNotifyAlways(this, m_filters, std::move(filters), &DataFrame::filtersChanged);
}

const std::string& DataFrame::customColumnExpression() const noexcept
{
    return m_state->customColumnExpression;
}

void DataFrame::setCustomColumnExpression(std::string expression)
{
    // Without a controller the call does nothing and the new expression is not kept.
    FrameController* frameController = controller();
    if (!frameController)
        return;
    // Pages of the old expression are void (their jobs are superseded by the
    // next page's); the table shows the change with that page.
    frameController->store([&](FrameState& state) {
        state.customColumnExpression = std::move(expression);
        state.customColumnResults.clear();
        state.customColumnPagesInProgress.clear();
    });
    emit customColumnResultsReset();
    frameController->loadCustomColumnPage(customColumnPage, customColumnPreviewPageSize);
}

// The undo action calls this method again with the previous definition, so running it registers
// the reverse swap in turn. It holds that definition alive, but watches the frame through a
// QPointer and does nothing once the frame is gone.
void DataFrame::replaceFlowDataFrame(FlowDataFramePtr flowDataFrame, UndoManager* undoManager)
{
    FlowDataFramePtr previous = m_flowDataFrame;
    setFlowDataFrame(std::move(flowDataFrame));
    if (!undoManager)
        return;
    QPointer<DataFrame> self = this;
    undoManager->registerUndo(this, [self, previous, undoManager] {
        if (self)
            self->replaceFlowDataFrame(previous, undoManager);
    });
}

void DataFrame::rollback(int64_t lastKeptStep, UndoManager* undoManager)
{
    const std::vector<AnyTransform>& steps = m_flowDataFrame->transforms();
    if (steps.empty()) {
        qCInfo(lcDocument) << "Warning: No transforms to rollback to";
        return;
    }
    if (lastKeptStep >= int64_t(steps.size()) - 1)
        return;
    // With 5 steps, lastKeptStep 2 keeps the first 3, and any negative value keeps none; 4 or more
    // has already returned above.
    const auto kept = lastKeptStep < 0 ? 0 : size_t(lastKeptStep + 1);
    replaceSteps(std::vector<AnyTransform>(steps.begin(), steps.begin() + long(kept)), undoManager);
}

void DataFrame::replaceSteps(std::vector<AnyTransform> steps, UndoManager* undoManager)
{
    // Copied before setTransforms, since the undo needs the old steps. Unlike
    // replaceFlowDataFrame, this changes the current definition in place, so flowDataFrameChanged
    // is not emitted here.
    std::vector<AnyTransform> previous = m_flowDataFrame->transforms();
    m_flowDataFrame->setTransforms(std::move(steps));
    if (!undoManager)
        return;
    QPointer<DataFrame> self = this;
    undoManager->registerUndo(this, [self, previous, undoManager] {
        if (self)
            self->replaceSteps(previous, undoManager);
    });
}

void DataFrame::updateCustomColumnPages()
{
    constexpr int64_t size = customColumnPreviewPageSize;
    constexpr int64_t tolerance = customColumnPreviewPageTolerance;
    // A negative row counts as row 0. If pages had 100 rows and the tolerance were 10, row 205
    // would lie on page 2 and also ask for page 1, while row 295 would ask for page 3.
    const int64_t row = std::max<int64_t>(customColumnFirstVisibleRow, 0);
    const int64_t page = row / size;
    const int64_t start = page * size;
    const bool changed = page != customColumnPage;
    if (changed)
        customColumnPage = page;
    // The page number is already stored at this point, so a later setCustomColumnExpression loads
    // the page in view.
    if (!m_state->customColumnIndex)
        return;
    FrameController* controller = this->controller();
    if (!controller)
        return;
    if (changed)
        controller->loadCustomColumnPage(page, size);
    // The first test keeps page 0 from asking for page -1.
    if (row >= size && row <= start + tolerance)
        controller->loadCustomColumnPage(page - 1, size);
    if (row >= start + size - tolerance)
        controller->loadCustomColumnPage(page + 1, size);
}

Json DataFrame::toJson(const NonFiniteReporter& report) const
{
    return toJson(m_flowDataFrame->toJson(), report);
}

// Takes the flow part ready made, so that writeRecord can pass one with steps left out.
Json DataFrame::toJson(Json flowDataFrameJson, const NonFiniteReporter& report) const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(m_id);
    out["flowDataFrame"] = std::move(flowDataFrameJson);
    // Puts the member name in front of the field, so a bad x is reported as "rect.x".
    out["rect"] = rectToJson(m_rect, [&](const std::string& where) {
        if (report)
            report("rect." + where);
    });
    out["zOrder"] = finiteOr(m_zOrder, 0, "zOrder", report);
    out["isHidden"] = isHidden();
    out["view"] = vorn::toJson(view);
    out["showFilters"] = showFilters;
    out["settings"] = settings.toJson(report);
    out["sqlQuery"] = sqlQuery;
    if (!frameDictionary->is_null())
        out["frameDictionary"] = *frameDictionary;
    return out;
}

std::shared_ptr<DataFrame> DataFrame::fromJson(const Json& value)
{
    // Members common to both layouts are read first; the canvas fields then come either from
    // "canvasElement" or from the top level. No document is attached here.
    json::requireObject(value, "a frame");
    const Uuid id = uuidFromJson(json::member(value, "id"), "\"id\"");
    FlowDataFramePtr flow = FlowDataFrame::fromJson(json::member(value, "flowDataFrame"));
    DataFrameSettings settings = DataFrameSettings::fromJson(json::member(value, "settings"));
    std::string query = json::optionalString(value, "sqlQuery").value_or(std::string());
    Json dictionary;
    if (const Json* stored = json::optionalMember(value, "frameDictionary")) {
        json::requireObject(*stored, "\"frameDictionary\"");
        dictionary = *stored;
    }

    auto frame = std::shared_ptr<DataFrame>(new DataFrame(id, std::move(flow)));
    frame->settings = settings;
    frame->sqlQuery = std::move(query);
    frame->frameDictionary = std::move(dictionary);

    if (value.contains("canvasElement")) {
        // The older place of the canvas fields. A value that is no object is
        // not an error: the frame loads hidden with a zero rectangle.
        const Json& element = value["canvasElement"];
        if (!element.is_object()) {
            frame->setHidden(true);
            return frame;
        }
        // In this layout each canvas field may be missing and keeps its initial value, and the
        // frame is always visible.
        if (const Json* rect = json::optionalMember(element, "rect"))
            frame->m_rect = rectFromJson(*rect, "\"rect\"");
        if (const Json* zOrder = json::optionalMember(element, "zOrder"))
            frame->m_zOrder = json::asNumber(*zOrder, "\"zOrder\"");
        if (const Json* view = json::optionalMember(element, "view"))
            frame->view = frameViewFromJson(*view);
        frame->showFilters = json::optionalBoolean(element, "showFilters").value_or(false);
        frame->setHidden(false);
        return frame;
    }
    // Here the fields sit at the top level and are read without fallback values.
    frame->m_rect = rectFromJson(json::member(value, "rect"), "\"rect\"");
    frame->m_zOrder = json::number(value, "zOrder");
    frame->setHidden(json::boolean(value, "isHidden"));
    frame->view = frameViewFromJson(json::member(value, "view"));
    frame->showFilters = json::boolean(value, "showFilters");
    return frame;
}

std::shared_ptr<DataFrame> DataFrame::fromProjectRecord(const Json& value)
{
    auto frame = fromJson(value);
    // Gives writeRecord a fallback from the first save on. Frames read by fromJson alone, such as
    // pasted ones, have none until they are saved.
    frame->m_lastRecord = value;
    return frame;
}

std::optional<Json> DataFrame::writeRecord(SaveFindings& findings)
{
    const std::string where = "frame " + m_id.toString();
    Json flow;
    try {
        // Tries the whole definition first. If that cannot be encoded, the steps are written
        // singly; if the source fails as well, the last record is used, and without one the frame
        // is left out.
        flow = m_flowDataFrame->toJson();
    } catch (const EncodingError&) {
        // Write what can be written: the steps one by one, leaving out those
        // that hold a value JSON cannot hold.
        try {
            const FlowDataFrame& definition = *m_flowDataFrame;
            Json steps = Json::array();
            for (const AnyTransform& step : definition.transforms()) {
                try {
                    steps.push_back(step.toJson());
                } catch (const EncodingError& error) {
                    findings.add(where + ": a step was left out: " + error.what());
                }
            }
            flow = Json::object();
            flow["id"] = vorn::toJson(definition.id());
            flow["source"] = definition.source().toJson();
            flow["transforms"] = std::move(steps);
            flow["name"] = definition.name();
        } catch (const EncodingError& error) {
            if (!m_lastRecord->is_null()) {
                findings.add(where + ": its source cannot be written (" + error.what()
                    + "); the frame was written as it was last saved");
                // The whole earlier record is returned, so changes made since then to the
                // rectangle, settings or name are not in this save either.
                return *m_lastRecord;
            }
            findings.add(where + ": its source cannot be written (" + error.what() + "); the frame was left out of this save");
            return std::nullopt;
        }
    }
    // Kept as written, with any left-out steps missing and non-finite numbers replaced, as the
    // fallback for later saves.
    m_lastRecord = toJson(std::move(flow), findings.reporter(where));
    return *m_lastRecord;
}

// Has no step-by-step fallback like writeRecord, so an EncodingError from the flow definition
// reaches the caller.
QByteArray DataFrame::pasteboardData() const
{
    return QByteArray::fromStdString(dumpProjectJson(toJson()));
}

std::shared_ptr<DataFrame> DataFrame::fromPasteboardData(const QByteArray& data)
{
    // The explicit length means the parser does not depend on a terminating zero.
    return fromJson(parseProjectJson(std::string_view(data.constData(), size_t(data.size()))));
}

} // namespace vorn
