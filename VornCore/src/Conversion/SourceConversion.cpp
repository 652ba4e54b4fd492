/*
 * Turns a frame source into the engine's record of it. A wrapped source enters through
 * toCAnyFlowSource, which switches on its kind, unwraps it with sourceAs and hands it to that
 * kind's conversion. Union, join and user-query sources also convert the frames they read, through
 * a FrameRecordBuilder passed by reference down the recursion. The public entry points for these
 * make a fresh builder, while nested conversions must go on using the one they were given. Ports,
 * CSV counts and account ids are range-checked before they are cast to the record's type.
 */
#include "Conversion/SourceConversion.h"

#include "Conversion/FlowDataFrameConversion.h"

#include "Conversion/PostgresSslModeConversion.h"
#include "VornCore/Errors/VornError.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace vorn {

namespace {

// Error texts name the field, the value and where the table lives (host,
// database): never anything secret, which a source does not hold anyway.

uint16_t checkedPort(int64_t port, std::string_view service, const std::string& host)
{
    // The test runs on the 64-bit value, before the cast: narrowed first, 65537 would wrap to 1
    // and pass as a valid port. Port 0 is refused along with the negative values.
    if (port < 1 || port > std::numeric_limits<uint16_t>::max())
        throw VornError("The " + std::string(service) + " port " + std::to_string(port) + " of server \"" + host
            + "\" is outside 1 to 65535.");
    return static_cast<uint16_t>(port);
}

// Checks only that the value fits the record's field: -1 passes unchanged, while 2147483648, one
// above the largest int32_t, throws with `what` naming the option.
int32_t checkedCount(int64_t value, std::string_view what)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw VornError("The CSV option \"" + std::string(what) + "\" is " + std::to_string(value)
            + ", outside the range the CSV reader accepts.");
    return static_cast<int32_t>(value);
}

cvorn::CJoinComparator toCJoinComparator(JoinComparator comparator)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a comparator is added. A value that matches no case falls out of the switch to the
    // throw.
    switch (comparator) {
    case JoinComparator::equal:
        return cvorn::CJoinComparator::equal;
    case JoinComparator::notEqual:
        return cvorn::CJoinComparator::notEqual;
    case JoinComparator::lessThan:
        return cvorn::CJoinComparator::lessThan;
    case JoinComparator::lessThanOrEqual:
        return cvorn::CJoinComparator::lessThanOrEqual;
    case JoinComparator::greaterThan:
        return cvorn::CJoinComparator::greaterThan;
    case JoinComparator::greaterThanOrEqual:
        return cvorn::CJoinComparator::greaterThanOrEqual;
    }
    throw VornError("A join condition holds an unknown comparator.");
}

// Serves both toCUnionedFrameFlowSource, which brings a fresh builder, and
// detail::toCAnyFlowSource, which passes on the one in use. With one builder for the whole call, a
// frame reached by several paths ends as one shared record, and a graph that leads back to itself
// is noticed.
cvorn::CUnionedFrameFlowSource unionRecord(const UnionFlowSource& source, detail::FrameRecordBuilder& builder)
{
    // Both frames are converted before the record is made, frame1 first.
    cvorn::CFlowDataFramePtr frame1 = builder.memberRecord(*source.frame1());
    // The named locals fix the order. Written as arguments of one constructor call, the two
    // conversions could run in either order, and so could the errors they throw.
    cvorn::CFlowDataFramePtr frame2 = builder.memberRecord(*source.frame2());
    return cvorn::CUnionedFrameFlowSource(
        source.id().toString(), std::move(frame1), std::move(frame2), toCUnionColumnMatches(source.columnMatches()));
}

cvorn::CJoinedFrameFlowSource joinRecord(const JoinFlowSource& source, detail::FrameRecordBuilder& builder)
{
    // Converted first, so an unknown join type throws before either frame is walked. The
    // comparisons come last, once both frames have been converted.
    const cvorn::CFrameJoinType joinType = toCFrameJoinType(source.joinType());
    cvorn::CFlowDataFramePtr frame1 = builder.memberRecord(*source.frame1());
    cvorn::CFlowDataFramePtr frame2 = builder.memberRecord(*source.frame2());
    return cvorn::CJoinedFrameFlowSource(source.id().toString(), std::move(frame1), std::move(frame2),
        toCFrameJoinComparisons(source.comparisons()), joinType);
}

