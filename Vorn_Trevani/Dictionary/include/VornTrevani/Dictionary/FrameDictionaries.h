#pragma once
// A frame's dictionary as its readers and writers reach it. The frame keeps
// the dictionary's stored record (DataFrame::frameDictionary, written into the
// project as read): readers take a copy of the dictionary, writers change a
// copy and store it back. A record that does not read counts as no
// dictionary for readers; a writer then starts from an empty one (the record
// could not be shown or kept anyway).
//
// After a change made for the user or the model, writers announce it through
// the frame's controller (FrameChange::dictionary, the frame's
// "dataFrameDictionaryDidChange"); nothing is announced without one.
//
// missingDescriptions: what a frame still lacks, for the dictionary page, the
// missing-descriptions advisory and its sheet.
//
// Main thread only.

#include "VornTrevani/Dictionary/FrameDictionary.h"

#include <VornCore/Preview/Schema.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;

// The frame's dictionary; none when it has none or its record does not read.
[[nodiscard]] std::optional<FrameDictionary> readFrameDictionary(const DataFrame& frame);
// Stores `dictionary` as the frame's record (nothing is announced).
void storeFrameDictionary(DataFrame& frame, const FrameDictionary& dictionary);
// The frame's "dataFrameDictionaryDidChange": its controller announces it.
void announceDictionaryChange(DataFrame& frame);

// FrameDictionary::setDescription on the frame's dictionary (an empty one when
// it has none), stored and announced.
void setFrameDescription(DataFrame& frame, const DescriptionEntryType& key, std::optional<std::string> text,
    DescriptionSource source);

struct MissingDescriptions {
    bool frameMissing = false;
    std::vector<std::string> columns; // in schema order

    [[nodiscard]] size_t count() const noexcept { return columns.size() + (frameMissing ? 1 : 0); }
    [[nodiscard]] bool any() const noexcept { return count() > 0; }
    friend bool operator==(const MissingDescriptions&, const MissingDescriptions&) = default;
};

// Without a schema nothing is missing. Otherwise the frame's description is
// missing when the dictionary (or its parent chain) has no frame entry or a
// blank one, and each schema column likewise.
[[nodiscard]] MissingDescriptions missingDescriptions(const Schema* schema, const FrameDictionary* dictionary);
// The same for a frame's current schema and dictionary.
[[nodiscard]] MissingDescriptions missingDescriptions(const DataFrame& frame);

} // namespace vorn
