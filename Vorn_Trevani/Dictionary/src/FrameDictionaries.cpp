/*
 * Connects a frame with the dictionary stored in it as JSON: reads it, writes it back and tells
 * the frame's controller. setFrameDescription is the full path of an edit, from reading through
 * changing and storing to announcing. A record that does not read counts as none and is warned
 * about once instead of failing the caller. missingDescriptions compares schema and dictionary to
 * find what still has no text.
 */
#include "VornTrevani/Dictionary/FrameDictionaries.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Platform/Logging.h"

#include <QString>

#include <functional>
#include <map>

namespace vorn {

VORN_LOGGING_CATEGORY(lcDictionary, "Dictionary")

namespace {

// Says once per frame and stored record that the record does not read: it
// is read on every look at the frame's descriptions.
void warnUnreadable(const DataFrame& frame, const DecodingError& error)
{
    static std::map<Uuid, size_t> warned; // frame id: hash of the record told
    const size_t record = std::hash<std::string>{}(frame.frameDictionary->dump());
    // Adds the frame or finds what was told before. The same record again stays silent; a changed
    // one that still does not read has another hash and is warned about anew.
    const auto [told, added] = warned.try_emplace(frame.id(), record);
    if (!added && told->second == record)
        return;
    told->second = record;
    qCWarning(lcDictionary).noquote() << QStringLiteral("The data dictionary of the frame \"%1\" (%2) does not read and counts "
                                                        "as none; its descriptions are not shown: %3")
                                             .arg(QString::fromStdString(frame.name()), QString::fromStdString(frame.id().toString()),
                                                 QString::fromUtf8(error.what()));
}

} // namespace

std::optional<FrameDictionary> readFrameDictionary(const DataFrame& frame)
{
    // A null record is the normal state of a frame without descriptions, so it gives no warning.
    if (frame.frameDictionary->is_null())
        return std::nullopt;
    try {
        return FrameDictionary::fromJson(*frame.frameDictionary);
    } catch (const DecodingError& error) {
        warnUnreadable(frame, error);
        return std::nullopt;
    }
}

// Stores without announcing; a caller that wants views to follow calls announceDictionaryChange
// afterwards.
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
    // Starts from an empty dictionary where none could be read, so the first description needs no
    // preparation.
    FrameDictionary dictionary = readFrameDictionary(frame).value_or(FrameDictionary{});
    dictionary.setDescription(key, std::move(text), source);
    storeFrameDictionary(frame, dictionary);
    // Last, so that whoever listens reads the new record.
    announceDictionaryChange(frame);
}

MissingDescriptions missingDescriptions(const Schema* schema, const FrameDictionary* dictionary)
{
    MissingDescriptions missing;
    // Without a schema nothing is reported, not even the frame's own description.
    if (!schema)
        return missing;
    // No entry, an entry without text and a text of blanks all count as missing. For columns [id,
    // price] and a single text on id, the result is frameMissing true and columns [price].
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