cvorn::CUserProvidedQuerySource queryRecord(
    const UserProvidedQueryFlowSource& source, detail::FrameRecordBuilder& builder)
{
    // One entry per listed frame, in list order. A frame listed twice keeps both entries, and
    // these hold the same shared record.
    std::vector<cvorn::CFlowDataFramePtr> frames;
    frames.reserve(source.referencedFrames().size());
    for (const FlowDataFramePtr& frame : source.referencedFrames())
        frames.push_back(builder.memberRecord(*frame));
    return cvorn::CUserProvidedQuerySource(source.id().toString(), source.query(), std::move(frames),
        toCFrameReferenceLocations(source.frameReferenceLocations()));
}

// The wrapped value as `Kind`. The wrapper takes its kind from the value, so
// they disagree only for a source type made outside the ten kinds.
template <class Kind>
const Kind& sourceAs(const AnyFlowSource& source)
{
    // A null pointer here means that the wrapped value is of another type than the kind named; it
    // becomes an error instead of being dereferenced.
    if (const Kind* kind = source.as<Kind>())
        return *kind;
    throw VornError("The source of kind \"" + std::string(rawValue(source.flowSourceType()))
        + "\" cannot be converted for the engine: it does not hold a source of that kind.");
}

} // namespace

cvorn::CCSVSourceOption toCCSVSourceOption(const CSVSourceOption& option)
{
    // Filled by field name, so the result does not depend on the order in which the record
    // declares its fields. A field added to the record stays as default construction leaves it
    // until it is assigned here too.
    cvorn::CCSVSourceOption record;
    record.delimiter = option.delimiter;
    record.quote = option.quote;
    record.escape = option.escape;
    record.header = option.header;
    // This field and maxLineSize are wider in the source than in the record. The name passed along
    // is the one the error text shows.
    record.skipRows = checkedCount(option.skipRows, "skipRows");
    record.encoding = option.encoding;
    record.nullString = option.nullString;
    record.ignoreErrors = option.ignoreErrors;
    record.nullPadding = option.nullPadding;
    record.allVarchar = option.allVarchar;
    record.comment = option.comment;
    record.maxLineSize = checkedCount(option.maxLineSize, "maxLineSize");
    record.discovered = option.discovered;
    record.lenient = option.lenient;
    return record;
}

cvorn::CExcelSourceOption toCExcelSourceOption(const ExcelSourceOption& option)
{
    // Filled by position, so the values must follow the order in which CExcelSourceOption declares
    // its members; two neighbours of the same type swapped here would still compile.
    return cvorn::CExcelSourceOption {option.sheet, option.header, option.allVarchar, option.ignoreErrors,
        option.stopAtEmpty, option.emptyAsVarchar, option.normalizeNames};
}

cvorn::CLocalFlowSource toCLocalFlowSource(const LocalFlowSource& source)
{
    std::string id = source.id().toString();
    std::string path = source.url().path();
    // A source without options gives a record made without them, not one holding default-valued
    // options.
    if (!source.sourceOption())
        return cvorn::CLocalFlowSource(std::move(id), std::move(path));
    if (const CSVSourceOption* csv = source.sourceOption()->csvOption())
        return cvorn::CLocalFlowSource(std::move(id), std::move(path), toCCSVSourceOption(*csv));
    // An option that is not CSV is taken to be Excel, so excelOption() is dereferenced directly.
    // This relies on a source option holding one of these two; a third kind would need its own
    // branch above.
    return cvorn::CLocalFlowSource(
        std::move(id), std::move(path), toCExcelSourceOption(*source.sourceOption()->excelOption()));
}

