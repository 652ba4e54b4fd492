/*
 * Turns a project's JSON top level into a DecodedProject, and a Document back into JSON. Both
 * directions walk the one list that membersInOrder builds from the format's keys and the
 * document's registered kinds and manager types, so they agree on the order of members and on who
 * handles each. Members without a handler are collected while decoding, and encoding writes back
 * those the document holds. The walk that replaces non-finite numbers comes last in encoding,
 * because it has to see the finished tree.
 */
#include "ProjectCoder.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentIntegrity.h"
#include "VornTrevani/Document/ProjectReading.h"
#include "VornTrevani/Document/SaveFindings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vorn {

namespace {

constexpr std::string_view formatVersionKey = "formatVersion";
constexpr std::string_view idKey = "id";
constexpr std::string_view dynamicFramesKey = "dynamicFrames";
constexpr std::string_view selectionKey = "selectionManager";

// The members the format names, in the order the writer writes them.
constexpr std::array<std::string_view, 13> formatKeys{formatVersionKey, idKey, "frames", "folders", "explorations",
    "connections", dynamicFramesKey, "layoutManager", "tabBarManager", "canvasManager", selectionKey, "sourcesManager",
    "assets"};

// Tells membersInOrder which registered keys already have a place in the format, so that they are
// not appended a second time, and tells encode which unread members were already written in place.
bool isFormatKey(std::string_view key)
{
    return std::find(formatKeys.begin(), formatKeys.end(), key) != formatKeys.end();
}

// One member of the top level after "formatVersion" and "id", and who reads
// and writes it.
struct Member {
    // The role picks the branch in decode and encode. "unread" marks a format member for which
    // nothing is registered; index has no meaning for it, nor for dynamicFrames and selection.
    enum class Role { items, manager, dynamicFrames, selection, unread };
    std::string key;
    Role role;
    size_t index = 0; // of the item kind or manager type
};

// Every member in the writer's order: the format's (with the registered
// handler of each, or none), then the registered ones the format does not name.
std::vector<Member> membersInOrder(const std::vector<DocumentItemKind>& kinds, const std::vector<DocumentManagerType>& types)
{
    const auto kindOf = [&](std::string_view key) -> std::optional<size_t> {
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i].key == key)
                return i;
        return std::nullopt;
    };
    // A manager type that is not stored is passed over, so it claims no member of the file; decode
    // still makes a manager for it.
    const auto typeOf = [&](std::string_view key) -> std::optional<size_t> {
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i].key == key && types[i].isStored())
                return i;
        return std::nullopt;
    };
    std::vector<Member> members;
    for (std::string_view key : formatKeys) {
        // Both coders handle these two themselves, ahead of the list.
        if (key == formatVersionKey || key == idKey)
            continue;
        // The two fixed members are tested first, then item kinds, then manager types, so a key
        // registered as both a kind and a type goes to the kind.
        if (key == dynamicFramesKey)
            members.push_back({std::string(key), Member::Role::dynamicFrames});
        else if (key == selectionKey)
            members.push_back({std::string(key), Member::Role::selection});
        else if (const auto kind = kindOf(key))
            members.push_back({std::string(key), Member::Role::items, *kind});
        else if (const auto type = typeOf(key))
            members.push_back({std::string(key), Member::Role::manager, *type});
        else
            members.push_back({std::string(key), Member::Role::unread});
    }
    for (size_t i = 0; i < kinds.size(); ++i)
        if (!isFormatKey(kinds[i].key))
            members.push_back({kinds[i].key, Member::Role::items, i});
    for (size_t i = 0; i < types.size(); ++i)
        if (!isFormatKey(types[i].key) && types[i].isStored())
            members.push_back({types[i].key, Member::Role::manager, i});
    return members;
}

