#pragma once
// A frame's data dictionary: one description of the frame as a whole and one
// per column, each with who wrote it and where it came from, and the
// dictionary whose entries it inherits.
//
// Names and texts are compared as Unicode strings: letter case matters, and
// the composed and decomposed spellings of one accented letter are equal.
// A dictionary holds at most one own entry per key when its writers go
// through setDescription; where a stored one holds more, the lookups take
// the first and collectColumnEntries the last.
//
// Stored form (the frame's "frameDictionary"): {"entries": [entry…],
// "parent": dictionary (only while a parent is held)}; an entry is {"type",
// "description"?, "origin", "source"?} in that order, absent members left
// out; type and origin are {"<case>": {payload}}: {"frame":{}},
// {"column":{"name":…}}, {"source":{}}, {"renamed":{"from":…}},
// {"computed":{"from":[…]}}, {"aggregated":{}}; source is "user" or "llm".
// A stored parent is read (it must read) and not kept.
//
// A plain value here: a frame keeps its dictionary as its stored record
// (DataFrame::frameDictionary), and FrameDictionaries.h reads and writes it.
// Main thread only.

#include <VornCore/Foundation/JsonFwd.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

// Whether two names are the same name (canonically equivalent, case kept).
[[nodiscard]] bool sameDescriptionName(const std::string& a, const std::string& b);
// Orders names by that same equality, so that the composed and decomposed
// spellings of one name are one key of a map.
struct DescriptionNameLess {
    [[nodiscard]] bool operator()(const std::string& a, const std::string& b) const;
};

// Who wrote a description.
enum class DescriptionSource { user, llm };
[[nodiscard]] std::string_view rawValue(DescriptionSource source) noexcept;
[[nodiscard]] std::optional<DescriptionSource> descriptionSourceFromRawValue(std::string_view raw) noexcept;

// What an entry describes: the frame as a whole, or one column by name.
class DescriptionEntryType {
public:
    static DescriptionEntryType frame() { return DescriptionEntryType(std::nullopt); }
    static DescriptionEntryType column(std::string name) { return DescriptionEntryType(std::move(name)); }

    [[nodiscard]] bool isFrame() const noexcept { return !m_column; }
    // The column's name; nothing for the frame.
    [[nodiscard]] const std::optional<std::string>& columnName() const noexcept { return m_column; }
    // The identity entries are listed by: the column's name, or "frame".
    [[nodiscard]] std::string identity() const { return m_column.value_or("frame"); }

    friend bool operator==(const DescriptionEntryType& a, const DescriptionEntryType& b);

private:
    explicit DescriptionEntryType(std::optional<std::string> column)
        : m_column(std::move(column))
    {
    }
    std::optional<std::string> m_column;
};

// Where a description came from. Every writer of this application makes
// `Source`; the others are read from stored projects and kept.
struct DescriptionOrigin {
    struct Source {
        friend bool operator==(const Source&, const Source&) = default;
    };
    struct Renamed {
        std::string from; // the former column name
        friend bool operator==(const Renamed&, const Renamed&) = default;
    };
    struct Computed {
        std::vector<std::string> from; // the columns it was computed from
        friend bool operator==(const Computed&, const Computed&) = default;
    };
    struct Aggregated {
        friend bool operator==(const Aggregated&, const Aggregated&) = default;
    };

    std::variant<Source, Renamed, Computed, Aggregated> value = Source{};

    [[nodiscard]] bool isSource() const noexcept { return std::holds_alternative<Source>(value); }
    friend bool operator==(const DescriptionOrigin&, const DescriptionOrigin&) = default;
};

struct DescriptionEntry {
    DescriptionEntryType type = DescriptionEntryType::frame();
    std::optional<std::string> description; // absent: the key has no description
    DescriptionOrigin origin;
    std::optional<DescriptionSource> source; // absent: not recorded

    friend bool operator==(const DescriptionEntry& a, const DescriptionEntry& b);
};

// Absent, or nothing left after trimming white space and line breaks.
[[nodiscard]] bool isBlankDescription(const std::optional<std::string>& description);

// Column entries by column name, one per name as names compare.
using ColumnEntries = std::map<std::string, DescriptionEntry, DescriptionNameLess>;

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
    // The first entry of the column `name`, else the parent chain's; an own
    // entry wins even when its description is blank.
    [[nodiscard]] const DescriptionEntry* entry(const std::string& name) const;
    // Fills `byColumn` with the column entries of the parent chain, the most
    // distant dictionary first, then this one's: for every column the entry
    // of the nearest dictionary that has one, within a dictionary the last.
    void collectColumnEntries(ColumnEntries& byColumn) const;

    // The one rule of every writer: the first own entry of `key` is replaced
    // in its place by {key, text, origin source, `source`}, or that entry is
    // appended. The parent is not consulted.
    void setDescription(const DescriptionEntryType& key, std::optional<std::string> text, DescriptionSource source);
    // Removes every own entry of the column; the others keep their order.
    void removeColumnEntries(const std::string& name);

    [[nodiscard]] Json toJson() const;
    // Throws DecodingError: a required member missing or mistyped, a type or
    // origin with no case key or several ("Invalid number of keys found,
    // expected one."), a source other than "user" and "llm".
    static FrameDictionary fromJson(const Json& value);
};

} // namespace vorn