cvorn::CAthenaFlowSource toCAthenaFlowSource(const AthenaFlowSource& source)
{
    // Must come before the cast to unsigned, which would turn -1 into 18446744073709551615. An id
    // of 0 passes.
    if (source.accountId() < 0)
        throw VornError("The AWS account id " + std::to_string(source.accountId()) + " of the Athena table \""
            + source.table() + "\" is not valid.");
    return cvorn::CAthenaFlowSource(source.id().toString(), static_cast<uint64_t>(source.accountId()), source.region(),
        source.catalog(), source.database(), source.table());
}

cvorn::CBigQueryFlowSource toCBigQueryFlowSource(const BigQueryFlowSource& source)
{
    return cvorn::CBigQueryFlowSource(source.id().toString(), source.projectId(), source.dataset(), source.table());
}

cvorn::CClickHouseFlowSource toCClickHouseFlowSource(const ClickHouseFlowSource& source)
{
    // The service name and the host given to checkedPort serve only its error text; the record
    // takes the host from the source itself.
    return cvorn::CClickHouseFlowSource(source.id().toString(), source.host(),
        checkedPort(source.port(), "ClickHouse", source.host()), source.useSsl(), source.database(), source.table());
}

cvorn::CMotherDuckFlowSource toCMotherDuckFlowSource(const MotherDuckFlowSource& source)
{
    return cvorn::CMotherDuckFlowSource(source.id().toString(), source.database(), source.schema(), source.table());
}

cvorn::CSnowflakeFlowSource toCSnowflakeFlowSource(const SnowflakeFlowSource& source)
{
    return cvorn::CSnowflakeFlowSource(
        source.id().toString(), source.account(), source.database(), source.schema(), source.table());
}

cvorn::CPostgresFlowSource toCPostgresFlowSource(const PostgresFlowSource& source)
{
    // The port is the only field whose value can be refused here. An SSL mode nobody knows is
    // still converted, because toCPostgresSslMode reports it through its result and not by
    // throwing.
    const uint16_t port = checkedPort(source.port(), "PostgreSQL", source.host());
    return cvorn::CPostgresFlowSource(source.id().toString(), source.host(), port, toCPostgresSslMode(source.sslMode()),
        source.database(), source.schema(), source.table());
}

std::vector<cvorn::CUnionColumnMatch> toCUnionColumnMatches(const std::vector<UnionColumnMatch>& matches)
{
    // One record per match, in the same order, with nothing merged or dropped; an empty list gives
    // an empty list.
    std::vector<cvorn::CUnionColumnMatch> records;
    records.reserve(matches.size());
    for (const UnionColumnMatch& match : matches)
        records.push_back({match.column1, match.column2, match.finalName});
    return records;
}

cvorn::CUnionedFrameFlowSource toCUnionedFrameFlowSource(const UnionFlowSource& source)
{
    // This builder lasts for one call, so a frame shared by two separately converted sources is
    // converted once in each call.
    detail::FrameRecordBuilder builder;
    return unionRecord(source, builder);
}

std::vector<cvorn::CFrameJoinComparison> toCFrameJoinComparisons(const std::vector<FrameJoinComparison>& comparisons)
{
    std::vector<cvorn::CFrameJoinComparison> records;
    records.reserve(comparisons.size());
    // One unknown comparator fails the whole list: toCJoinComparator throws and no partial result
    // is returned.
    for (const FrameJoinComparison& comparison : comparisons)
        records.push_back({comparison.column1(), comparison.column2(), toCJoinComparator(comparison.comparator())});
    return records;
}

cvorn::CFrameJoinType toCFrameJoinType(FrameJoinType joinType)
{
    // Mapped name by name because the engine numbers its join types in its own way; casting the
    // underlying number could silently select another join.
    switch (joinType) {
    case FrameJoinType::inner:
        return cvorn::CFrameJoinType::inner;
    case FrameJoinType::outer:
        return cvorn::CFrameJoinType::outer;
    case FrameJoinType::left:
        return cvorn::CFrameJoinType::left;
    case FrameJoinType::right:
        return cvorn::CFrameJoinType::right;
    case FrameJoinType::leftAnti:
        return cvorn::CFrameJoinType::leftAnti;
    case FrameJoinType::rightAnti:
        return cvorn::CFrameJoinType::rightAnti;
    case FrameJoinType::outerExclusive:
        return cvorn::CFrameJoinType::outerExclusive;
    }
    throw VornError("A join source holds an unknown join type.");
}

