/*
 * Holds a query definition on top of a base frame: an optional query text, grouping, filters,
 * sorting and a limit, each in an observable property. make builds one on a known base frame,
 * while fromJson knows just the base frame's id and leaves a placeholder until resolveBase
 * supplies the frame. The setters pass objectWillChange along with the new value, and the
 * subscribe methods follow a single property.
 */
#include "VornCore/Frame/DynamicFrame.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Errors/VornError.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace vorn {

// Used through make and fromJson, which supply the Private tag. The base frame's id is stored
// apart from the frame because a loaded object knows the id before it has the frame.
DynamicFrame::DynamicFrame(Private, const Uuid& id, std::string name, FlowDataFramePtr baseFrame, const Uuid& baseFrameId,
    bool baseResolved)
    : m_id(id)
    , m_name(std::move(name))
    , m_baseFrame(std::move(baseFrame))
    , m_baseFrameId(baseFrameId)
    , m_baseResolved(baseResolved)
{
}

DynamicFramePtr DynamicFrame::make(const Uuid& id, std::string name, FlowDataFramePtr baseFrame)
{
    // Must come before the id is read, which dereferences the pointer.
    if (!baseFrame)
        throw std::invalid_argument("a dynamic frame needs a base frame");
    // Read into a local first: the order in which call arguments are evaluated is not fixed, so
    // the id could otherwise be taken from a pointer already moved away.
    const Uuid baseFrameId = baseFrame->id();
    return std::make_shared<DynamicFrame>(Private{}, id, std::move(name), std::move(baseFrame), baseFrameId, true);
}

void DynamicFrame::throwUnresolved(const Uuid& id)
{
    throw VornError("Dynamic frame query references a frame that cannot be resolved: " + id.toString());
}

// --- JSON

namespace {

Json stringArray(const std::vector<std::string>& items)
{
    Json out = Json::array();
    for (const auto& item : items)
        out.push_back(item);
    return out;
}

template <class Item>
Json itemArray(const std::vector<Item>& items)
{
    Json out = Json::array();
    for (const auto& item : items)
        out.push_back(item.toJson());
    return out;
}

template <class Read>
auto readArray(const Json& object, std::string_view key, Read read)
{
    const Json& array = json::array(object, key);
    // The element type is whatever the reader returns. The call to front() sits inside decltype
    // and is never run, so an empty array is no problem.
    std::vector<decltype(read(array.front()))> out;
    out.reserve(array.size());
    for (const Json& entry : array)
        out.push_back(read(entry));
    return out;
}

int32_t readLimit(const Json& object)
{
    // Read as 64 bits and then checked, so that 2147483648 throws instead of wrapping to a
    // negative limit. Negative values within 32 bits are accepted.
    const int64_t value = json::int64(object, "limit");
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Number for \"limit\" does not fit a 32-bit integer.");
    return static_cast<int32_t>(value);
}

} // namespace

// Writes the base frame as an id, not as content, so whoever loads the result has to supply the
// frame again through resolveBase.
Json DynamicFrame::toJson() const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(m_id);
    out["name"] = name();
    // The stored id is written, not the id of m_baseFrame, so a frame saved while still unresolved
    // keeps its real reference and not the placeholder's.
    out["baseFrameId"] = vorn::toJson(m_baseFrameId);
    // Left out when there is no query; optionalString reads the missing key back as no query.
    if (query())
        out["query"] = *query();
    out["groupingColumns"] = stringArray(groupingColumns());
    out["groupingAggregates"] = itemArray(groupingAggregates());
    out["filterRules"] = vorn::toJson(filterRules());
    out["sortDescriptors"] = itemArray(sortDescriptors());
    out["limit"] = limit();
    return out;
}

