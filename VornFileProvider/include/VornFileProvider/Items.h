#pragma once
// How every item of the S3 folder is identified and what it reports: the
// root, the trash and the working set (containers of the platform's own),
// one folder per bucket, one item per object or folder prefix.
//
// Identifiers: the three platform constants; "BUCKET-" + the bucket name,
// byte for byte, for a bucket; the upper-case text of a random UUID,
// assigned when an object is first listed and kept by the cache, for an
// object or folder. Nothing reads a bucket or key out of an identifier;
// identifiers are only compared and looked up in the cache. Identifiers
// beginning with "NSFileProvider" belong to the platform.
//
// Items are values made for one answer (a listing page, a lookup, the
// result of an operation); only the cache store keeps what they stand for.

#include "VornFileProvider/S3Model.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorn::fp {

using ItemIdentifier = std::string;

namespace identifiers {
inline const ItemIdentifier root = "NSFileProviderRootContainerItemIdentifier";
inline const ItemIdentifier trash = "NSFileProviderTrashContainerItemIdentifier";
inline const ItemIdentifier workingSet = "NSFileProviderWorkingSetContainerItemIdentifier";
inline constexpr std::string_view platformPrefix = "NSFileProvider";
inline constexpr std::string_view bucketPrefix = "BUCKET-";
} // namespace identifiers

// Root, trash, working set, or any other identifier of the platform's.
[[nodiscard]] bool isPlatformIdentifier(std::string_view identifier);
[[nodiscard]] ItemIdentifier bucketIdentifier(std::string_view bucketName);
// The upper-case text of a new random UUID (36 characters).
[[nodiscard]] ItemIdentifier newItemIdentifier();

enum class ItemType { root, trash, workingSet, bucket, s3 };

// {"bucket":{}}: one member named after the case, with an empty object.
[[nodiscard]] nlohmann::ordered_json toJson(ItemType type);
class ItemTypeDecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Members of other names are not seen; no case member, or more than one,
// fails with "Invalid number of keys found, expected one."; a member whose
// value is not an object fails too.
[[nodiscard]] ItemType itemTypeFromJson(const nlohmann::json& json);

// The platform's capability bits.
namespace capability {
inline constexpr int reading = 1;     // also content enumerating
inline constexpr int writing = 2;     // also adding sub-items
inline constexpr int reparenting = 4;
inline constexpr int renaming = 8;
inline constexpr int trashing = 16;
inline constexpr int deleting = 32;
} // namespace capability

// Two byte strings: the content changes with the object's eTag, the
// metadata with its name or parent.
struct ItemVersion {
    std::string content;
    std::string metadata;
    friend bool operator==(const ItemVersion&, const ItemVersion&) = default;
};

inline constexpr std::string_view folderContentType = "public.folder";
inline constexpr std::string_view plainTextContentType = "public.plain-text";

class Item {
public:
    [[nodiscard]] static Item root();
    [[nodiscard]] static Item trash();
    [[nodiscard]] static Item workingSet();
    // Identifier "BUCKET-" + name, parent the root.
    [[nodiscard]] static Item forBucket(Bucket bucket);
    // Not downloaded.
    [[nodiscard]] static Item forObject(S3Object object, ItemIdentifier identifier, ItemIdentifier parent);

    [[nodiscard]] ItemType type() const noexcept { return m_type; }
    [[nodiscard]] bool isBucket() const noexcept { return m_type == ItemType::bucket; }
    [[nodiscard]] bool isObject() const noexcept { return m_type == ItemType::s3; }
    // An object of type folder; buckets and the platform's containers are
    // containers too (isContainer).
    [[nodiscard]] bool isFolderObject() const noexcept { return isObject() && m_object->isFolder(); }
    [[nodiscard]] bool isContainer() const noexcept { return !isObject() || m_object->isFolder(); }

    [[nodiscard]] const ItemIdentifier& itemIdentifier() const noexcept { return m_identifier; }
    [[nodiscard]] const ItemIdentifier& parentItemIdentifier() const noexcept { return m_parent; }
    [[nodiscard]] std::string filename() const;
    [[nodiscard]] std::string_view contentType() const;
    [[nodiscard]] int capabilities() const;
    [[nodiscard]] ItemVersion itemVersion() const;
    // A file's size (0 when the listing gave none); none for containers.
    [[nodiscard]] std::optional<int64_t> documentSize() const;
    // A file's last modification; a folder object's is the time of asking.
    [[nodiscard]] std::optional<QDateTime> contentModificationDate() const;
    [[nodiscard]] bool isDownloaded() const noexcept { return m_downloaded; }
    [[nodiscard]] std::string description() const;

    // Bucket items only.
    [[nodiscard]] const Bucket& bucket() const { return m_bucket.value(); }
    // Object items only.
    [[nodiscard]] const S3Object& object() const { return m_object.value(); }

    void setObject(S3Object object) { m_object = std::move(object); }
    void setItemIdentifier(ItemIdentifier identifier) { m_identifier = std::move(identifier); }
    void setParentItemIdentifier(ItemIdentifier parent) { m_parent = std::move(parent); }
    void setDownloaded(bool downloaded) { m_downloaded = downloaded; }

private:
    Item(ItemType type, ItemIdentifier identifier, ItemIdentifier parent)
        : m_type(type)
        , m_identifier(std::move(identifier))
        , m_parent(std::move(parent))
    {
    }

    ItemType m_type;
    ItemIdentifier m_identifier;
    ItemIdentifier m_parent;
    bool m_downloaded = false;
    std::optional<Bucket> m_bucket;
    std::optional<S3Object> m_object;
};

// Where a bucket's or an object's children are listed: the account and
// region that reach it, the bucket, the prefix (empty for a bucket).
struct ContainerLocation {
    int64_t accountId = 0;
    AWSRegion region = defaultRegion;
    std::string bucket;
    std::string prefix;
};
// None for the platform's containers.
[[nodiscard]] std::optional<ContainerLocation> containerLocation(const Item& item);

// `text` percent-encoded keeping A-Z a-z 0-9 - _ . ~ and "/" (the character
// set of copy sources); every other UTF-8 byte as %XY in upper case.
[[nodiscard]] std::string percentEncodedS3Path(std::string_view text);

} // namespace vorn::fp
