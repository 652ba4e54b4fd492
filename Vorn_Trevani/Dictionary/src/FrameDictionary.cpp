/*
 * Holds the descriptions of a frame and its columns, finds them by name and converts them to and
 * from JSON. Lookups try the dictionary's own entries and then a parent, which is held weakly and
 * counts only while it lives. Names are compared in Unicode normal form C, in equality and
 * ordering alike. The toJson and fromJson helpers come in pairs and must agree on keys and case
 * names, since a value that does not fit makes the whole read throw.
 */
#include "VornTrevani/Dictionary/FrameDictionary.h"

#include "VornCore/Foundation/Json.h"
#include <QString>

#include <algorithm>
#include <array>
#include <string_view>

namespace vorn {

namespace {

constexpr std::array<std::string_view, 2> typeCases = {"frame", "column"};
// The same words are written out in originToJson and tested in originFromJson; a new origin needs
// all three places.
constexpr std::array<std::string_view, 4> originCases = {"source", "renamed", "computed", "aggregated"};

std::string_view identityOf(std::string_view name) { return name; }

DescriptionEntryType typeFromJson(const Json& value)
{
    const auto [found, payload] = json::onlyCase(value, "DescriptionEntryType", typeCases, identityOf);
    json::requireObject(*payload, found);
    if (found == "frame")
        return DescriptionEntryType::frame();
    return DescriptionEntryType::column(json::string(*payload, "name"));
}

// Writes one key that names the case, with its data beneath: {"frame":{}} for the frame,
// {"column":{"name":"price"}} for a column.
Json typeToJson(const DescriptionEntryType& type)
{
    Json out = Json::object();
    if (type.isFrame()) {
        out["frame"] = Json::object();
    } else {
        Json payload = Json::object();
        payload["name"] = *type.columnName();
        out["column"] = std::move(payload);
    }
    return out;
}

DescriptionOrigin originFromJson(const Json& value)
{
    const auto [found, payload] = json::onlyCase(value, "DescriptionOrigin", originCases, identityOf);
    json::requireObject(*payload, found);
    if (found == "renamed")
        return {DescriptionOrigin::Renamed{json::string(*payload, "from")}};
    if (found == "computed")
        return {DescriptionOrigin::Computed{json::stringList(*payload, "from")}};
    if (found == "aggregated")
        return {DescriptionOrigin::Aggregated{}};
    // What remains of the four cases is "source", which carries no data.
    return {DescriptionOrigin::Source{}};
}

// Writes the same one-key shape, for example {"renamed":{"from":"cost"}}. Computed holds a list of
// names under "from", renamed a single one.
Json originToJson(const DescriptionOrigin& origin)
{
    Json out = Json::object();
    std::visit(
        [&out](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, DescriptionOrigin::Source>) {
                out["source"] = Json::object();
            } else if constexpr (std::is_same_v<Case, DescriptionOrigin::Renamed>) {
                Json payload = Json::object();
                payload["from"] = value.from;
                out["renamed"] = std::move(payload);
            } else if constexpr (std::is_same_v<Case, DescriptionOrigin::Computed>) {
                Json payload = Json::object();
                payload["from"] = value.from;
                out["computed"] = std::move(payload);
            } else {
                // This branch takes whatever the tests above leave, at present Aggregated. Another
                // alternative in the variant would be written as aggregated unless it gets its own
                // branch.
                out["aggregated"] = Json::object();
            }
        },
        origin.value);
    return out;
}

DescriptionEntry entryFromJson(const Json& value)
{
    json::requireObject(value, "a description entry");
    DescriptionEntry entry;
    entry.type = typeFromJson(json::member(value, "type"));
    entry.description = json::optionalString(value, "description");
    entry.origin = originFromJson(json::member(value, "origin"));
    // The author may be absent and then stays unset, but an unknown word is an error: leaving it
    // out silently would lose it at the next save.
    if (const std::optional<std::string> raw = json::optionalString(value, "source")) {
        entry.source = descriptionSourceFromRawValue(*raw);
        if (!entry.source)
            throw DecodingError(DecodingError::Kind::dataCorrupted,
                "Cannot initialize DescriptionSource from invalid String value " + *raw);
    }
    return entry;
}

Json entryToJson(const DescriptionEntry& entry)
{
    Json out = Json::object();
    out["type"] = typeToJson(entry.type);
    // Absent text and author are left out instead of written as null; entryFromJson reads both as
    // optional.
    if (entry.description)
        out["description"] = *entry.description;
    out["origin"] = originToJson(entry.origin);
    if (entry.source)
        out["source"] = std::string(rawValue(*entry.source));
    return out;
}

// Two absent values are equal, and an absent one never equals a present one, not even an empty
// string.
bool sameOptionalName(const std::optional<std::string>& a, const std::optional<std::string>& b)
{
    if (!a || !b)
        return !a && !b;
    return sameDescriptionName(*a, *b);
}

} // namespace

// Treats two spellings of the same text as equal: "é" as one character matches "e" followed by a
// combining accent. Case and blanks still count. Equal bytes return early and spare the
// conversion.
bool sameDescriptionName(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    return QString::fromStdString(a).normalized(QString::NormalizationForm_C)
        == QString::fromStdString(b).normalized(QString::NormalizationForm_C);
}

