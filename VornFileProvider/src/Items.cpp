/*
 * Builds the items shown by the file provider (root, trash, working set, buckets, S3 objects) and
 * answers what the system asks about them. An item is made by a factory that fixes its type,
 * identifier and parent; forBucket and forObject then attach the payload that the later switches
 * on m_type read without a check of their own. The JSON functions carry the type alone, and
 * containerLocation leads from an item back to the account, region, bucket and key that requests
 * need.
 */
#include "VornFileProvider/Items.h"

#include <QUuid>

namespace vorn::fp {

namespace {

// Indexed by the numeric value of ItemType, in both directions: the order here has to match the
// order of the enumerators.
constexpr std::string_view typeNames[] = {"root", "trash", "workingSet", "bucket", "s3"};

} // namespace

bool isPlatformIdentifier(std::string_view identifier) { return identifier.starts_with(identifiers::platformPrefix); }

ItemIdentifier bucketIdentifier(std::string_view bucketName)
{
    return std::string(identifiers::bucketPrefix) + std::string(bucketName);
}

ItemIdentifier newItemIdentifier() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString(); }

nlohmann::ordered_json toJson(ItemType type)
{
    nlohmann::ordered_json json;
    json[std::string(typeNames[size_t(type)])] = nlohmann::ordered_json::object();
    return json;
}

// Counts the known names among the members and wants exactly one: {"s3":{}} gives s3, while {} and
// {"root":{},"s3":{}} both throw. Members with other names are not counted. The value under the
// name has to be an object too, so {"s3":1} throws.
ItemType itemTypeFromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        throw ItemTypeDecodingError("Expected to decode a keyed container but found another kind of value.");
    std::optional<ItemType> found;
    int members = 0;
    for (size_t i = 0; i < std::size(typeNames); ++i) {
        if (json.contains(std::string(typeNames[i]))) {
            ++members;
            found = ItemType(i);
        }
    }
    if (members != 1)
        throw ItemTypeDecodingError("Invalid number of keys found, expected one.");
    if (!json.at(std::string(typeNames[size_t(*found)])).is_object())
        throw ItemTypeDecodingError("Expected to decode a keyed container but found another kind of value.");
    return *found;
}

Item Item::root() { return Item(ItemType::root, identifiers::root, identifiers::workingSet); }

Item Item::trash() { return Item(ItemType::trash, identifiers::trash, identifiers::workingSet); }

Item Item::workingSet() { return Item(ItemType::workingSet, identifiers::workingSet, identifiers::workingSet); }

Item Item::forBucket(Bucket bucket)
{
    // The identifier is built from bucket.name before the bucket is moved into the item; after the
    // move the name could no longer be read.
    Item item(ItemType::bucket, bucketIdentifier(bucket.name), identifiers::root);
    item.m_bucket = std::move(bucket);
    return item;
}

Item Item::forObject(S3Object object, ItemIdentifier identifier, ItemIdentifier parent)
{
    Item item(ItemType::s3, std::move(identifier), std::move(parent));
    item.m_object = std::move(object);
    return item;
}

std::string Item::filename() const
{
    switch (m_type) {
    case ItemType::root:
        return "Vorn Trevani - S3";
    case ItemType::trash:
        return "Trash";
    case ItemType::workingSet:
        return "Vorn Trevani - S3 - Working Set";
    case ItemType::bucket:
        return m_bucket->name;
    case ItemType::s3:
        return m_object->name;
    }
    // Reached only when m_type holds a value outside the enumerators.
    return {};
}

std::string_view Item::contentType() const
{
    // isObject() comes first because m_object is set by forObject alone.
    return isObject() && !m_object->isFolder() ? plainTextContentType : folderContentType;
}

int Item::capabilities() const
{
    using namespace capability;
    switch (m_type) {
    case ItemType::bucket:
        return reading | writing;
    case ItemType::s3:
        return m_object->isFolder() ? reading | writing | reparenting | deleting
                                    : reading | writing | reparenting | renaming | deleting;
    default:
        return reading;
    }
}

// The first part follows the content (the ETag), the second the name and parent: "a.txt" under
// parent "P" gives "a.txt-P". A rename or move therefore changes the second part even when the
// ETag stays.
ItemVersion Item::itemVersion() const
{
    if (!isObject())
        return {"v1", "meta1"};
    return {m_object->eTag.value_or(std::string()), m_object->name + "-" + m_parent};
}

std::optional<int64_t> Item::documentSize() const
{
    if (!isObject() || m_object->isFolder())
        return std::nullopt;
    return m_object->size.value_or(0);
}

std::optional<QDateTime> Item::contentModificationDate() const
{
    if (!isObject())
        return std::nullopt;
    // A folder reports the current time, so two calls give different dates.
    if (m_object->isFolder())
        return QDateTime::currentDateTimeUtc();
    return m_object->lastModified;
}

std::string Item::description() const
{
    switch (m_type) {
    case ItemType::bucket:
        return "BucketItem(name: " + m_bucket->name + ", bucket: " + m_bucket->description() + ")";
    case ItemType::s3:
        return "S3Item(id: " + m_identifier + ", filename: '" + m_object->name + "', parentId: " + m_parent
            + ", s3Object: " + m_object->description() + ")";
    default:
        return filename();
    }
}

// A bucket gives an empty key; root, trash and working set have no place in S3 and give none.
std::optional<ContainerLocation> containerLocation(const Item& item)
{
    if (item.isBucket())
        return ContainerLocation{item.bucket().accountId, item.bucket().region, item.bucket().name, {}};
    if (item.isObject())
        return ContainerLocation{item.object().accountId, item.object().region, item.object().bucket, item.object().key};
    return std::nullopt;
}

std::string percentEncodedS3Path(std::string_view text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Taken as unsigned because a signed char above 0x7F would be negative and index outside
        // `digits`. Encoding goes byte by byte: a space (0x20) becomes "%20", and a two-byte UTF-8
        // character becomes two escapes. The slash stays, so the path keeps its segments.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-'
            || byte == '_' || byte == '.' || byte == '~' || byte == '/') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 0xF]);
        }
    }
    return out;
}

} // namespace vorn::fp
