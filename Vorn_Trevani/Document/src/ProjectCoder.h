#pragma once
// The project file's top level (format version 3), read and written for one
// document: which members exist, in which order they are written, what a
// reader does when one is missing, and the values JSON cannot hold.
//
// The members, in the order the writer writes them:
//   "formatVersion" (always 3), "id", "frames", "folders", "explorations",
//   "connections", "dynamicFrames", "layoutManager", "tabBarManager",
//   "canvasManager", "selectionManager", "sourcesManager", "assets".
// The item arrays and the managers are written by whoever the document
// registered for their key (its own, or a feature's); a registered key the
// format does not name goes after these, in registration order; members the
// document cannot read after those, as they were in the file.
//
// Reading accepts versions 1 to 3 (the document's gate refuses the others
// before decoding) and takes the members in the same order; a missing member
// gives the empty list or the new manager. The item list is the kinds' items
// one kind after the other (frames, folders, charts, …); an item whose id an
// earlier one has gets a new id. The first value that does not read stops
// reading with a DecodingError naming where.
//
// Main thread only.

#include "VornTrevani/Document/DocumentIntegrity.h"
#include "VornTrevani/Document/DocumentManager.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/Document/DynamicFrameRecord.h"

#include <VornCore/Foundation/Json.h>

#include <vector>

namespace vorn {

class Document;
class SaveFindings;

// What a project file holds, read whole before a document takes it.
struct DecodedProject {
    Uuid id;
    std::vector<DocumentItemPtr> items;
    std::vector<DynamicFrameRecordPtr> dynamicFrames;
    DocumentSelectionManager selection;
    // One per registered type, in the document's order of types.
    std::vector<DocumentManagerPtr> managers;
    // The members no one reads, in file order.
    Json unreadMembers = Json::object();
    // The items that shared the id of an earlier one and were given a new
    // one (the document never holds two items with one id).
    std::vector<DocumentIntegrityViolation> renewedIds;
};

class ProjectCoder {
public:
    // The version a top level declares: its integer "formatVersion" (a
    // number with no fraction counts), else 1 (absent, a string, a fraction,
    // a top level that is no object).
    [[nodiscard]] static long long declaredVersion(const Json& top);
    // A declared version as the alert shows it, saturated at int's bounds.
    [[nodiscard]] static int versionShown(long long version);

    explicit ProjectCoder(const Document& document);

    // Throws DecodingError for a top level that is not an object, a missing
    // or bad "id", or any present value that does not read.
    [[nodiscard]] DecodedProject decode(const Json& top) const;
    // The whole top level of `document` (the one this coder was made for).
    [[nodiscard]] Json encode(Document& document, SaveFindings& findings) const;

private:
    const std::vector<DocumentItemKind>& m_kinds;
    const std::vector<DocumentManagerType>& m_managerTypes;
};

} // namespace vorn
