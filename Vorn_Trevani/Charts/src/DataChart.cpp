/*
 * Holds a chart as a document item, in two layers: typed members for what this code interprets,
 * and the JSON record it was read from, which keeps the rest. Reading fills both, setters change
 * the members and signal it, and writing lays the members over the record again. A state that does
 * not read gets its default, while its stored form is written back until a setter replaces it.
 * Placement on the canvas lives in an optional link. Older files with separate canvas charts are
 * merged into this form while reading.
 */
#include "VornTrevani/Charts/DataChart.h"

#include "VornTrevani/Charts/AppearanceTheme.h"
#include "VornTrevani/Charts/ChartTitle.h"

#include "VornCore/Foundation/Json.h"
#include "ChartsLogging.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentIntegrity.h"
#include "VornTrevani/Document/ProjectJson.h"
#include "VornTrevani/Document/ProjectReading.h"
#include "VornTrevani/Document/SaveFindings.h"

#include <QSettings>

#include <algorithm>
#include <functional>

namespace vorn {

Json CanvasChartLink::toJson(const NonFiniteReporter& report) const
{
    Json out = Json::object();
    // DataChart recognizes its canvas link by this text when reading, writing and replacing links.
    out["type"] = "canvas";
    out["id"] = vorn::toJson(id);
    out["rect"] = rectToJson(rect, report);
    out["zOrder"] = finiteOr(zOrder, 0, "zOrder", report);
    return out;
}

// Does not look at "type"; the callers check it before they come here.
CanvasChartLink CanvasChartLink::fromJson(const Json& value)
{
    json::requireObject(value, "a canvas link");
    CanvasChartLink link;
    link.id = uuidFromJson(json::member(value, "id"), "\"id\"");
    link.rect = rectFromJson(json::member(value, "rect"), "\"rect\"");
    link.zOrder = json::number(value, "zOrder");
    return link;
}

// A new chart takes the theme last applied, or the appearance's default when that setting is
// missing or empty. Charts read from a file go through the other constructor and do not look at
// the settings.
DataChart::DataChart(Document* document, std::string name, std::optional<Uuid> datasetFrameId)
    : m_id(Uuid::random())
    , m_name(std::move(name))
    , m_datasetFrameId(datasetFrameId)
{
    setDocument(document);
    *m_record = Json::object();
    (*m_record)["schemaVersion"] = 3;
    const QVariant lastApplied = QSettings().value(QString::fromLatin1(lastAppliedThemeKey));
    // A setting of another type is no theme id.
    if (lastApplied.typeId() == QMetaType::QString && !lastApplied.toString().isEmpty())
        m_themeId = lastApplied.toString().toStdString();
    else
        m_themeId = appearanceDefaultThemeId();
}

namespace {

// Held in a function-local static, so it exists before its first use even when another file's
// static initialization asks for it.
std::function<std::string()>& appearanceThemeProvider()
{
    static std::function<std::string()> provider;
    return provider;
}

} // namespace

// Without a provider, or when the provider answers with empty text, the theme is "default".
std::string appearanceDefaultThemeId()
{
    const std::function<std::string()>& provider = appearanceThemeProvider();
    std::string id = provider ? provider() : std::string();
    return id.empty() ? std::string("default") : id;
}

void setAppearanceThemeProvider(std::function<std::string()> provider)
{
    appearanceThemeProvider() = std::move(provider);
}

// Sets just the id and the record; fromJson and convertLegacyCanvasCharts fill in the other
// members.
DataChart::DataChart(const Uuid& id, Json record)
    : m_id(id)
    , m_record(std::move(record))
{
}

std::shared_ptr<DataChart> DataChart::make(Document* document, std::string name, std::optional<Uuid> datasetFrameId)
{
    return std::make_shared<DataChart>(document, std::move(name), datasetFrameId);
}

void DataChart::setName(std::string name)
{
    if (m_name == name)
        return;
    // The old name is kept because the title can be recognized only by the text it was made from.
    const std::string before = std::exchange(m_name, std::move(name));
    // The title inside the chart still reading the old name reads the new
    // one (the rename's undo gives it back the same way); chartChanged
    // redraws what shows the stored chart.
    if (m_chartSpecJSON)
        if (auto renamed = chartSpecFollowingRename(*m_chartSpecJSON, before, m_name)) {
            m_chartSpecJSON = std::move(*renamed);
            emit chartChanged();
        }
    // Sent after the title has been handled, so a listener finds the new name and the updated
    // chart together.
    emit nameChanged();
}

// A chart that is not on the canvas has a null rectangle.
QRectF DataChart::rect() const
{
    return m_canvasLink ? m_canvasLink->rect : QRectF();
}

// Without a canvas link there is no place to store a position, so the call does nothing. setZOrder
// keeps the same rule.
void DataChart::setRect(const QRectF& rect)
{
    if (!m_canvasLink || m_canvasLink->rect == rect)
        return;
    m_canvasLink->rect = rect;
    emit rectChanged();
}

double DataChart::zOrder() const
{
    return m_canvasLink ? m_canvasLink->zOrder : 0;
}

void DataChart::setZOrder(double zOrder)
{
    if (!m_canvasLink || m_canvasLink->zOrder == zOrder)
        return;
    m_canvasLink->zOrder = zOrder;
    emit zOrderChanged();
}

// An equal value returns before the signal, here and in the setters below, so a listener that sets
// the same value again does not start a loop.
void DataChart::setDatasetFrameId(std::optional<Uuid> id)
{
    if (m_datasetFrameId == id)
        return;
    m_datasetFrameId = id;
    emit chartChanged();
}

void DataChart::setDynamicFrameId(std::optional<Uuid> id)
{
    if (m_dynamicFrameId == id)
        return;
    m_dynamicFrameId = id;
    emit chartChanged();
}

void DataChart::setChartSpecJSON(std::optional<std::string> spec)
{
    if (m_chartSpecJSON == spec)
        return;
    m_chartSpecJSON = std::move(spec);
    emit chartChanged();
}

void DataChart::setThemeId(std::string themeId)
{
    if (m_themeId == themeId)
        return;
    m_themeId = std::move(themeId);
    emit chartChanged();
}

void DataChart::setPlotsAllPoints(bool plotsAllPoints)
{
    if (m_plotsAllPoints == plotsAllPoints)
        return;
    m_plotsAllPoints = plotsAllPoints;
    // The document is told of the change here as well as the listeners; a chart that belongs to no
    // document just signals.
    if (Document* owner = document())
        owner->updateChangeCount(Document::ChangeKind::done);
    emit plotsAllPointsChanged();
}

namespace {

// Links of kinds this version does not know, kept in the record.
bool hasOtherLinks(const Json& record)
{
    // An empty array counts as no links: setCanvasLink leaves one behind when it removes the last
    // link.
    const auto it = record.find("links");
    return it != record.end() && it->is_array() && !it->empty();
}

} // namespace

// Name, theme, visibility, interaction state and the all-points switch are not looked at, so a
// chart that was merely renamed or given another theme still counts as pristine.
bool DataChart::isPristine(const Uuid& frameId) const
{
    return m_datasetFrameId == frameId && !m_chartSpecJSON && !m_dynamicFrameId && !m_canvasLink
        && m_shelfLayout == ShelfLayout::defaultLayout() && m_aggregateState == ExplorationAggregateState::empty()
        && m_filterState.entries.empty() && !hasOtherLinks(*m_record);
}

namespace {

// Items of other kinds, and null ones, fail the cast and are passed over. The order of the items
// decides which of several fitting charts is returned.
DataChartPtr firstChartWhere(const std::vector<DocumentItemPtr>& items, const std::function<bool(const DataChart&)>& fits)
{
    for (const DocumentItemPtr& item : items)
        if (auto chart = std::dynamic_pointer_cast<DataChart>(item); chart && fits(*chart))
            return chart;
    return nullptr;
}

} // namespace

DataChartPtr pristineChart(const std::vector<DocumentItemPtr>& items, const Uuid& frameId)
{
    return firstChartWhere(items, [&](const DataChart& chart) { return chart.isPristine(frameId); });
}

DataChartPtr firstChartOfFrame(const std::vector<DocumentItemPtr>& items, const Uuid& frameId)
{
    return firstChartWhere(items, [&](const DataChart& chart) { return chart.datasetFrameId() == frameId; });
}

void DataChart::setShelfLayout(ShelfLayout layout)
{
    // Has to come before the comparison. After a failed read the member holds the default, so
    // setting the default returns early; were the key still listed then, toJson would go on
    // writing the unreadable text. The three setters below follow the same order.
    markReadable("shelfLayout");
    if (m_shelfLayout == layout)
        return;
    m_shelfLayout = std::move(layout);
    emit chartChanged();
}

void DataChart::setAggregateState(ExplorationAggregateState state)
{
    markReadable("aggregateState");
    if (m_aggregateState == state)
        return;
    m_aggregateState = std::move(state);
    emit chartChanged();
}

void DataChart::setFilterState(ExplorationFilterState state)
{
    markReadable("filterState");
    if (m_filterState == state)
        return;
    m_filterState = std::move(state);
    emit chartChanged();
}

void DataChart::setInteractionState(ExplorationInteractionState state)
{
    markReadable("interactionState");
    if (m_interactionState == state)
        return;
    m_interactionState = std::move(state);
    emit chartChanged();
}

// Read from the record on each call, as no member holds it. Settings that do not read count as
// none here, while the record keeps them.
std::optional<ChartExportSettings> DataChart::chartExportSettings() const
{
    const auto it = m_record->find("chartExportSettings");
    if (it == m_record->end() || it->is_null())
        return std::nullopt;
    try {
        return ChartExportSettings::fromJson(*it);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void DataChart::updateChartExportSettings(const ChartExportSettings& settings)
{
    // Stored settings that do not read compare as none and so are replaced, even by default ones.
    if (chartExportSettings() == settings)
        return;
    (*m_record)["chartExportSettings"] = settings.toJson();
    if (Document* owner = document())
        owner->updateChangeCount(Document::ChangeKind::done);
    emit chartChanged();
}

void DataChart::markReadable(const char* key)
{
    std::erase(m_unreadableStates, std::string(key));
}

namespace {

bool isListed(const std::vector<std::string>& keys, const char* key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The state under `key`: its default when absent or null; nullopt when it
// does not read.
template <class State, class Read>
std::optional<State> readState(const Json& record, const char* key, Read&& read)
{
    // Catches DecodingError alone; an exception of another type leaves readStates and the reading
    // of the chart.
    const Json* stored = json::optionalMember(record, key);
    if (!stored)
        return State {};
    try {
        return read(*stored);
    } catch (const DecodingError&) {
        // The stored text is the user's: name only the state.
        qCInfo(lcCharts) << "A chart's" << key << "does not read; it gets the default state";
        return std::nullopt;
    }
}

} // namespace

void DataChart::readStates()
{
    // The list describes the current record, so it is emptied before the states are read afresh.
    m_unreadableStates.clear();
    // Read first, because a missing shelf layout is derived from the aggregate state below.
    const auto aggregate = readState<ExplorationAggregateState>(*m_record, "aggregateState",
        [](const Json& v) { return ExplorationAggregateState::fromJson(v); });
    if (!aggregate)
        m_unreadableStates.emplace_back("aggregateState");
    m_aggregateState = aggregate.value_or(ExplorationAggregateState::empty());
    // Three cases: a layout that reads is used, one that is present but does not read gives the
    // default layout and is listed, and an absent or null one is worked out from the aggregate
    // state.
    if (json::optionalMember(*m_record, "shelfLayout")) {
        const auto layout = readState<ShelfLayout>(*m_record, "shelfLayout",
            [](const Json& v) { return ShelfLayout::fromJson(v); });
        if (!layout)
            m_unreadableStates.emplace_back("shelfLayout");
        m_shelfLayout = layout.value_or(ShelfLayout::defaultLayout());
    } else {
        m_shelfLayout = shelfLayoutFromAggregateState(m_aggregateState);
    }
    const auto filters = readState<ExplorationFilterState>(*m_record, "filterState",
        [](const Json& v) { return ExplorationFilterState::fromJson(v); });
    if (!filters)
        m_unreadableStates.emplace_back("filterState");
    m_filterState = filters.value_or(ExplorationFilterState::empty());
    const auto interactions = readState<ExplorationInteractionState>(*m_record, "interactionState",
        [](const Json& v) { return ExplorationInteractionState::fromJson(v); });
    if (!interactions)
        m_unreadableStates.emplace_back("interactionState");
    m_interactionState = interactions.value_or(ExplorationInteractionState::empty());
}

std::vector<std::string> DataChart::linkTypes() const
{
    std::vector<std::string> types;
    // Goes through toJson rather than the record, so a canvas link set since reading is counted
    // too.
    const Json record = toJson();
    if (const auto links = record.find("links"); links != record.end() && links->is_array())
        for (const Json& link : *links) {
            // A link that is not an object, or has no text as its type, gives an empty string, so
            // the result still has one entry per link in the same order.
            const auto type = link.is_object() ? link.find("type") : link.end();
            types.push_back(link.is_object() && type != link.end() && type->is_string() ? type->get<std::string>() : std::string());
        }
    return types;
}

void DataChart::setCanvasLink(std::optional<CanvasChartLink> link)
{
    if (m_canvasLink == link)
        return;
    // The canvas links are taken out of the record. If they stayed, toJson would still write the
    // old one after the link had been removed.
    Json links = Json::array();
    if (const auto it = m_record->find("links"); it != m_record->end() && it->is_array())
        for (const Json& stored : *it)
            if (!(stored.is_object() && stored.value("type", Json()) == "canvas"))
                links.push_back(stored);
    // toJson() writes m_canvasLink after the other links.
    (*m_record)["links"] = std::move(links);
    // Taken before the link is replaced, so the rectangle and z-order signals go out only on a
    // real change. A new link id at the same place sends chartChanged alone.
    const QRectF oldRect = rect();
    const double oldZ = zOrder();
    m_canvasLink = std::move(link);
    if (rect() != oldRect)
        emit rectChanged();
    if (zOrder() != oldZ)
        emit zOrderChanged();
    emit chartChanged();
}

Json DataChart::toJson(const NonFiniteReporter& report) const
{
    // The members this item interprets come first, always in the same order;
    // the ones a later version added follow as they were stored, then the links.
    static constexpr const char* known[] = {"schemaVersion", "id", "name", "datasetFrameId", "dynamicFrameId",
        "chartSpecJSON", "themeId", "aggregateState", "shelfLayout", "filterState", "interactionState",
        "plotsAllPoints", "chartExportSettings", "isHidden", "links"};
    Json out = Json::object();
    out["schemaVersion"] = 3;
    out["id"] = vorn::toJson(m_id);
    out["name"] = m_name;
    if (m_datasetFrameId)
        out["datasetFrameId"] = vorn::toJson(*m_datasetFrameId);
    if (m_dynamicFrameId)
        out["dynamicFrameId"] = vorn::toJson(*m_dynamicFrameId);
    if (m_chartSpecJSON)
        out["chartSpecJSON"] = *m_chartSpecJSON;
    out["themeId"] = m_themeId;
    // An unreadable state is written back as it was stored.
    const auto state = [&](const char* key, Json current) {
        // The lookup with at() relies on the key being in the record. readStates lists a key only
        // when the record has a value for it, and the legacy conversion copies the record and the
        // list together.
        out[key] = isListed(m_unreadableStates, key) ? m_record->at(key) : std::move(current);
    };
    state("aggregateState", m_aggregateState.toJson());
    state("shelfLayout", m_shelfLayout.toJson());
    state("filterState", m_filterState.toJson());
    state("interactionState", m_interactionState.toJson());
    out["plotsAllPoints"] = m_plotsAllPoints;
    // Passed on as stored, without being interpreted, so settings that do not read survive a save.
    if (const Json* settings = json::optionalMember(*m_record, "chartExportSettings"))
        out["chartExportSettings"] = *settings;
    out["isHidden"] = isHidden();
    // The members written above are left out here so that the record cannot undo them: a
    // datasetFrameId since set to none would otherwise return from its stored value. A member
    // newly written above therefore has to be added to the list of known names as well.
    for (const auto& member : m_record->items()) {
        const std::string& key = member.key();
        if (std::none_of(std::begin(known), std::end(known), [&key](const char* name) { return key == name; }))
            out[key] = member.value();
    }
    // Bring the first canvas link up to date; every other link as stored.
    Json links = Json::array();
    // The first canvas link is replaced where it stands, so the order is kept: other, canvas,
    // other, canvas becomes other, current link, other, second canvas link.
    bool canvasWritten = false;
    if (const auto it = m_record->find("links"); it != m_record->end() && it->is_array()) {
        for (const Json& stored : *it) {
            const bool isCanvas = stored.is_object() && stored.value("type", Json()) == "canvas";
            if (isCanvas && !canvasWritten && m_canvasLink) {
                links.push_back(m_canvasLink->toJson(report));
                canvasWritten = true;
            } else if (isCanvas) {
                // Read and written again, so it keeps just the members CanvasChartLink has. Links
                // of other types are passed on whole.
                links.push_back(CanvasChartLink::fromJson(stored).toJson(report));
            } else {
                links.push_back(stored);
            }
        }
    }
    // A link set through setCanvasLink has no place in the record yet, so it goes to the end.
    if (m_canvasLink && !canvasWritten)
        links.push_back(m_canvasLink->toJson(report));
    if (!links.empty())
        out["links"] = std::move(links);
    return out;
}

// Copies by writing and reading again, so unreadable states and members of later versions come
// along. The copy loses its links and is visible even when its source is hidden.
std::shared_ptr<DataChart> DataChart::copying(Document* document, const DataChart& source)
{
    Json record = source.toJson();
    record.erase("links");
    record["isHidden"] = false;
    auto copy = fromJson(record);
    // Done after reading, since fromJson needs an "id" and gives the copy that of its source.
    copy->renewId(Uuid::random());
    copy->setDocument(document);
    return copy;
}

std::shared_ptr<DocumentItem> DataChart::canvasCopy() const
{
    if (!m_canvasLink)
        return nullptr;
    auto copy = copying(document(), *this);
    // Set directly, because copying has dropped the links. The copy lies at the same place and
    // z-order under a link id of its own, and no signal is sent. A chart off the canvas has no
    // canvas copy.
    copy->m_canvasLink = CanvasChartLink {Uuid::random(), m_canvasLink->rect, m_canvasLink->zOrder};
    return copy;
}

std::shared_ptr<DataChart> DataChart::fromJson(const Json& value)
{
    json::requireObject(value, "a chart");
    // Read for the check alone: the number is not used, and toJson writes 3 whatever was stored.
    if (json::optionalMember(value, "schemaVersion"))
        (void)json::int64(value, "schemaVersion");
    const Uuid id = uuidFromJson(json::member(value, "id"), "\"id\"");
    auto chart = std::shared_ptr<DataChart>(new DataChart(id, value));
    chart->m_name = json::string(value, "name");
    if (const Json* dataset = json::optionalMember(value, "datasetFrameId"))
        chart->m_datasetFrameId = uuidFromJson(*dataset, "\"datasetFrameId\"");
    if (const Json* dynamic = json::optionalMember(value, "dynamicFrameId"))
        chart->m_dynamicFrameId = uuidFromJson(*dynamic, "\"dynamicFrameId\"");
    chart->m_chartSpecJSON = json::optionalString(value, "chartSpecJSON");
    // A stored chart without a theme gets "default", not the theme last applied that a new chart
    // starts with.
    chart->m_themeId = json::optionalString(value, "themeId").value_or("default");
    chart->m_plotsAllPoints = json::optionalBoolean(value, "plotsAllPoints").value_or(false);
    chart->setHidden(json::optionalBoolean(value, "isHidden").value_or(false));
    chart->readStates();
    if (const Json* links = json::optionalMember(value, "links")) {
        json::requireArray(*links, "\"links\"");
        for (const Json& link : *links) {
            json::requireObject(link, "a chart link");
            // Links of other types need no member: they stay in the record, from which toJson
            // writes them back.
            if (json::string(link, "type") != "canvas")
                continue;
            // Parsed before the test, so a malformed second canvas link fails the chart too,
            // although just the first one is kept.
            CanvasChartLink canvas = CanvasChartLink::fromJson(link);
            if (!chart->m_canvasLink)
                chart->m_canvasLink = canvas;
        }
    }
    return chart;
}

// Reads the older form of a chart on the canvas: an entry of its own that names its exploration by
// id and carries the position, name and visibility.
LegacyCanvasChart LegacyCanvasChart::fromJson(const Json& value)
{
    json::requireObject(value, "a canvas chart");
    LegacyCanvasChart chart;
    chart.id = uuidFromJson(json::member(value, "id"), "\"id\"");
    chart.name = json::string(value, "name");
    chart.explorationId = uuidFromJson(json::member(value, "explorationId"), "\"explorationId\"");
    chart.rect = rectFromJson(json::member(value, "rect"), "\"rect\"");
    chart.zOrder = json::number(value, "zOrder");
    chart.isHidden = json::optionalBoolean(value, "isHidden").value_or(false);
    return chart;
}

// Each exploration named by an older canvas entry is replaced, in its place, by one chart joining
// the two; the others pass through as the same objects. The explorations handed in are not
// changed.
std::vector<DataChartPtr> convertLegacyCanvasCharts(const std::vector<DataChartPtr>& explorations,
    const std::vector<LegacyCanvasChart>& legacy)
{
    if (legacy.empty())
        return explorations;
    std::vector<DataChartPtr> out;
    out.reserve(explorations.size());
    size_t converted = 0;
    for (const DataChartPtr& exploration : explorations) {
        // The first entry naming the exploration wins; further ones for it are not converted.
        const auto entry = std::find_if(legacy.begin(), legacy.end(),
            [&](const LegacyCanvasChart& candidate) { return candidate.explorationId == exploration->id(); });
        if (entry == legacy.end()) {
            out.push_back(exploration);
            continue;
        }
        // Starting from the whole record carries over what has no member, such as the export
        // settings. The links go, because the entry supplies the canvas link.
        Json record = *exploration->m_record;
        if (auto it = record.find("links"); it != record.end())
            record.erase(it);
        // The chart takes the id of the canvas entry, and the exploration's own id does not appear
        // in the result.
        auto chart = std::shared_ptr<DataChart>(new DataChart(entry->id, std::move(record)));
        chart->setDocument(exploration->document());
        chart->m_name = entry->name;
        chart->setHidden(entry->isHidden);
        chart->m_datasetFrameId = exploration->m_datasetFrameId;
        chart->m_dynamicFrameId = exploration->m_dynamicFrameId;
        chart->m_chartSpecJSON = exploration->m_chartSpecJSON;
        chart->m_themeId = exploration->m_themeId;
        chart->m_plotsAllPoints = exploration->m_plotsAllPoints;
        chart->m_shelfLayout = exploration->m_shelfLayout;
        chart->m_aggregateState = exploration->m_aggregateState;
        chart->m_filterState = exploration->m_filterState;
        chart->m_interactionState = exploration->m_interactionState;
        // Must go with the record: toJson uses this list to decide which states to write back as
        // stored.
        chart->m_unreadableStates = exploration->m_unreadableStates;
        chart->m_canvasLink = CanvasChartLink{entry->id, entry->rect, entry->zOrder};
        out.push_back(std::move(chart));
        ++converted;
    }
    // With three entries, two naming one exploration and the third naming none, one is converted
    // and 3 - 1 = 2 are reported as dropped.
    if (converted < legacy.size())
        qCInfo(lcCharts, "%zu older canvas chart(s) naming no chart, or one named already, were dropped", legacy.size() - converted);
    return out;
}

std::optional<Json> DataChart::writeRecord(SaveFindings& findings)
{
    // The reporter carries the chart's id, so a finding can be traced to the chart it came from.
    return toJson(findings.reporter("chart " + m_id.toString()));
}

// An id that is not set is no violation; only a set one that the audit does not recognize is
// recorded.
void DataChart::auditReferences(IntegrityAudit& audit) const
{
    using Kind = DocumentIntegrityViolation::Kind;
    if (m_datasetFrameId && !audit.isFrame(*m_datasetFrameId))
        audit.addViolation(Kind::explorationDataset, m_id, *m_datasetFrameId);
    if (m_dynamicFrameId && !audit.isDynamicFrame(*m_dynamicFrameId))
        audit.addViolation(Kind::explorationDynamicFrame, m_id, *m_dynamicFrameId);
}

std::vector<std::string> DataChart::imageAssetIds() const
{
    return chartImageAssetIds(m_chartSpecJSON);
}

// Names the array the charts are stored in and the older one read along with it, and supplies the
// reader for both.
DocumentItemKind DataChart::itemKind()
{
    return {DocumentItemType::Exploration, "explorations", {"canvasCharts"}, [](const Json& top) {
        const auto explorations = readProjectArray<DataChartPtr>(top, "explorations", [](const Json& v) { return fromJson(v); });
        // Both arrays are read in full before any item is made, since the conversion has to look
        // for each exploration among all the older entries.
        const auto legacy = readProjectArray<LegacyCanvasChart>(top, "canvasCharts", [](const Json& v) { return LegacyCanvasChart::fromJson(v); });
        std::vector<DocumentItemPtr> items;
        for (DataChartPtr& chart : convertLegacyCanvasCharts(explorations, legacy))
            items.push_back(std::move(chart));
        return items;
    }};
}

// Searches the stored text directly, without building a chart. Absent or unreadable text, or a
// spec without an array of items, gives an empty list. Ids come in item order, and an asset used
// by two images is listed twice.
std::vector<std::string> chartImageAssetIds(const std::optional<std::string>& chartSpecJSON)
{
    if (!chartSpecJSON)
        return {};
    Json spec;
    try {
        spec = parseProjectJson(*chartSpecJSON);
    } catch (const DecodingError&) {
        return {};
    }
    if (!spec.is_object())
        return {};
    const auto items = spec.find("items");
    if (items == spec.end() || !items->is_array())
        return {};
    // One element that is not an object empties the whole result. It is checked in a pass of its
    // own, so the loop below can call find on each element.
    for (const Json& element : *items)
        if (!element.is_object())
            return {};
    std::vector<std::string> ids;
    for (const Json& element : *items) {
        const auto type = element.find("type");
        const auto assetId = element.find("assetId");
        if (type != element.end() && *type == "image" && assetId != element.end() && assetId->is_string())
            ids.push_back(assetId->get<std::string>());
    }
    return ids;
}

} // namespace vorn
