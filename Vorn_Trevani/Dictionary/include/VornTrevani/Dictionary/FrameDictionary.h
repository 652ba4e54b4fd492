#pragma once
// A frame's data dictionary, as far as readers of its descriptions need it:
// the frame's own description entries and the dictionary whose entries it
// inherits. (Writing descriptions, their provenance and the stored form's
// writer belong to the dictionary feature that edits them.)
//
// A shared, mutable reference object: holders share one dictionary. Main
// thread only.

#include <VornCore/Foundation/Json.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// What an entry describes: the frame as a whole, or one column by name.
class DescriptionEntryType {
public:
    static DescriptionEntryType frame() { return DescriptionEntryType(std::nullopt); }
    static DescriptionEntryType column(std::string name) { return DescriptionEntryType(std::move(name)); }

    [[nodiscard]] bool isFrame() const noexcept { return !m_column; }
    // The column's name; nothing for the frame.
    [[nodiscard]] const std::optional<std::string>& columnName() const noexcept { return m_column; }

    friend bool operator==(const DescriptionEntryType&, const DescriptionEntryType&) = default;

private:
    explicit DescriptionEntryType(std::optional<std::string> column)
        : m_column(std::move(column))
    {
    }
    std::optional<std::string> m_column;
};

struct DescriptionEntry {
    DescriptionEntryType type;
    std::optional<std::string> description; // absent: the key has no description
};

class FrameDictionary {
public:
    // The frame's own entries, in the order they were added.
    std::vector<DescriptionEntry> entries;
    // The dictionary whose entries this one inherits; not kept alive by it,
    // and absent once it is gone.
    std::weak_ptr<const FrameDictionary> parent;

    // The first frame entry of this dictionary, else of its parent chain;
    // nothing when none has one.
    [[nodiscard]] const DescriptionEntry* frameEntry() const;
    // Fills `entries` with the column entries of the parent chain, the most
    // distant dictionary first, then this one's: for every column the entry
    // of the nearest dictionary that has one, within a dictionary the last.
    void collectColumnEntries(std::map<std::string, DescriptionEntry>& byColumn) const;

    // The entries of a dictionary's stored record (its "entries": each
    // "type" {"frame":{}} or {"column":{"name":…}} and its optional
    // "description"); a stored record names no parent. Throws DecodingError
    // for a record that does not read so.
    static std::shared_ptr<FrameDictionary> fromStoredRecord(const Json& record);
};

} // namespace vorn
