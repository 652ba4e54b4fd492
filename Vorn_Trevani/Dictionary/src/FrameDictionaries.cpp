#include "VornTrevani/Dictionary/FrameDictionaries.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameController.h"

namespace vorn {

std::optional<FrameDictionary> readFrameDictionary(const DataFrame& frame)
{
    if (frame.frameDictionary->is_null())
        return std::nullopt;
    try {
        return FrameDictionary::fromJson(*frame.frameDictionary);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

void storeFrameDictionary(DataFrame& frame, const FrameDictionary& dictionary)
{
    frame.frameDictionary = dictionary.toJson();
}

void announceDictionaryChange(DataFrame& frame)
{
    if (FrameController* controller = frame.controller())
        controller->announce(FrameChange::dictionary);
}

void setFrameDescription(DataFrame& frame, const DescriptionEntryType& key, std::optional<std::string> text,
    DescriptionSource source)
{
    FrameDictionary dictionary = readFrameDictionary(frame).value_or(FrameDictionary{});
    dictionary.setDescription(key, std::move(text), source);
    storeFrameDictionary(frame, dictionary);
    announceDictionaryChange(frame);
}

MissingDescriptions missingDescriptions(const Schema* schema, const FrameDictionary* dictionary)
{
    MissingDescriptions missing;
    if (!schema)
        return missing;
    const auto blank = [](const DescriptionEntry* entry) { return !entry || isBlankDescription(entry->description); };
    missing.frameMissing = !dictionary || blank(dictionary->frameEntry());
    for (const SchemaItem& column : schema->columns)
        if (!dictionary || blank(dictionary->entry(column.name)))
            missing.columns.push_back(column.name);
    return missing;
}

MissingDescriptions missingDescriptions(const DataFrame& frame)
{
    const std::optional<FrameDictionary> dictionary = readFrameDictionary(frame);
    return missingDescriptions(frame.state()->schema.get(), dictionary ? &*dictionary : nullptr);
}

} // namespace vorn