// Replaces every non-finite number in the tree with 0 and reports its path.
// `path` names `value` on entry; it is one buffer for the whole walk, grown
// before each step down and cut back after, and is left as it was found.
void replaceNonFinite(Json& value, std::string& path, SaveFindings& findings)
{
    // Works depth first, one recursion per nesting level. A width that is NaN in the third frame
    // is reported as "project.frames[2].width". Without the replacement the JSON library would
    // write such a number as null, which a reader expecting a number would not get back.
    if (value.is_number_float()) {
        if (!std::isfinite(value.get<double>())) {
            findings.add(path + ": a number that is not finite was written as 0");
            value = 0;
        }
        return;
    }
    // The length is taken before any step down, so cutting back to it removes exactly the index or
    // key the loop added.
    const size_t length = path.size();
    if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            path += '[';
            path += std::to_string(i);
            path += ']';
            replaceNonFinite(value[i], path, findings);
            path.resize(length);
        }
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            path += '.';
            path += it.key();
            replaceNonFinite(it.value(), path, findings);
            path.resize(length);
        }
    }
}

} // namespace

long long ProjectCoder::declaredVersion(const Json& top)
{
    if (!top.is_object())
        return 1;
    const auto it = top.find(formatVersionKey);
    if (it == top.end())
        return 1;
    if (it->is_number_integer()) {
        // is_number_integer is true for unsigned numbers too, and one above the long long maximum
        // would turn negative in the conversion below, so it counts as no version.
        if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(std::numeric_limits<long long>::max()))
            return 1;
        return it->get<long long>();
    }
    if (it->is_number_float()) {
        const double value = it->get<double>();
        // The bound lies just under the long long maximum of about 9.22e18, which keeps the cast
        // defined. 3.0 gives 3, while 2.5 falls through to 1.
        if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.2e18)
            return static_cast<long long>(value);
    }
    return 1;
}