cvorn::CJoinedFrameFlowSource toCJoinedFrameFlowSource(const JoinFlowSource& source)
{
    detail::FrameRecordBuilder builder;
    return joinRecord(source, builder);
}

std::vector<cvorn::CFrameReferenceLocation> toCFrameReferenceLocations(
    const std::vector<FrameReferenceLocation>& locations)
{
    // Ids and indexes are copied as they stand; whether they match the query's referenced frames
    // is not looked at here.
    std::vector<cvorn::CFrameReferenceLocation> records;
    records.reserve(locations.size());
    for (const FrameReferenceLocation& location : locations)
        records.push_back({location.frameId(), location.index()});
    return records;
}

cvorn::CUserProvidedQuerySource toCUserProvidedQuerySource(const UserProvidedQueryFlowSource& source)
{
    detail::FrameRecordBuilder builder;
    return queryRecord(source, builder);
}

cvorn::CAnyFlowSource toCAnyFlowSource(const AnyFlowSource& source)
{
    // Starts a conversion with an empty builder. A conversion already under way must call the
    // detail overload with its own builder instead, or the frames met so far would be unknown to
    // the nested call.
    detail::FrameRecordBuilder builder;
    return detail::toCAnyFlowSource(source, builder);
}

cvorn::CAnyFlowSource detail::toCAnyFlowSource(const AnyFlowSource& source, FrameRecordBuilder& builder)
{
    // The seven kinds up to postgres convert without `builder`; only the last three read other
    // frames and need it.
    switch (source.flowSourceType()) {
    case FlowSourceType::local:
        return cvorn::CAnyFlowSource(toCLocalFlowSource(sourceAs<LocalFlowSource>(source)));
    case FlowSourceType::athena:
        return cvorn::CAnyFlowSource(toCAthenaFlowSource(sourceAs<AthenaFlowSource>(source)));
    case FlowSourceType::bigQuery:
        return cvorn::CAnyFlowSource(toCBigQueryFlowSource(sourceAs<BigQueryFlowSource>(source)));
    case FlowSourceType::clickhouse:
        return cvorn::CAnyFlowSource(toCClickHouseFlowSource(sourceAs<ClickHouseFlowSource>(source)));
    case FlowSourceType::motherduck:
        return cvorn::CAnyFlowSource(toCMotherDuckFlowSource(sourceAs<MotherDuckFlowSource>(source)));
    case FlowSourceType::snowflake:
        return cvorn::CAnyFlowSource(toCSnowflakeFlowSource(sourceAs<SnowflakeFlowSource>(source)));
    case FlowSourceType::postgres:
        return cvorn::CAnyFlowSource(toCPostgresFlowSource(sourceAs<PostgresFlowSource>(source)));
    case FlowSourceType::union_:
        // Calls unionRecord and not toCUnionedFrameFlowSource, which would start a second builder
        // in the middle of the conversion. The join and query cases below follow the same rule.
        return cvorn::CAnyFlowSource(unionRecord(sourceAs<UnionFlowSource>(source), builder));
    case FlowSourceType::join:
        return cvorn::CAnyFlowSource(joinRecord(sourceAs<JoinFlowSource>(source), builder));
    case FlowSourceType::userProvidedQuery:
        return cvorn::CAnyFlowSource(queryRecord(sourceAs<UserProvidedQueryFlowSource>(source), builder));
    }
    // Reached only by a kind value that no case names. A known kind whose wrapped value has
    // another type is refused earlier, by sourceAs.
    throw VornError("A source of an unknown kind cannot be converted for the engine.");
}

} // namespace vorn
