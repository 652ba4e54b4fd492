#include "VornTrevani/Dictionary/FrameDictionary.h"

#include <array>

namespace vorn {

namespace {

DescriptionEntryType typeFromJson(const Json& value)
{
    static constexpr std::array<std::string_view, 2> cases = {"frame", "column"};
    const auto [found, payload] = json::onlyCase(value, "DescriptionEntryType", cases, [](std::string_view name) { return name; });
    json::requireObject(*payload, found);
    if (found == "frame")
        return DescriptionEntryType::frame();
    return DescriptionEntryType::column(json::string(*payload, "name"));
}

} // namespace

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

void FrameDictionary::collectColumnEntries(std::map<std::string, DescriptionEntry>& byColumn) const
{
    if (const auto inherited = parent.lock())
        inherited->collectColumnEntries(byColumn);
    for (const DescriptionEntry& entry : entries) {
        if (const auto& column = entry.type.columnName())
            byColumn.insert_or_assign(*column, entry);
    }
}

std::shared_ptr<FrameDictionary> FrameDictionary::fromStoredRecord(const Json& record)
{
    auto dictionary = std::make_shared<FrameDictionary>();
    for (const Json& entry : json::array(record, "entries")) {
        json::requireObject(entry, "a description entry");
        dictionary->entries.push_back({typeFromJson(json::member(entry, "type")), json::optionalString(entry, "description")});
    }
    return dictionary;
}

} // namespace vorn
