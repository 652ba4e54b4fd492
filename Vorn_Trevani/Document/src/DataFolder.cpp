/*
 * Implements a named folder that refers to its children by id alone, so it neither owns them nor
 * notices when one goes away. Changes go through setters that notify through the matching signal,
 * while auditReferences finds ids that no longer name an item. The saved record is built by toJson
 * and read back by fromJson, which leaves attaching a document to its caller.
 */
#include "VornTrevani/Document/DataFolder.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/DocumentIntegrity.h"
#include "VornTrevani/Platform/PropertyAssignment.h"

namespace vorn {

// A new folder starts visible under a random id; the document is attached only after the members
// are in place.
DataFolder::DataFolder(Document* document, std::string name, std::vector<Uuid> childrenIds)
    : DataFolder(Uuid::random(), std::move(name), std::move(childrenIds), false)
{
    setDocument(document);
}

DataFolder::DataFolder(const Uuid& id, std::string name, std::vector<Uuid> childrenIds, bool isHidden)
    : DocumentItem(isHidden)
    , m_id(id)
    , m_name(std::move(name))
    , m_childrenIds(std::move(childrenIds))
{
}

std::shared_ptr<DataFolder> DataFolder::make(Document* document, std::string name, std::vector<Uuid> childrenIds)
{
    return std::make_shared<DataFolder>(document, std::move(name), std::move(childrenIds));
}

void DataFolder::setName(std::string name)
{
    assignAndNotify(this, m_name, std::move(name), &DataFolder::nameChanged);
}

void DataFolder::setRect(const QRectF& rect)
{
    assignAndNotify(this, m_rect, rect, &DataFolder::rectChanged);
}

void DataFolder::setZOrder(double zOrder)
{
    assignAndNotify(this, m_zOrder, zOrder, &DataFolder::zOrderChanged);
}

void DataFolder::setChildrenIds(std::vector<Uuid> ids)
{
    assignAndNotifyAlways(this, m_childrenIds, std::move(ids), &DataFolder::childrenIdsChanged);
}

// Adds no findings, since the record holds only ids, text and a flag. The rectangle and z-order
// are not in it.
std::optional<Json> DataFolder::writeRecord(SaveFindings&)
{
    return toJson();
}

// Only reports: the list of children stays as it is, and an unknown id listed twice is reported
// twice.
void DataFolder::auditReferences(IntegrityAudit& audit) const
{
    for (const Uuid& child : m_childrenIds)
        if (!audit.isItem(child))
            audit.addViolation(DocumentIntegrityViolation::Kind::folderChild, m_id, child);
}

Json DataFolder::toJson() const
{
    Json children = Json::array();
    for (const Uuid& id : m_childrenIds)
        children.push_back(vorn::toJson(id));
    Json out = Json::object();
    out["id"] = vorn::toJson(m_id);
    out["name"] = m_name;
    out["childrenIds"] = std::move(children);
    out["isHidden"] = isHidden();
    return out;
}

std::shared_ptr<DataFolder> DataFolder::fromJson(const Json& value)
{
    json::requireObject(value, "a folder");
    const Uuid id = uuidFromJson(json::member(value, "id"), "\"id\"");
    std::string name = json::string(value, "name");
    std::vector<Uuid> children;
    // A missing list is accepted and gives a folder without children; a missing isHidden likewise
    // means visible.
    if (const Json* ids = json::optionalMember(value, "childrenIds")) {
        json::requireArray(*ids, "\"childrenIds\"");
        children.reserve(ids->size());
        for (const Json& child : *ids)
            children.push_back(uuidFromJson(child, "a folder child id"));
    }
    const bool hidden = json::optionalBoolean(value, "isHidden").value_or(false);
    // The private constructor keeps make_shared out; the folder is not yet owned.
    return std::shared_ptr<DataFolder>(new DataFolder(id, std::move(name), std::move(children), hidden));
}

} // namespace vorn
