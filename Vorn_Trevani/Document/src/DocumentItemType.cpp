/*
 * Keeps one table of item kinds for the whole process and converts kinds to and from JSON. The
 * built-in kinds are entered when the table is first used, and features add theirs through
 * registerTabKind. Reading has two levels: documentItemTypeFromJson accepts registered kinds only,
 * while tabKindFromJson also preserves a well-formed kind whose name is unknown. Lookups and
 * additions take the same lock.
 */
#include "VornTrevani/Document/DocumentItemType.h"

#include "VornCore/Foundation/Json.h"

#include <deque>
#include <mutex>
#include <string>

namespace vorn {

namespace {

constexpr std::string_view chartIcon = "chart.xyaxis.line";

// Registered kinds, their names and icons held here so that a type read from a
// file outlives the text it was read from.
class KindRegistry {
public:
    KindRegistry()
    {
        // The icon is left empty because AnyDocumentItem::iconName chooses a frame's symbol from
        // its source location.
        add({DocumentItemType::Frame, DocumentItemFamily::frame, {}});
        add({DocumentItemType::Chart, DocumentItemFamily::chart, chartIcon});
        add({DocumentItemType::Folder, DocumentItemFamily::folder, "folder.fill"});
        add({DocumentItemType::Exploration, DocumentItemFamily::chart, chartIcon});
        add({DocumentItemType::CanvasChart, DocumentItemFamily::chart, chartIcon});
    }

    bool add(const TabKind& kind)
    {
        std::lock_guard lock(m_mutex);
        // Registering a kind again is harmless if family and icon agree. A conflicting one returns
        // false and leaves the first in place: Chart with "folder.fill" is refused and keeps its
        // chart icon.
        for (const TabKind& known : m_kinds)
            if (known.type == kind.type)
                return known.family == kind.family && known.iconSymbol == kind.iconSymbol;
        // The stored kind must refer to these copies, not to the caller's text. Appending to a
        // deque leaves references to its elements valid, whereas a growing vector would move short
        // strings and leave the views in m_kinds dangling.
        const std::string& name = m_texts.emplace_back(kind.type.name());
        const std::string& icon = m_texts.emplace_back(kind.iconSymbol);
        m_kinds.push_back({DocumentItemType(name), kind.family, icon});
        return true;
    }

    std::optional<TabKind> find(std::string_view name) const
    {
        std::lock_guard lock(m_mutex);
        for (const TabKind& known : m_kinds)
            if (known.type.name() == name)
                return known;
        return std::nullopt;
    }

    // The kind of that name, registered or not, its name held here.
    DocumentItemType named(std::string_view name)
    {
        std::lock_guard lock(m_mutex);
        for (const TabKind& known : m_kinds)
            if (known.type.name() == name)
                return known.type;
        // Reuses the text of a name met before, so the list grows once per distinct name however
        // many files are read.
        for (const std::string& text : m_unregistered)
            if (text == name)
                return DocumentItemType(text);
        return DocumentItemType(m_unregistered.emplace_back(name));
    }

    std::vector<TabKind> all() const
    {
        std::lock_guard lock(m_mutex);
        return m_kinds;
    }

private:
    mutable std::mutex m_mutex;
    std::deque<std::string> m_texts; // never moves what it holds
    std::vector<TabKind> m_kinds;
    std::deque<std::string> m_unregistered; // names read that no feature registered
};

KindRegistry& registry()
{
    // A function-local static is built on first use and in a thread-safe way, so features can
    // register from their own static initialisers in whatever order those run.
    static KindRegistry kinds;
    return kinds;
}

} // namespace

bool registerTabKind(const TabKind& kind)
{
    return registry().add(kind);
}

std::optional<TabKind> findTabKind(DocumentItemType type)
{
    return registry().find(type.name());
}

std::vector<TabKind> registeredTabKinds()
{
    return registry().all();
}

std::optional<DocumentItemType> documentItemTypeFromCaseName(std::string_view name)
{
    if (const std::optional<TabKind> kind = registry().find(name))
        return kind->type;
    return std::nullopt;
}

Json toJson(DocumentItemType type)
{
    return json::caseObject(caseName(type));
}

DocumentItemType documentItemTypeFromJson(const Json& value)
{
    if (!value.is_object())
        throw DecodingError(DecodingError::Kind::typeMismatch, "Expected an item kind object.");
    // The list is taken anew on each call, so a kind registered later is accepted from then on.
    std::vector<DocumentItemType> kinds;
    for (const TabKind& kind : registeredTabKinds())
        kinds.push_back(kind.type);
    // Every kind member's payload is checked before the count of them.
    return json::onlyCase(value, "an item kind", kinds,
        [](DocumentItemType type) { return caseName(type); },
        [](std::string_view name, const Json& payload) {
            if (!payload.is_object())
                throw DecodingError(DecodingError::Kind::typeMismatch,
                    "Expected an object for the item kind \"" + std::string(name) + "\".");
        }).first;
}

DocumentItemType tabKindFromJson(const Json& value)
{
    try {
        return documentItemTypeFromJson(value);
    } catch (const DecodingError&) {
        // When the strict reading fails, {"x": {}} with x unregistered yields a type named x,
        // while {"x": 3}, two members or a registered name rethrow the first error. The object and
        // size tests must come before begin() is read.
        if (value.is_object() && value.size() == 1 && value.begin().value().is_object()
            && !documentItemTypeFromCaseName(value.begin().key()))
            return registry().named(value.begin().key());
        throw;
    }
}

bool isFrameKind(DocumentItemType type)
{
    // Goes by family, so kinds added by features count too. An unregistered kind is neither frame
    // nor chart.
    const std::optional<TabKind> kind = findTabKind(type);
    return kind && kind->family == DocumentItemFamily::frame;
}

bool isChartKind(DocumentItemType type)
{
    const std::optional<TabKind> kind = findTabKind(type);
    return kind && kind->family == DocumentItemFamily::chart;
}

} // namespace vorn
