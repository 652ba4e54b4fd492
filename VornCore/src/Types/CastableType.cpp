/*
 * Models a column type as a kind plus optional details (decimal digits, element type, array size)
 * and translates it to and from JSON, the engine's type records, DuckDB's logical types and
 * display text. Names and engine ids come from kindTable, and allowed casts from castTable. Both
 * tables are indexed by the numeric value of CastableTypeId, so their rows must follow the enum's
 * order. Arrays and lists convert recursively: the element type is converted first and then
 * wrapped. The details sit behind a shared pointer to const, so copies of a type can share them.
 */
#include "VornCore/Types/CastableType.h"

#include "VornCore/Foundation/Json.h"
#include "CVornCore/Hashing/StableHash.h"

#include <limits>
#include <ostream>
#include <stdexcept>

namespace vorn {

namespace {

using Id = CastableTypeId;
using CId = cvorn::CCastableTypeId;

struct KindRow {
    // Serves both as the id saved in JSON and as the displayed name, so changing it also stops
    // documents with the old text from being read.
    std::string_view rawValue;
    // Also names DuckDB's logical type of the kinds without parameters.
    CId engineId;
    std::string_view engineTypeText;
};

// One row per kind, in declaration order. The engine numbering differs from
// the declaration order: it counts the integers from 1 and puts Decimal at 11,
// String at 12 and Bool at 13.
constexpr std::array<KindRow, 24> kindTable = {{
    {"INVALID", CId::INVALID, "INVALID"},
    {"Bool", CId::BOOL, "BOOLEAN"},
    {"TinyInt", CId::TINYINT, "TINYINT"},
    {"SmallInt", CId::SMALLINT, "SMALLINT"},
    {"Integer", CId::INTEGER, "INTEGER"},
    {"BigInt", CId::BIGINT, "BIGINT"},
    {"UTinyInt", CId::UTINYINT, "UTINYINT"},
    {"USmallInt", CId::USMALLINT, "USMALLINT"},
    {"UInteger", CId::UINTEGER, "UINTEGER"},
    {"UBigInt", CId::UBIGINT, "UBIGINT"},
    {"Float", CId::FLOAT, "FLOAT"},
    {"Double", CId::DOUBLE, "DOUBLE"},
    {"String", CId::STRING, "STRING"},
    {"Decimal", CId::DECIMAL, "DECIMAL"},
    {"Time", CId::TIME, "TIME"},
    {"Time (time zone)", CId::TIME_TZ, "TIME_TZ"},
    {"Date", CId::DATE, "DATE"},
    {"Timestamp", CId::TIMESTAMP, "TIMESTAMP"},
    {"Timestamp (s)", CId::TIMESTAMP_S, "TIMESTAMP_S"},
    {"Timestamp (ms)", CId::TIMESTAMP_MS, "TIMESTAMP_MS"},
    {"Timestamp (ns)", CId::TIMESTAMP_NS, "TIMESTAMP_NS"},
    {"Timestamp (time zone)", CId::TIMESTAMP_TZ, "TIMESTAMP_TZ"},
    {"Array", CId::ARRAY, "[]"},
    {"List", CId::LIST, "[]"},
}};

// There is no bounds check: id must be a declared kind, or the read goes past the table.
const KindRow& row(Id id) { return kindTable[static_cast<size_t>(id)]; }

using KindSet = uint32_t;

// Kind number n takes bit n. Bool is in row 1 and so gives 2, and the last of the 24 kinds uses
// bit 23, which fits in 32 bits.
constexpr KindSet bit(Id id) { return KindSet(1) << static_cast<unsigned>(id); }

// Needs at least one argument, because a fold over | has no value for an empty pack.
template <class... Ids>
constexpr KindSet kinds(Ids... ids)
{
    return (bit(ids) | ...);
}

// The casts the user may apply, by source kind. Kinds with an empty set can
// be cast to nothing. Widening among integers stays within one signedness.
constexpr std::array<KindSet, 24> makeCastTable()
{
    // Starts zero-filled, so a kind that gets no set call, such as Invalid or List, keeps the
    // empty set.
    std::array<KindSet, 24> table {};
    auto set = [&table](Id source, KindSet targets) { table[static_cast<size_t>(source)] = targets; };
    set(Id::Bool,
        kinds(Id::TinyInt, Id::SmallInt, Id::Integer, Id::BigInt, Id::UTinyInt, Id::USmallInt, Id::UInteger,
            Id::UBigInt, Id::Float, Id::Double, Id::Decimal, Id::String));
    set(Id::TinyInt, kinds(Id::SmallInt, Id::Integer, Id::BigInt, Id::Float, Id::Double, Id::Decimal, Id::String));
    set(Id::SmallInt, kinds(Id::Integer, Id::BigInt, Id::Float, Id::Double, Id::Decimal, Id::String));
    set(Id::Integer, kinds(Id::BigInt, Id::Float, Id::Double, Id::Decimal, Id::Bool, Id::String));
    set(Id::BigInt, kinds(Id::Float, Id::Double, Id::Decimal, Id::Bool, Id::String));
    set(Id::UTinyInt,
        kinds(Id::USmallInt, Id::UInteger, Id::UBigInt, Id::Float, Id::Double, Id::Decimal, Id::Bool, Id::String));
    set(Id::USmallInt, kinds(Id::UInteger, Id::UBigInt, Id::Float, Id::Double, Id::Decimal, Id::Bool, Id::String));
    set(Id::UInteger, kinds(Id::UBigInt, Id::Float, Id::Double, Id::Decimal, Id::Bool, Id::String));
    set(Id::UBigInt, kinds(Id::Float, Id::Double, Id::Decimal, Id::Bool, Id::String));
    set(Id::Float, kinds(Id::Double, Id::Decimal, Id::Bool, Id::String));
    set(Id::Double, kinds(Id::Float, Id::Decimal, Id::Bool, Id::String));
    set(Id::Decimal, kinds(Id::Float, Id::Double, Id::Bool, Id::String));
    set(Id::String,
        kinds(Id::Bool, Id::Double, Id::Float, Id::BigInt, Id::Integer, Id::SmallInt, Id::TinyInt, Id::UBigInt,
            Id::UInteger, Id::USmallInt, Id::UTinyInt, Id::Decimal, Id::Date, Id::Time, Id::Timestamp));
    set(Id::Date, kinds(Id::Timestamp, Id::String));
    set(Id::Time, kinds(Id::String));
    set(Id::Timestamp, kinds(Id::Date, Id::String));
    return table;
}

// Computed at compile time, so it is ready before any code runs and does not depend on
// initialization order.
constexpr std::array<KindSet, 24> castTable = makeCastTable();

constexpr KindSet signedKinds = kinds(Id::TinyInt, Id::SmallInt, Id::Integer, Id::BigInt);
constexpr KindSet unsignedKinds = kinds(Id::UTinyInt, Id::USmallInt, Id::UInteger, Id::UBigInt);
constexpr KindSet temporalKinds = kinds(Id::Time, Id::TimeTZ, Id::Date, Id::Timestamp, Id::TimestampS,
    Id::TimestampMS, Id::TimestampNS, Id::TimestampTZ);

bool isIn(Id id, KindSet set) { return (bit(id) & set) != 0; }

// A missing record and a record without an element type are treated alike: a list of either sort
// is described as "Unknown[]".
std::string elementDescription(const ExtraTypeInfo* info)
{
    return info && info->nestedType ? info->nestedType->description() : "Unknown";
}

} // namespace

std::string_view rawValue(CastableTypeId id) { return row(id).rawValue; }

// The comparison is exact, so "bool" does not match "Bool"; an unmatched text gives an empty
// result and the caller decides whether that is an error.
std::optional<CastableTypeId> castableTypeIdFromRawValue(std::string_view text)
{
    for (CastableTypeId id : allCastableTypeIds)
        if (row(id).rawValue == text)
            return id;
    return std::nullopt;
}

cvorn::CCastableTypeId toCCastableTypeId(CastableTypeId id) { return row(id).engineId; }

// An engine id without a row becomes Invalid instead of failing, so a column of a type unknown
// here can still be represented. Callers tell the case apart with isInvalid().
CastableTypeId castableTypeIdFromCCastableTypeId(cvorn::CCastableTypeId engineId)
{
    for (CastableTypeId id : allCastableTypeIds)
        if (row(id).engineId == engineId)
            return id;
    return Id::Invalid;
}

CastableType::CastableType(CastableTypeId kind)
    : id(kind)
{
}

// Takes over the given pointer without copying the details; null means that there are none.
CastableType::CastableType(CastableTypeId kind, std::shared_ptr<const ExtraTypeInfo> info)
    : id(kind)
    , typeInfo(std::move(info))
{
}

CastableType::CastableType(CastableTypeId kind, ExtraTypeInfo info)
    : id(kind)
    , typeInfo(std::make_shared<const ExtraTypeInfo>(std::move(info)))
{
}

// The kind is converted first, and the switch then copies just the details that this kind uses. An
// element type goes through this same constructor, so the recursion is as deep as the record's
// nesting.
CastableType::CastableType(const cvorn::CCastableType& record)
    : id(castableTypeIdFromCCastableTypeId(record.id()))
{
    const cvorn::CExtraTypeInfo* engineInfo = record.extraTypeInfo().get();
    if (!engineInfo)
        return;
    // Other kinds drop whatever extra information the engine attached.
    ExtraTypeInfo info;
    switch (id) {
    case Id::Decimal:
        if (engineInfo->precision)
            info.precision = *engineInfo->precision;
        if (engineInfo->scale)
            info.scale = *engineInfo->scale;
        break;
    case Id::Array:
        if (engineInfo->elementType)
            info.nestedType = CastableType(*engineInfo->elementType);
        // The field is unsigned, so a negative size is left absent; casting -1 would have given
        // 18446744073709551615.
        if (engineInfo->size && *engineInfo->size >= 0)
            info.size = static_cast<uint64_t>(*engineInfo->size);
        break;
    case Id::List:
        if (engineInfo->elementType)
            info.nestedType = CastableType(*engineInfo->elementType);
        break;
    // Returning here keeps typeInfo null, so the result equals a type built from the kind alone.
    default:
        return;
    }
    // Decimal, Array and List get a record even if the engine filled in none of its fields.
    typeInfo = std::make_shared<const ExtraTypeInfo>(std::move(info));
}

// Looks at the two kinds and ignores their details. Integer to BigInt is allowed, but BigInt to
// Integer is not. No set contains its own source kind, so a cast from one decimal to another with
// different digits is refused too.
bool CastableType::canCast(const CastableType& target) const
{
    return isIn(target.id, castTable[static_cast<size_t>(id)]);
}

bool CastableType::isWholeNumber() const { return isIn(id, signedKinds | unsignedKinds); }
bool CastableType::isNumeric() const { return isIn(id, signedKinds | unsignedKinds | kinds(Id::Float, Id::Double, Id::Decimal)); }
bool CastableType::isUnsigned() const { return isIn(id, unsignedKinds); }
// Covers times of day and all the timestamp kinds as well, not just the Date kind.
bool CastableType::isDate() const { return isIn(id, temporalKinds); }
bool CastableType::isDecimal() const { return id == Id::Decimal; }
bool CastableType::isArray() const { return id == Id::Array; }
bool CastableType::isInvalid() const { return id == Id::Invalid; }

// An empty result means that the kind has no integer bound, which is different from the 0 returned
// for unsigned kinds.
std::optional<int64_t> CastableType::minValue() const
{
    switch (id) {
    case Id::TinyInt: return std::numeric_limits<int8_t>::min();
    case Id::SmallInt: return std::numeric_limits<int16_t>::min();
    case Id::Integer: return std::numeric_limits<int32_t>::min();
    case Id::BigInt: return std::numeric_limits<int64_t>::min();
    case Id::UTinyInt:
    case Id::USmallInt:
    case Id::UInteger:
    case Id::UBigInt: return 0;
    default: return std::nullopt;
    }
}

// Unsigned kinds return nothing here, since the largest UBigInt does not fit in int64_t;
// maxValueUnsigned() answers for them.
std::optional<int64_t> CastableType::maxValue() const
{
    switch (id) {
    case Id::TinyInt: return std::numeric_limits<int8_t>::max();
    case Id::SmallInt: return std::numeric_limits<int16_t>::max();
    case Id::Integer: return std::numeric_limits<int32_t>::max();
    case Id::BigInt: return std::numeric_limits<int64_t>::max();
    default: return std::nullopt;
    }
}

std::optional<uint64_t> CastableType::maxValueUnsigned() const
{
    switch (id) {
    case Id::UTinyInt: return std::numeric_limits<uint8_t>::max();
    case Id::USmallInt: return std::numeric_limits<uint16_t>::max();
    case Id::UInteger: return std::numeric_limits<uint32_t>::max();
    case Id::UBigInt: return std::numeric_limits<uint64_t>::max();
    default: return std::nullopt;
    }
}

// Builds the name shown to people, from the inside out: a list of Decimal(10,2) becomes
// "Decimal(10,2)[]" and an array of three integers "Integer[3]". A decimal needs both precision
// and scale, otherwise the default text is used.
std::string CastableType::description() const
{
    const ExtraTypeInfo* info = typeInfo.get();
    switch (id) {
    case Id::Decimal:
        if (info && info->precision && info->scale)
            return "Decimal(" + std::to_string(*info->precision) + "," + std::to_string(*info->scale) + ")";
        // The default that DuckDB gives a decimal without parameters.
        return "Decimal(18, 3)";
    case Id::List:
        return elementDescription(info) + "[]";
    case Id::Array:
        // An absent size is shown as 0, so the text alone does not tell it from a stored zero.
        return elementDescription(info) + "[" + std::to_string(info && info->size ? *info->size : 0) + "]";
    default:
        return std::string(rawValue(id));
    }
}

// Uses the engine-style names, and differs from description() in its details: an array of three
// integers reads "INTEGER[]", and a decimal lacking precision or scale is plain "DECIMAL" with no
// default digits.
std::string CastableType::stringTypeRepresentation() const
{
    const ExtraTypeInfo* info = typeInfo.get();
    switch (id) {
    case Id::Decimal:
        if (info && info->precision && info->scale)
            return "DECIMAL(" + std::to_string(*info->precision) + ", " + std::to_string(*info->scale) + ")";
        return "DECIMAL";
    case Id::Array:
    case Id::List:
        // An array's size is not shown: it reads like a list of its elements.
        if (info && info->nestedType)
            return info->nestedType->stringTypeRepresentation() + "[]";
        return "[]";
    default:
        return std::string(row(id).engineTypeText);
    }
}

// Checks this type's own details and does not look into the element type. A list of decimals that
// are too wide therefore reports none here; the limit shows up when the element itself is asked or
// converted.
CastableType::EngineLimit CastableType::exceededEngineLimit() const noexcept
{
    const ExtraTypeInfo* info = typeInfo.get();
    if (!info)
        return EngineLimit::none;
    // The engine takes 8-bit digits; wider numbers cannot be a decimal of the
    // engine, and a silently different precision would change data.
    const auto digitsFit = [](const std::optional<int64_t>& digits) { return !digits || (*digits >= 0 && *digits <= 255); };
    if (id == Id::Decimal && (!digitsFit(info->precision) || !digitsFit(info->scale)))
        return EngineLimit::decimalDigits;
    // The engine's record takes the size as int64_t, so 9223372036854775807 is the largest that
    // can be passed on.
    if (id == Id::Array && info->size && *info->size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return EngineLimit::arraySize;
    return EngineLimit::none;
}

// Reports failure through an INVALID record rather than an exception. Only the current level is
// judged: an element that cannot be converted is handed to ARRAY or LIST as an INVALID element.
cvorn::CCastableType CastableType::toCCastableType() const
{
    const ExtraTypeInfo* info = typeInfo.get();
    switch (id) {
    case Id::Invalid:
        return cvorn::CCastableType();
    case Id::Decimal:
        if (!info || !info->precision || !info->scale)
            return cvorn::CCastableType::DECIMAL();
        if (exceededEngineLimit() != EngineLimit::none)
            return cvorn::CCastableType(CId::INVALID);
        // Both casts keep their values, because the limit check has already confined the digits to
        // 0 through 255.
        return cvorn::CCastableType::DECIMAL(static_cast<uint8_t>(*info->precision), static_cast<uint8_t>(*info->scale));
    case Id::Array:
        if (!info || !info->nestedType || !info->size || exceededEngineLimit() != EngineLimit::none)
            return cvorn::CCastableType(CId::INVALID);
        return cvorn::CCastableType::ARRAY(info->nestedType->toCCastableType(), static_cast<int64_t>(*info->size));
    case Id::List:
        if (!info || !info->nestedType)
            return cvorn::CCastableType(CId::INVALID);
        return cvorn::CCastableType::LIST(info->nestedType->toCCastableType());
    default:
        return cvorn::CCastableType(row(id).engineId);
    }
}

// Applies stricter rules than toCCastableType(). A decimal with precision 3 and scale 5 passes
// there, since both fit in 8 bits, but is invalid here because the scale exceeds the precision.
cvorn::DuckLogicalType CastableType::toLogicalType() const
{
    using cvorn::DuckLogicalType;
    const ExtraTypeInfo* info = typeInfo.get();
    switch (id) {
    case Id::Decimal: {
        if (!info || !info->precision || !info->scale)
            return DuckLogicalType::decimal(cvorn::CCastableType::defaultDecimalPrecision,
                cvorn::CCastableType::defaultDecimalScale);
        // Kept at 64 bits until the range test is done. Narrowed first, a precision of 260 would
        // become 4 and could pass.
        const int64_t precision = *info->precision;
        const int64_t scale = *info->scale;
        // Checked here because DuckDB aborts on a decimal it cannot hold.
        if (precision < 1 || precision > DuckLogicalType::maximumDecimalWidth || scale < 0 || scale > precision)
            return DuckLogicalType::invalid();
        return DuckLogicalType::decimal(static_cast<uint8_t>(precision), static_cast<uint8_t>(scale));
    }
    case Id::Array: {
        // DuckDB has no empty array type; it refuses sizes past its own limit.
        if (!info || !info->nestedType || !info->size || *info->size == 0)
            return DuckLogicalType::invalid();
        DuckLogicalType element = info->nestedType->toLogicalType();
        // Turns a refused size into the same invalid result as missing details, so callers have
        // one outcome to test for. The element is built before the try and handles its own
        // refusals.
        try {
            return DuckLogicalType::array(element, *info->size);
        } catch (const std::runtime_error&) { // the engine's EngineError
            return DuckLogicalType::invalid();
        }
    }
    case Id::List:
        if (!info || !info->nestedType)
            return DuckLogicalType::invalid();
        return DuckLogicalType::list(info->nestedType->toLogicalType());
    default:
        return DuckLogicalType::primitive(row(id).engineId);
    }
}

Json CastableType::toJson() const
{
    Json out = Json::object();
    // Saved as text and not as a number, so reordering the enum does not change what saved
    // documents mean.
    out["id"] = std::string(rawValue(id));
    // A record with no fields set is still written, as an empty object, because equality treats it
    // as different from having no record.
    if (typeInfo)
        out["typeInfo"] = typeInfo->toJson();
    return out;
}

// Recurses through ExtraTypeInfo::fromJson, which calls back here for nestedType. Each level holds
// its own guard until its details have been read.
CastableType CastableType::fromJson(const Json& value)
{
    // Element types nest; a crafted document must not exhaust the stack.
    json::DepthGuard guard("A column type");
    json::requireObject(value, "column type");
    const std::string text = json::string(value, "id");
    const std::optional<CastableTypeId> kind = castableTypeIdFromRawValue(text);
    if (!kind)
        throw DecodingError(DecodingError::Kind::dataCorrupted,
            "Cannot initialize CastableTypeId from invalid String value " + text + " for key \"id\".");
    CastableType out(*kind);
    if (const Json* info = json::optionalMember(value, "typeInfo")) {
        json::requireObject(*info, "\"typeInfo\"");
        // Details are accepted whatever the kind and without range checks; exceededEngineLimit()
        // and the engine conversions judge them later.
        out.typeInfo = std::make_shared<const ExtraTypeInfo>(ExtraTypeInfo::fromJson(*info));
    }
    return out;
}

// Hashes the kind's name instead of its number, so the result does not depend on the enum's order.
// The details are mixed in a fixed sequence, and changing that sequence changes the hash of each
// type that has them.
uint64_t CastableType::hash() const noexcept
{
    using cvorn::stablehash::combine;
    uint64_t h = cvorn::stablehash::text(rawValue(id));
    if (!typeInfo)
        return h;
    // Absent and present parts must hash apart, so each part adds a marker.
    const ExtraTypeInfo& info = *typeInfo;
    // A precision of 0 is mixed in as 1 then 0, an absent one as 0 then 0.
    combine(h, info.precision ? 1 : 0);
    combine(h, static_cast<uint64_t>(info.precision.value_or(0)));
    combine(h, info.scale ? 1 : 0);
    combine(h, static_cast<uint64_t>(info.scale.value_or(0)));
    combine(h, info.nestedType ? 1 : 0);
    combine(h, info.nestedType ? info.nestedType->hash() : 0);
    combine(h, info.size ? 1 : 0);
    combine(h, info.size.value_or(0));
    return h;
}

bool operator==(const CastableType& a, const CastableType& b)
{
    if (a.id != b.id)
        return false;
    // Two absent records are equal, but an absent one never equals a present one, even an empty
    // one.
    if (!a.typeInfo || !b.typeInfo)
        return !a.typeInfo && !b.typeInfo;
    return *a.typeInfo == *b.typeInfo;
}

std::ostream& operator<<(std::ostream& out, const CastableType& type) { return out << type.description(); }

Json ExtraTypeInfo::toJson() const
{
    Json out = Json::object();
    if (precision)
        out["precision"] = *precision;
    if (scale)
        out["scale"] = *scale;
    if (nestedType)
        out["nestedType"] = nestedType->toJson();
    if (size)
        out["size"] = *size;
    return out;
}

ExtraTypeInfo ExtraTypeInfo::fromJson(const Json& value)
{
    json::requireObject(value, "type information");
    ExtraTypeInfo out;
    out.precision = json::optionalInt64(value, "precision");
    out.scale = json::optionalInt64(value, "scale");
    if (const Json* nested = json::optionalMember(value, "nestedType"))
        out.nestedType = CastableType::fromJson(*nested);
    // Presence is tested first so that a missing size stays absent. The unsigned read keeps sizes
    // beyond the signed 64-bit range, which the limit check can then report.
    if (json::optionalMember(value, "size"))
        out.size = json::uint64(value, "size");
    return out;
}

// Prefers the engine's own text for types that have no kind here, so a column can show, say,
// "HUGEINT" instead of "INVALID". If that text is empty, the ordinary description is used.
std::string typeDisplayName(const CastableType& type, std::string_view engineText)
{
    if (type.isInvalid() && !engineText.empty())
        return std::string(engineText);
    return type.description();
}

} // namespace vorn
