#pragma once
// The values in which the file system speaks about Amazon S3: the regions it
// knows, a bucket of one account, an object or folder inside a bucket, and
// the kind of an object. The connector makes them from S3's answers, the
// cache store keeps them, items and watchers pass them around. Plain values,
// copied freely; nothing in them refers to a connection or a record.
//
// Serialized form (JSON, members in the order below): dates are ISO 8601
// texts in UTC with milliseconds; optional members are written only when
// present; reading fails on a missing required member, a value of the wrong
// kind, or a region or type text that does not parse (no default applies
// there).

#include <nlohmann/json.hpp>

#include <QDateTime>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::fp {

enum class AWSRegion {
    usEast1, usEast2, usWest1, usWest2, euWest1, euWest2, euWest3, euCentral1, euCentral2, euNorth1, euSouth1,
    euSouth2, apSoutheast1, apSoutheast2, apSoutheast3, apSoutheast4, apSoutheast5, apSoutheast6, apSoutheast7,
    apNortheast1, apNortheast2, apNortheast3, apSouth1, apSouth2, apEast1, apEast2, caCentral1, caWest1, saEast1,
    afSouth1, meSouth1, meCentral1, ilCentral1, mxCentral1,
};

inline constexpr size_t awsRegionCount = 34;
inline constexpr AWSRegion defaultRegion = AWSRegion::usEast1;

// Every region, in the order above.
[[nodiscard]] const std::array<AWSRegion, awsRegionCount>& allRegions();
// "us-east-1".
[[nodiscard]] std::string_view regionCode(AWSRegion region);
// "usEast1" (the case name, used in descriptions).
[[nodiscard]] std::string_view regionCaseName(AWSRegion region);
// The region whose code is exactly `code` (case-sensitive), or none.
[[nodiscard]] std::optional<AWSRegion> parseRegion(std::string_view code);
// The parse with the default: a code that names no region is us-east-1.
[[nodiscard]] AWSRegion regionOrDefault(std::string_view code);

enum class S3ObjectType { file, folder };
[[nodiscard]] std::string_view objectTypeText(S3ObjectType type);
[[nodiscard]] std::optional<S3ObjectType> parseObjectType(std::string_view text);

struct Bucket {
    int64_t accountId = 0;
    std::string name;
    AWSRegion region = defaultRegion;
    bool isPublic = false; // added from a link rather than listed by an account
    std::optional<std::string> arn;
    std::optional<QDateTime> creationDate;

    // "Bucket(name: logs, region: euWest1)".
    [[nodiscard]] std::string description() const;
    // All six fields take part.
    friend bool operator==(const Bucket& a, const Bucket& b);
};

struct S3Object {
    int64_t accountId = 0;
    AWSRegion region = defaultRegion;
    std::string bucket;
    std::string key; // a folder's key ends with "/"
    S3ObjectType type = S3ObjectType::file;
    // The name the file system shows (see NameEscaping.h): a file's last key
    // segment, a folder's own segment.
    std::string name;
    std::optional<std::string> eTag; // exactly as S3 sent it, quotes included
    std::optional<int64_t> size;
    std::optional<QDateTime> lastModified;

    [[nodiscard]] bool isFolder() const noexcept { return type == S3ObjectType::folder; }
    // "S3Object(bucket: b, key: a/, type: folder)".
    [[nodiscard]] std::string description() const;
    // Bucket and key only: the same object whatever its state.
    friend bool operator==(const S3Object& a, const S3Object& b) { return a.bucket == b.bucket && a.key == b.key; }
};

struct BucketHash {
    size_t operator()(const Bucket& bucket) const noexcept;
};
struct S3ObjectHash {
    size_t operator()(const S3Object& object) const noexcept;
};

[[nodiscard]] nlohmann::ordered_json toJson(const Bucket& bucket);
[[nodiscard]] nlohmann::ordered_json toJson(const S3Object& object);
// Throw std::invalid_argument naming what is wrong.
[[nodiscard]] Bucket bucketFromJson(const nlohmann::json& json);
[[nodiscard]] S3Object objectFromJson(const nlohmann::json& json);

// ISO 8601 with milliseconds in UTC, and back (none when it does not parse).
[[nodiscard]] std::string isoText(const QDateTime& time);
[[nodiscard]] std::optional<QDateTime> parseIsoTime(std::string_view text);
// S3's times: ISO 8601 in listings, HTTP dates in headers; none when empty
// or not a time.
[[nodiscard]] std::optional<QDateTime> parseServiceTime(std::string_view text);

} // namespace vorn::fp
