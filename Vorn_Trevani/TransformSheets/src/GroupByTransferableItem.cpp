/*
 * Carries group-by entries through drag and drop as JSON text. A drag starts in
 * makeGroupByMimeData, which turns each entry into JSON and also sets the ids as plain text; a
 * drop goes through readGroupByMimeData, which parses the same format back into entries. The two
 * directions must agree on key names, on the source texts and on the rule that a single entry
 * travels without an array. Failures while parsing surface as exceptions and end as an empty
 * optional.
 */
#include "VornTrevani/TransformSheets/GroupByTransferableItem.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Foundation/Uuid.h>

#include <QMimeData>
#include <QStringList>

#include <array>

namespace vorn {

using json::member;
using json::requireArray;
using json::requireObject;

namespace {

// The position of a text is the numeric value of its enumerator, because both conversions cast
// between index and GroupBySourceType. Reordering one side alone would give payloads another
// meaning.
constexpr std::array<std::string_view, 3> sourceTexts = {"Items", "SelectedColumns", "SelectedAggregations"};

} // namespace

std::string_view rawValue(GroupBySourceType source)
{
    return sourceTexts[size_t(source)];
}

std::optional<GroupBySourceType> groupBySourceTypeFromRawValue(std::string_view text)
{
    for (size_t i = 0; i < sourceTexts.size(); ++i)
        if (sourceTexts[i] == text)
            return GroupBySourceType(i);
    return std::nullopt;
}

GroupByTransferableItem GroupByTransferableItem::make(SchemaItem column, GroupBySourceType source,
    AggregationType aggregation)
{
    return GroupByTransferableItem {Uuid::random().toString(), std::move(column), source, aggregation};
}

Json GroupByTransferableItem::toJson() const
{
    Json column = Json::object();
    column["name"] = schemaItem.name;
    column["type"] = schemaItem.type.toJson();
    Json out = Json::object();
    out["id"] = id;
    out["schemaItem"] = std::move(column);
    out["source"] = std::string(rawValue(source));
    out["aggregationType"] = vorn::toJson(aggregationType);
    return out;
}

GroupByTransferableItem GroupByTransferableItem::fromJson(const Json& value)
{
    requireObject(value, "group-by item");
    const Json& column = member(value, "schemaItem");
    requireObject(column, "schemaItem");
    const CastableType type = CastableType::fromJson(member(column, "type"));
    const std::optional<GroupBySourceType> source
        = groupBySourceTypeFromRawValue(member(value, "source").get<std::string>());
    if (!source)
        throw std::invalid_argument("unknown group-by source");
    // The payload has no original type name, so SchemaItem gets the text derived from the type
    // instead. An item made with "DEC" therefore comes back with the derived name.
    return GroupByTransferableItem {member(value, "id").get<std::string>(),
        SchemaItem(member(column, "name").get<std::string>(), type, type.stringTypeRepresentation()), *source,
        aggregationTypeFromJson(member(value, "aggregationType"))};
}

QString groupByItemMimeType()
{
    return QStringLiteral("com.vorn-trevani.group-by-item");
}

QMimeData* makeGroupByMimeData(const std::vector<GroupByTransferableItem>& items)
{
    Json payload = Json::array();
    QStringList ids;
    for (const GroupByTransferableItem& item : items) {
        payload.push_back(item.toJson());
        ids.append(QString::fromStdString(item.id));
    }
    // One entry is sent as its bare object and several as an array; no entries give "[]", which
    // reads back as an empty list. The explicit Json copy is taken before payload, which holds the
    // element, is overwritten.
    if (payload.size() == 1)
        payload = Json(payload.front());
    auto* data = new QMimeData;
    data->setData(groupByItemMimeType(), QByteArray::fromStdString(payload.dump()));
    data->setText(ids.join(u'\n'));
    return data;
}

std::optional<std::vector<GroupByTransferableItem>> readGroupByMimeData(const QMimeData& data)
{
    if (!data.hasFormat(groupByItemMimeType()))
        return std::nullopt;
    // Malformed JSON, missing members and unknown sources all throw below. One bad entry rejects
    // the whole drop, so a partial list is not returned.
    try {
        const Json payload = Json::parse(data.data(groupByItemMimeType()).toStdString());
        if (payload.is_object())
            return std::vector {GroupByTransferableItem::fromJson(payload)};
        requireArray(payload, "group-by items");
        std::vector<GroupByTransferableItem> items;
        for (const Json& item : payload)
            items.push_back(GroupByTransferableItem::fromJson(item));
        return items;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace vorn
