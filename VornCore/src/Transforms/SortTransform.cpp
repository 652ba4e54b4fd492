/*
 * Keeps an ordered list of column sorts and produces its display text, its JSON and a copy with
 * renamed columns. The order of the descriptors is the same in all three. Each descriptor handles
 * its own JSON, while the step adds the kind tag around the list.
 */
#include "VornCore/Transforms/SortTransform.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

SortTransform::SortTransform(std::vector<FrameSortDescriptor> descriptors_)
    : descriptors(std::move(descriptors_))
{
}

std::string SortTransform::title() const { return "Sort"; }

std::string SortTransform::description() const
{
    std::string out;
    for (size_t i = 0; i < descriptors.size(); ++i) {
        // The break goes between entries only, so one descriptor on "age" gives "age: forward" and
        // an empty list gives empty text.
        if (i > 0)
            out += '\n';
        out += descriptors[i].column;
        out += ": ";
        out += caseName(descriptors[i].order);
    }
    return out;
}

Json SortTransform::toJson() const
{
    Json list = Json::array();
    for (const FrameSortDescriptor& descriptor : descriptors)
        list.push_back(descriptor.toJson());
    Json out = Json::object();
    out["transformType"] = vorn::toJson(transformType());
    out["descriptors"] = std::move(list);
    return out;
}

SortTransform SortTransform::fromJson(const Json& object)
{
    json::readKindTag(object);
    std::vector<FrameSortDescriptor> descriptors;
    for (const Json& entry : json::array(object, "descriptors"))
        descriptors.push_back(FrameSortDescriptor::fromJson(entry));
    return SortTransform(std::move(descriptors));
}

std::unique_ptr<Transform> SortTransform::replacingColumnReferences(
    const std::string& oldName, const std::string& newName) const
{
    auto out = std::make_unique<SortTransform>(*this);
    // Works on the copy's descriptors by reference, so their positions and directions stay.
    for (FrameSortDescriptor& descriptor : out->descriptors)
        descriptor.column = mappedColumn(descriptor.column, oldName, newName);
    return out;
}

} // namespace vorn
