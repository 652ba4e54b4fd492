/*
 * Translates S3 buckets, objects, regions and times between their typed form and text or JSON. One
 * region table backs the lookups in both directions: a region's value indexes it directly, while a
 * code is searched for. Writing emits region codes and UTC times; reading goes through the
 * required and optional helpers, which turn a bad member into std::invalid_argument. The hash
 * functors here have to agree with the equality of the types they hash. Apart from constant tables
 * nothing is shared between calls.
 */
#include "VornFileProvider/S3Model.h"

#include <QLocale>
#include <QTimeZone>

#include <functional>
#include <stdexcept>

namespace vorn::fp {

namespace {

struct RegionEntry {
    AWSRegion region;
    std::string_view code;
    std::string_view caseName;
};

// Row order matters: entryOf uses the enum value as the index, so row i must hold the region whose
// value is i. A new region needs its row at the matching position and a matching awsRegionCount;
// too few rows would still compile and leave blank entries at the end.
constexpr std::array<RegionEntry, awsRegionCount> regionTable = {{
    {AWSRegion::usEast1, "us-east-1", "usEast1"},
    {AWSRegion::usEast2, "us-east-2", "usEast2"},
    {AWSRegion::usWest1, "us-west-1", "usWest1"},
    {AWSRegion::usWest2, "us-west-2", "usWest2"},
    {AWSRegion::euWest1, "eu-west-1", "euWest1"},
    {AWSRegion::euWest2, "eu-west-2", "euWest2"},
    {AWSRegion::euWest3, "eu-west-3", "euWest3"},
    {AWSRegion::euCentral1, "eu-central-1", "euCentral1"},
    {AWSRegion::euCentral2, "eu-central-2", "euCentral2"},
    {AWSRegion::euNorth1, "eu-north-1", "euNorth1"},
    {AWSRegion::euSouth1, "eu-south-1", "euSouth1"},
    {AWSRegion::euSouth2, "eu-south-2", "euSouth2"},
    {AWSRegion::apSoutheast1, "ap-southeast-1", "apSoutheast1"},
    {AWSRegion::apSoutheast2, "ap-southeast-2", "apSoutheast2"},
    {AWSRegion::apSoutheast3, "ap-southeast-3", "apSoutheast3"},
    {AWSRegion::apSoutheast4, "ap-southeast-4", "apSoutheast4"},
    {AWSRegion::apSoutheast5, "ap-southeast-5", "apSoutheast5"},
    {AWSRegion::apSoutheast6, "ap-southeast-6", "apSoutheast6"},
    {AWSRegion::apSoutheast7, "ap-southeast-7", "apSoutheast7"},
    {AWSRegion::apNortheast1, "ap-northeast-1", "apNortheast1"},
    {AWSRegion::apNortheast2, "ap-northeast-2", "apNortheast2"},
    {AWSRegion::apNortheast3, "ap-northeast-3", "apNortheast3"},
    {AWSRegion::apSouth1, "ap-south-1", "apSouth1"},
    {AWSRegion::apSouth2, "ap-south-2", "apSouth2"},
    {AWSRegion::apEast1, "ap-east-1", "apEast1"},
    {AWSRegion::apEast2, "ap-east-2", "apEast2"},
    {AWSRegion::caCentral1, "ca-central-1", "caCentral1"},
    {AWSRegion::caWest1, "ca-west-1", "caWest1"},
    {AWSRegion::saEast1, "sa-east-1", "saEast1"},
    {AWSRegion::afSouth1, "af-south-1", "afSouth1"},
    {AWSRegion::meSouth1, "me-south-1", "meSouth1"},
    {AWSRegion::meCentral1, "me-central-1", "meCentral1"},
    {AWSRegion::ilCentral1, "il-central-1", "ilCentral1"},
    {AWSRegion::mxCentral1, "mx-central-1", "mxCentral1"},
}};

// There is no range check, so the region must be a declared enumerator, not an arbitrary integer
// cast to AWSRegion.
const RegionEntry& entryOf(AWSRegion region) { return regionTable[size_t(region)]; }

// Reports an absent member and an unconvertible one with different messages. A member that is
// present but null counts as the wrong kind for the types read here.
template <class T>
T required(const nlohmann::json& json, const char* name)
{
    if (!json.is_object() || !json.contains(name))
        throw std::invalid_argument(std::string("the member \"") + name + "\" is missing");
    try {
        return json.at(name).get<T>();
    } catch (const nlohmann::json::exception&) {
        throw std::invalid_argument(std::string("the member \"") + name + "\" has the wrong kind");
    }
}

// Absent and null both give nullopt. A value of the wrong kind still throws, because it is passed
// on to required.
template <class T>
std::optional<T> optional(const nlohmann::json& json, const char* name)
{
    if (!json.contains(name) || json.at(name).is_null())
        return std::nullopt;
    return required<T>(json, name);
}

std::optional<QDateTime> optionalTime(const nlohmann::json& json, const char* name)
{
    const std::optional<std::string> text = optional<std::string>(json, name);
    if (!text)
        return std::nullopt;
    // Text that is present but unreadable throws instead of giving nullopt, so a damaged date
    // isn't mistaken for a missing one.
    std::optional<QDateTime> time = parseIsoTime(*text);
    if (!time)
        throw std::invalid_argument(std::string("the member \"") + name + "\" is not a time");
    return time;
}

// Shifted copies of the old seed enter the sum, so the result depends on the order in which values
// are mixed in. Unsigned overflow simply wraps.
void combine(size_t& seed, size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

} // namespace

const std::array<AWSRegion, awsRegionCount>& allRegions()
{
    // Built once, on the first call, in table order. Being static, it lets callers keep the
    // returned reference.
    static const std::array<AWSRegion, awsRegionCount> regions = [] {
        std::array<AWSRegion, awsRegionCount> all{};
        for (size_t i = 0; i < awsRegionCount; ++i)
            all[i] = regionTable[i].region;
        return all;
    }();
    return regions;
}

std::string_view regionCode(AWSRegion region) { return entryOf(region).code; }

std::string_view regionCaseName(AWSRegion region) { return entryOf(region).caseName; }

// Exact, case-sensitive match on the code: "us-east-1" is found, while "usEast1" and "US-EAST-1"
// give nullopt.
std::optional<AWSRegion> parseRegion(std::string_view code)
{
    for (const RegionEntry& entry : regionTable)
        if (entry.code == code)
            return entry.region;
    return std::nullopt;
}

// Hides an unknown code behind the default. The JSON readers call parseRegion instead, so that
// they can reject it.
AWSRegion regionOrDefault(std::string_view code) { return parseRegion(code).value_or(defaultRegion); }

std::string_view objectTypeText(S3ObjectType type) { return type == S3ObjectType::folder ? "folder" : "file"; }

std::optional<S3ObjectType> parseObjectType(std::string_view text)
{
    if (text == "file")
        return S3ObjectType::file;
    if (text == "folder")
        return S3ObjectType::folder;
    return std::nullopt;
}

// Shows the case name, such as usEast1, where toJson writes the code us-east-1.
std::string Bucket::description() const
{
    return "Bucket(name: " + name + ", region: " + std::string(regionCaseName(region)) + ")";
}

// Compares the same six fields that BucketHash mixes. A field hashed there but ignored here would
// let equal buckets land in different hash slots.
bool operator==(const Bucket& a, const Bucket& b)
{
    return a.accountId == b.accountId && a.name == b.name && a.region == b.region && a.isPublic == b.isPublic
        && a.arn == b.arn && a.creationDate == b.creationDate;
}

std::string S3Object::description() const
{
    return "S3Object(bucket: " + bucket + ", key: " + key + ", type: " + std::string(objectTypeText(type)) + ")";
}

size_t BucketHash::operator()(const Bucket& bucket) const noexcept
{
    size_t seed = std::hash<int64_t>()(bucket.accountId);
    combine(seed, std::hash<std::string>()(bucket.name));
    combine(seed, size_t(bucket.region));
    combine(seed, bucket.isPublic);
    // A missing ARN hashes like an empty one, and a missing date like the epoch. That only causes
    // collisions, since operator== still tells them apart.
    combine(seed, std::hash<std::string>()(bucket.arn.value_or(std::string())));
    combine(seed, bucket.creationDate ? std::hash<qint64>()(bucket.creationDate->toMSecsSinceEpoch()) : 0);
    return seed;
}

// Only bucket and key are hashed, so two states of one object, say with different eTags, share a
// hash. Equality used with it must compare at least these two fields.
size_t S3ObjectHash::operator()(const S3Object& object) const noexcept
{
    size_t seed = std::hash<std::string>()(object.bucket);
    combine(seed, std::hash<std::string>()(object.key));
    return seed;
}

nlohmann::ordered_json toJson(const Bucket& bucket)
{
    // ordered_json keeps insertion order, so the order of these assignments is the order of
    // members in the output.
    nlohmann::ordered_json json;
    json["accountId"] = bucket.accountId;
    json["name"] = bucket.name;
    json["region"] = regionCode(bucket.region);
    json["isPublic"] = bucket.isPublic;
    if (bucket.arn)
        json["arn"] = *bucket.arn;
    if (bucket.creationDate)
        json["creationDate"] = isoText(*bucket.creationDate);
    return json;
}

nlohmann::ordered_json toJson(const S3Object& object)
{
    nlohmann::ordered_json json;
    json["accountId"] = object.accountId;
    json["region"] = regionCode(object.region);
    json["bucket"] = object.bucket;
    json["key"] = object.key;
    json["type"] = objectTypeText(object.type);
    json["name"] = object.name;
    if (object.eTag)
        json["eTag"] = *object.eTag;
    // Tests presence, not value: a size of 0 is written as 0, and only an unknown size is left
    // out, which objectFromJson reads back as nullopt.
    if (object.size)
        json["size"] = *object.size;
    if (object.lastModified)
        json["lastModified"] = isoText(*object.lastModified);
    return json;
}

// Throws std::invalid_argument at the first bad member, so a partly filled bucket is never
// returned. Unlisted members are ignored.
Bucket bucketFromJson(const nlohmann::json& json)
{
    Bucket bucket;
    bucket.accountId = required<int64_t>(json, "accountId");
    bucket.name = required<std::string>(json, "name");
    const std::optional<AWSRegion> region = parseRegion(required<std::string>(json, "region"));
    if (!region)
        throw std::invalid_argument("the member \"region\" names no region");
    bucket.region = *region;
    bucket.isPublic = required<bool>(json, "isPublic");
    bucket.arn = optional<std::string>(json, "arn");
    bucket.creationDate = optionalTime(json, "creationDate");
    return bucket;
}

S3Object objectFromJson(const nlohmann::json& json)
{
    S3Object object;
    object.accountId = required<int64_t>(json, "accountId");
    const std::optional<AWSRegion> region = parseRegion(required<std::string>(json, "region"));
    if (!region)
        throw std::invalid_argument("the member \"region\" names no region");
    object.region = *region;
    object.bucket = required<std::string>(json, "bucket");
    object.key = required<std::string>(json, "key");
    const std::optional<S3ObjectType> type = parseObjectType(required<std::string>(json, "type"));
    if (!type)
        throw std::invalid_argument("the member \"type\" is neither \"file\" nor \"folder\"");
    object.type = *type;
    object.name = required<std::string>(json, "name");
    object.eTag = optional<std::string>(json, "eTag");
    object.size = optional<int64_t>(json, "size");
    object.lastModified = optionalTime(json, "lastModified");
    return object;
}

// Converting to UTC first makes the text end in Z and keeps milliseconds, as in
// 2015-10-21T07:28:00.000Z.
std::string isoText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs).toStdString(); }