DynamicFramePtr DynamicFrame::fromJson(const Json& value)
{
    json::requireObject(value, "dynamic frame");
    // All fields are read into locals before the frame is created, so a DecodingError leaves no
    // half-filled frame behind. Every key except "query" is required, empty lists included.
    const Uuid id = uuidFromJson(json::member(value, "id"), "\"id\"");
    std::string name = json::string(value, "name");
    const Uuid baseFrameId = uuidFromJson(json::member(value, "baseFrameId"), "\"baseFrameId\"");
    std::optional<std::string> query = json::optionalString(value, "query");
    auto groupingColumns = readArray(value, "groupingColumns",
        [](const Json& entry) { return json::asString(entry, "an entry of \"groupingColumns\""); });
    auto groupingAggregates = readArray(value, "groupingAggregates", GroupByAggregateItem::fromJson);
    auto filterRules = filterRulesFromJson(json::array(value, "filterRules"));
    auto sortDescriptors = readArray(value, "sortDescriptors", FrameSortDescriptor::fromJson);
    const int32_t limit = readLimit(value);

    // The document supplies the base frame after loading (resolveBase);
    // until then the placeholder only keeps baseFrame() non-null.
    auto frame = std::make_shared<DynamicFrame>(Private{}, id, std::move(name), FlowDataFrame::empty(), baseFrameId, false);
    // Set without the objectWillChange callback that the public setters pass along: the frame has
    // not been handed out yet, so nobody can be listening.
    frame->m_query.set(std::move(query));
    frame->m_groupingColumns.set(std::move(groupingColumns));
    frame->m_groupingAggregates.set(std::move(groupingAggregates));
    frame->m_filterRules.set(std::move(filterRules));
    frame->m_sortDescriptors.set(std::move(sortDescriptors));
    frame->m_limit.set(limit);
    return frame;
}

// --- Properties

void DynamicFrame::setName(std::string name)
{
    // The callback lets the property announce the change for the object as a whole, next to its
    // own subscribers. The other setters work in the same way.
    m_name.set(std::move(name), [this] { objectWillChange.emit(); });
}

Connection DynamicFrame::subscribeName(std::function<void(const std::string&)> subscriber)
{
    return m_name.subscribe(std::move(subscriber));
}

void DynamicFrame::resolveBase(FlowDataFramePtr frame)
{
    // A null frame is ignored, which keeps m_baseFrame non-null and the object marked as
    // unresolved.
    if (!frame)
        return;
    // m_baseFrameId stays as it was loaded, and no objectWillChange is emitted from here.
    m_baseFrame = std::move(frame);
    m_baseResolved = true;
}

void DynamicFrame::setQuery(std::optional<std::string> query)
{
    // Passing nullopt removes the query, and toJson then omits the key.
    m_query.set(std::move(query), [this] { objectWillChange.emit(); });
}

Connection DynamicFrame::subscribeQuery(std::function<void(const std::optional<std::string>&)> subscriber)
{
    return m_query.subscribe(std::move(subscriber));
}

void DynamicFrame::setGroupingColumns(std::vector<std::string> columns)
{
    m_groupingColumns.set(std::move(columns), [this] { objectWillChange.emit(); });
}

Connection DynamicFrame::subscribeGroupingColumns(std::function<void(const std::vector<std::string>&)> subscriber)
{
    return m_groupingColumns.subscribe(std::move(subscriber));
}

void DynamicFrame::setGroupingAggregates(std::vector<GroupByAggregateItem> aggregates)
{
    m_groupingAggregates.set(std::move(aggregates), [this] { objectWillChange.emit(); });
}

Connection DynamicFrame::subscribeGroupingAggregates(
    std::function<void(const std::vector<GroupByAggregateItem>&)> subscriber)
{
    return m_groupingAggregates.subscribe(std::move(subscriber));
}

void DynamicFrame::setFilterRules(std::vector<FilterRule> rules)
{
    // Replaces the whole list; to change a single rule, a caller passes a changed copy of the
    // list. The grouping and sorting setters take complete lists too.
    m_filterRules.set(std::move(rules), [this] { objectWillChange.emit(); });
}

Connection DynamicFrame::subscribeFilterRules(std::function<void(const std::vector<FilterRule>&)> subscriber)
{
    return m_filterRules.subscribe(std::move(subscriber));
}

void DynamicFrame::setSortDescriptors(std::vector<FrameSortDescriptor> descriptors)
{
    m_sortDescriptors.set(std::move(descriptors), [this] { objectWillChange.emit(); });
}

Connection DynamicFrame::subscribeSortDescriptors(
    std::function<void(const std::vector<FrameSortDescriptor>&)> subscriber)
{
    return m_sortDescriptors.subscribe(std::move(subscriber));
}

void DynamicFrame::setLimit(int32_t limit)
{
    // The value is handed on as it is, without a range check, so negative limits are possible here
    // just as in readLimit.
    m_limit.set(limit, [this] { objectWillChange.emit(); });
}

Connection DynamicFrame::subscribeLimit(std::function<void(const int32_t&)> subscriber)
{
    return m_limit.subscribe(std::move(subscriber));
}

} // namespace vorn