// Orders by the same normal form sameDescriptionName compares, so names it calls equal are neither
// less nor greater here. An ordered container would otherwise keep two entries for one name.
bool DescriptionNameLess::operator()(const std::string& a, const std::string& b) const
{
    if (a == b)
        return false;
    return QString::fromStdString(a).normalized(QString::NormalizationForm_C)
        < QString::fromStdString(b).normalized(QString::NormalizationForm_C);
}

// The words go into stored records; descriptionSourceFromRawValue must accept each of them, or
// saved dictionaries stop reading.
std::string_view rawValue(DescriptionSource source) noexcept
{
    return source == DescriptionSource::llm ? "llm" : "user";
}

std::optional<DescriptionSource> descriptionSourceFromRawValue(std::string_view raw) noexcept
{
    if (raw == "user")
        return DescriptionSource::user;
    if (raw == "llm")
        return DescriptionSource::llm;
    return std::nullopt;
}

// The frame's type has no column name, so two frame types are equal and a frame never equals a
// column.
bool operator==(const DescriptionEntryType& a, const DescriptionEntryType& b)
{
    return sameOptionalName(a.m_column, b.m_column);
}

// Descriptions are compared in normal form too, so texts that differ only in how accents are
// encoded are equal.
bool operator==(const DescriptionEntry& a, const DescriptionEntry& b)
{
    return a.type == b.type && sameOptionalName(a.description, b.description) && a.origin == b.origin
        && a.source == b.source;
}

bool isBlankDescription(const std::optional<std::string>& description)
{
    return !description || QString::fromStdString(*description).trimmed().isEmpty();
}

const DescriptionEntry* FrameDictionary::frameEntry() const
{
    for (const DescriptionEntry& entry : entries) {
        if (entry.type.isFrame())
            return &entry;
    }
    if (const auto inherited = parent.lock())
        return inherited->frameEntry();
    return nullptr;
}

// The first own match wins, even if it has no text: an emptied description hides the parent's
// instead of letting it show through. The pointer belongs to the dictionary that holds the entry
// and does not outlast a change of its entries.
const DescriptionEntry* FrameDictionary::entry(const std::string& name) const
{
    for (const DescriptionEntry& entry : entries) {
        if (const auto& column = entry.type.columnName(); column && sameDescriptionName(*column, name))
            return &entry;
    }
    if (const auto inherited = parent.lock())
        return inherited->entry(name);
    return nullptr;
}

// The parent goes first so that own entries overwrite what it gave. With "price" in both, the map
// ends up with this dictionary's entry.
void FrameDictionary::collectColumnEntries(ColumnEntries& byColumn) const
{
    if (const auto inherited = parent.lock())
        inherited->collectColumnEntries(byColumn);
    for (const DescriptionEntry& entry : entries) {
        if (const auto& column = entry.type.columnName())
            byColumn.insert_or_assign(*column, entry);
    }
}

// Replaces the whole entry, origin included, so a text carried over from another column becomes
// the frame's own. Without a text the entry stays and just has no description; removeColumnEntries
// is what deletes.
void FrameDictionary::setDescription(const DescriptionEntryType& key, std::optional<std::string> text,
    DescriptionSource source)
{
    DescriptionEntry replacement{key, std::move(text), DescriptionOrigin{}, source};
    const auto existing = std::find_if(entries.begin(), entries.end(), [&](const DescriptionEntry& e) { return e.type == key; });
    if (existing != entries.end())
        *existing = std::move(replacement);
    else
        entries.push_back(std::move(replacement));
}

// Deletes own entries only. A living parent's entry of that name is found by entry again
// afterwards.
void FrameDictionary::removeColumnEntries(const std::string& name)
{
    std::erase_if(entries, [&](const DescriptionEntry& entry) {
        return entry.type.columnName() && sameDescriptionName(*entry.type.columnName(), name);
    });
}

Json FrameDictionary::toJson() const
{
    Json out = Json::object();
    Json list = Json::array();
    for (const DescriptionEntry& entry : entries)
        list.push_back(entryToJson(entry));
    out["entries"] = std::move(list);
    // A living parent is nested whole, with its own parent in turn; one that is gone leaves no
    // key.
    if (const auto inherited = parent.lock())
        out["parent"] = inherited->toJson();
    return out;
}

FrameDictionary FrameDictionary::fromJson(const Json& value)
{
    // Stays in place for the whole call, so it counts each parent nested in the record as the
    // function calls itself.
    const json::DepthGuard depth("a frame dictionary");
    json::requireObject(value, "a frame dictionary");
    FrameDictionary dictionary;
    for (const Json& entry : json::array(value, "entries"))
        dictionary.entries.push_back(entryFromJson(entry));
    // A stored parent must read, and is then let go: no dictionary of this
    // application keeps another one alive.
    if (const Json* stored = json::optionalMember(value, "parent"))
        (void)fromJson(*stored);
    return dictionary;
}

} // namespace vorn