// An offset in the text is honoured: 2015-10-21T09:28:00+02:00 becomes 07:28 UTC. Text with no
// offset is read as local time before conversion.
std::optional<QDateTime> parseIsoTime(std::string_view text)
{
    QDateTime time = QDateTime::fromString(QString::fromUtf8(text.data(), qsizetype(text.size())), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time.toUTC();
}

// Tries ISO first, then RFC 2822, then a fixed HTTP date pattern; nullopt means the text was empty
// or none of them fitted.
std::optional<QDateTime> parseServiceTime(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (std::optional<QDateTime> iso = parseIsoTime(text))
        return iso;
    QDateTime http = QDateTime::fromString(QString::fromUtf8(text.data(), qsizetype(text.size())), Qt::RFC2822Date);
    if (!http.isValid()) {
        // "Wed, 21 Oct 2015 07:28:00 GMT" (RFC 7231), which Qt's RFC 2822 reader may refuse for "GMT".
        http = QLocale::c().toDateTime(QString::fromUtf8(text.data(), qsizetype(text.size())),
            QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
        // The quoted GMT in the pattern is plain text and sets no zone, so the parsed value is
        // local. This relabels 07:28 as UTC without moving the clock; otherwise toUTC below would
        // turn it into 05:28 on a machine two hours ahead.
        http.setTimeZone(QTimeZone::utc());
    }
    if (!http.isValid())
        return std::nullopt;
    return http.toUTC();
}

} // namespace vorn::fp
