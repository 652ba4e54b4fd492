#pragma once
// How a document hosts its managers and item kinds.
//
// A manager is a per-document object stored under one member of the project
// file (the layout, the tabs, the canvas zoom, the used sources, the assets,
// the canvas connections, …). The document keeps one of each registered type
// in a list: it makes them when it is created, reads a new set whenever a
// project opens (the set replaces the old one only when the whole file read),
// writes each under its key when it saves, and binds each to itself (the
// manager's weak link) after making or reading them. A new manager is one
// registration with the document's owner; the document's own code does not
// change.
//
// An item kind is a kind of document item stored in its own array of the
// project file ("frames", "folders", "explorations"). Items write their own
// records (DocumentItem::writeRecord); the kind reads them back.
//
// Where each member goes in the file is the file format's business (see
// ProjectCoder): the members the format names are written in its order, any
// other registered one after them in registration order.
//
// A manager that holds only what lives while the project is open (the
// engines and their running tasks) is registered without a reader: it is
// made anew with every document, also when a project is read, and never
// written (its key names it among the managers, not in the file).
//
// Main thread only.

#include "VornTrevani/Document/DocumentItem.h"

#include <VornCore/Foundation/JsonFwd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class Document;
class IntegrityAudit;
class SaveFindings;

class DocumentManager {
public:
    virtual ~DocumentManager() = default;

    // The project file's member that stores it (for example "tabBarManager").
    [[nodiscard]] virtual const char* key() const = 0;
    // Its stored form. Values JSON cannot hold are written as their defaults
    // and reported in `findings`.
    [[nodiscard]] virtual Json write(SaveFindings& findings) const = 0;
    // Points its weak document link at `document`; called after the manager
    // was made or read and the document took it.
    virtual void bind(Document& document) = 0;
    // Adds what its records refer to that does not exist (run at every read
    // and every save; it reports, never repairs). Most managers refer to nothing.
    virtual void auditReferences(IntegrityAudit& audit) const;
};

using DocumentManagerPtr = std::unique_ptr<DocumentManager>;

// One registration: how to make the manager of a new document and how to read
// it from its stored member. Reading throws DecodingError for a bad member.
// Without `read` the manager is not stored (see above).
struct DocumentManagerType {
    std::string key;
    std::function<DocumentManagerPtr()> make;
    std::function<DocumentManagerPtr(const Json& stored)> read;

    [[nodiscard]] bool isStored() const { return bool(read); }
};

// The registration of a manager type M that stores itself under
// M::storageKey, starts default-constructed and reads with M::fromJson.
template <class M>
[[nodiscard]] DocumentManagerType storedManagerType()
{
    return {M::storageKey, [] { return std::make_unique<M>(); }, [](const Json& stored) { return M::fromJson(stored); }};
}

// One kind of item with its own array in the project file.
struct DocumentItemKind {
    DocumentItemType type;
    // The array that holds the items of this kind.
    std::string key;
    // Older members this kind reads along with its array and never writes.
    std::vector<std::string> legacyKeys;
    // The kind's items, in file order, from the project's top-level object
    // (its array and legacy members may be absent). Throws DecodingError
    // naming the failing member.
    std::function<std::vector<DocumentItemPtr>(const Json& top)> read;
};

// What the owner registers with every document it makes, besides the
// document's own managers and item kinds.
struct DocumentFeatures {
    std::vector<DocumentItemKind> itemKinds;
    std::vector<DocumentManagerType> managers;
};

} // namespace vorn