int ProjectCoder::versionShown(long long version)
{
    // Clamping comes before the narrowing: 3000000000 is shown as 2147483647 instead of wrapping
    // to a negative number.
    return int(std::clamp<long long>(version, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Keeps references to the document's own lists, not copies, so the coder must not outlive the
// document.
ProjectCoder::ProjectCoder(const Document& document)
    : m_kinds(document.m_itemKinds)
    , m_managerTypes(document.m_managerTypes)
{
}

// Fills a local result and returns it at the end, so an exception on the way leaves no half-read
// project behind. The version is not checked here; declaredVersion is there for the caller to do
// that first.
DecodedProject ProjectCoder::decode(const Json& top) const
{
    if (!top.is_object())
        throw DecodingError(DecodingError::Kind::typeMismatch,
            std::string("Expected an object for the project but found ") + top.type_name() + ".");
    DecodedProject decoded;
    decoded.id = readProjectPart("id", [&] { return uuidFromJson(json::member(top, "id"), "\"id\""); });

    // Collects the keys that were handled; whatever is missing from it at the end becomes an
    // unread member. The transparent comparator allows lookups with other string types.
    std::set<std::string, std::less<>> read{std::string(formatVersionKey), std::string(idKey)};
    std::vector<std::vector<DocumentItemPtr>> itemsByKind(m_kinds.size());
    decoded.managers.resize(m_managerTypes.size());
    std::vector<size_t> kindOrder;
    for (const Member& member : membersInOrder(m_kinds, m_managerTypes)) {
        const Json* stored = json::optionalMember(top, member.key);
        switch (member.role) {
        case Member::Role::items: {
            const DocumentItemKind& kind = m_kinds[member.index];
            // The kind gets the whole top level instead of one member, as its items may stand
            // under a legacy key. Those keys then count as read, otherwise the old member would be
            // kept as unread and written out again beside the new one.
            itemsByKind[member.index] = kind.read(top);
            kindOrder.push_back(member.index);
            read.insert(kind.legacyKeys.begin(), kind.legacyKeys.end());
            break;
        }
        case Member::Role::manager: {
            const DocumentManagerType& type = m_managerTypes[member.index];
            if (stored)
                decoded.managers[member.index] = readProjectPart(member.key, [&] { return type.read(*stored); });
            break;
        }
        case Member::Role::dynamicFrames:
            decoded.dynamicFrames = readProjectArray<DynamicFrameRecordPtr>(top, member.key,
                [](const Json& value) { return DynamicFrameRecord::fromJson(value); });
            break;
        case Member::Role::selection:
            if (stored)
                decoded.selection = DocumentSelectionManager::fromJson(*stored);
            break;
        case Member::Role::unread:
            // Continues the outer loop and so skips the insert below, which is what leaves the
            // member for unreadMembers.
            continue;
        }
        read.insert(member.key);
    }
    // Fills the slots of absent members and of types that are not stored, so that every type has a
    // manager at its own index.
    for (size_t i = 0; i < m_managerTypes.size(); ++i)
        if (!decoded.managers[i])
            decoded.managers[i] = m_managerTypes[i].make();

    // itemsByKind is indexed by registration, kindOrder by the writer's order. With folders
    // registered as 0 and frames as 1, kindOrder is {1, 0} and the frames still come first. The
    // order matters for the next step, where the earlier of two items with one id keeps it.
    for (size_t kind : kindOrder)
        for (DocumentItemPtr& item : itemsByKind[kind])
            decoded.items.push_back(std::move(item));
    decoded.renewedIds = renewDuplicateIds(decoded.items);
    for (auto it = top.begin(); it != top.end(); ++it)
        if (!read.count(it.key()))
            decoded.unreadMembers[it.key()] = it.value();
    return decoded;
}

// Takes the document as non-const because the canvas is reloaded first; the audit and the item
// records then see the state that leaves.
Json ProjectCoder::encode(Document& document, SaveFindings& findings) const
{
    if (DocumentCanvas* canvas = document.canvas())
        canvas->reloadCanvas();
    auditDocumentIntegrity(document, QStringLiteral("encode"));

    // One pass in item order, so findings come in the order of the items.
    std::vector<Json> arrays(m_kinds.size(), Json::array());
    for (const DocumentItemPtr& item : document.m_items) {
        const auto kind = std::find_if(m_kinds.begin(), m_kinds.end(),
            [&](const DocumentItemKind& candidate) { return candidate.type == item->type(); });
        if (kind == m_kinds.end()) {
            findings.add("item " + item->id().toString() + ": no registered kind stores " + std::string(caseName(item->type()))
                + " items; it was left out of this save");
            continue;
        }
        // An item may return no record; it is then left out without a finding from here.
        if (std::optional<Json> record = item->writeRecord(findings))
            arrays[size_t(kind - m_kinds.begin())].push_back(std::move(*record));
    }

    Json top = Json::object();
    top[formatVersionKey] = Document::currentFormatVersion;
    top[idKey] = toJson(document.m_id);
    for (const Member& member : membersInOrder(m_kinds, m_managerTypes)) {
        switch (member.role) {
        case Member::Role::items:
            top[member.key] = std::move(arrays[member.index]);
            break;
        case Member::Role::manager:
            // Relies on m_managers running parallel to the registered types, with no empty slot.
            top[member.key] = document.m_managers[member.index]->write(findings);
            break;
        case Member::Role::dynamicFrames: {
            Json frames = Json::array();
            for (const DynamicFrameRecordPtr& frame : document.m_dynamicFrames)
                frames.push_back(frame->toJson());
            top[member.key] = std::move(frames);
            break;
        }
        case Member::Role::selection:
            top[member.key] = document.m_selectionManager.toJson();
            break;
        case Member::Role::unread:
            // A member of a feature this document was made without: written
            // back in its place, as it was read.
            if (const Json* kept = json::optionalMember(*document.m_unreadMembers, member.key))
                top[member.key] = *kept;
            break;
        }
    }
    // Format keys among the unread members were written in their place above; the rest follow
    // after all the others.
    for (auto it = document.m_unreadMembers->begin(); it != document.m_unreadMembers->end(); ++it)
        if (!isFormatKey(it.key()))
            top[it.key()] = it.value();
    // Whatever a nested encoder let through.
    std::string path = "project";
    replaceNonFinite(top, path, findings);
    return top;
}

} // namespace vorn
