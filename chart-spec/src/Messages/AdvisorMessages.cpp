/*
 * Converts the messages of the column advisor to and from JSON: column statistics, their
 * classification, and the question and answer about aggregation. The aggregation query takes the
 * same classified columns that a classification result carries, so one answer can feed the next
 * question. Optional values are left out of the output when unset, in contrast to the chart items,
 * which write null for them. The codecs only move values; no advice is worked out here.
 */
#include "ChartSpec/Messages/AdvisorMessages.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

ColumnStat Codec<ColumnStat>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    ColumnStat stat;
    stat.name = reader.read<std::string>("name");
    stat.channel = reader.read<AdvisorShelfChannel>("channel");
    stat.kind = reader.read<DataKind>("kind");
    stat.distinctCount = reader.read<int64_t>("distinctCount");
    // Left empty when the key is missing, so "not stated" stays distinct from false.
    stat.isInteger = reader.readIfPresent<bool>("isInteger");
    return stat;
}

Json Codec<ColumnStat>::encode(const ColumnStat& stat)
{
    return KeyedWriter()
        .write("name", stat.name)
        .write("channel", stat.channel)
        .write("kind", stat.kind)
        .write("distinctCount", stat.distinctCount)
        .writeIfPresent("isInteger", stat.isInteger)
        .take();
}

ClassifiedColumn Codec<ClassifiedColumn>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    ClassifiedColumn column;
    // Repeats the keys of ColumnStat and adds the role. The two codecs share no code, so a change
    // to a common key has to be made in both.
    column.name = reader.read<std::string>("name");
    column.channel = reader.read<AdvisorShelfChannel>("channel");
    column.kind = reader.read<DataKind>("kind");
    column.distinctCount = reader.read<int64_t>("distinctCount");
    column.isInteger = reader.readIfPresent<bool>("isInteger");
    // Required here, and the one key that a ColumnStat object lacks; such an object therefore
    // fails to decode as a classified column.
    column.role = reader.read<AdvisorColumnRole>("role");
    return column;
}

Json Codec<ClassifiedColumn>::encode(const ClassifiedColumn& column)
{
    return KeyedWriter()
        .write("name", column.name)
        .write("channel", column.channel)
        .write("kind", column.kind)
        .write("distinctCount", column.distinctCount)
        .writeIfPresent("isInteger", column.isInteger)
        .write("role", column.role)
        .take();
}

ShelfAggregate Codec<ShelfAggregate>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    ShelfAggregate aggregate;
    aggregate.column = reader.read<std::string>("column");
    aggregate.channel = reader.readIfPresent<AdvisorShelfChannel>("channel");
    // The JSON key is "func" although the member is called function. The encoder uses the same
    // short key, and both must keep it for messages to be readable.
    aggregate.function = reader.read<AdvisorAggregateFunction>("func");
    return aggregate;
}

Json Codec<ShelfAggregate>::encode(const ShelfAggregate& aggregate)
{
    return KeyedWriter()
        .write("column", aggregate.column)
        .writeIfPresent("channel", aggregate.channel)
        .write("func", aggregate.function)
        .take();
}

AggregationAdvice Codec<AggregationAdvice>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    AggregationAdvice advice;
    advice.shouldAggregate = reader.read<bool>("shouldAggregate");
    // Both lists are required even when no aggregation is advised, so a sender must supply empty
    // arrays instead of leaving the keys out.
    advice.groupingColumns = reader.read<std::vector<std::string>>("groupingColumns");
    advice.shelfAggregates = reader.read<std::vector<ShelfAggregate>>("shelfAggregates");
    advice.reason = reader.read<std::string>("reason");
    advice.fanOut = reader.readIfPresent<double>("fanOut");
    return advice;
}

Json Codec<AggregationAdvice>::encode(const AggregationAdvice& advice)
{
    return KeyedWriter()
        .write("shouldAggregate", advice.shouldAggregate)
        .write("groupingColumns", advice.groupingColumns)
        .write("shelfAggregates", advice.shelfAggregates)
        .write("reason", advice.reason)
        .writeIfPresent("fanOut", advice.fanOut)
        .take();
}

ClassifyColumnsQuery Codec<ClassifyColumnsQuery>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    // A braced list evaluates its parts from left to right, so "rowCount" is read, and reported if
    // missing, before "columns". The order must also match the members of the struct.
    return {reader.read<int64_t>("rowCount"), reader.read<std::vector<ColumnStat>>("columns")};
}

Json Codec<ClassifyColumnsQuery>::encode(const ClassifyColumnsQuery& query)
{
    return KeyedWriter().write("rowCount", query.rowCount).write("columns", query.columns).take();
}

ClassifyColumnsResult Codec<ClassifyColumnsResult>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    return {reader.read<std::vector<ClassifiedColumn>>("classifications")};
}

Json Codec<ClassifyColumnsResult>::encode(const ClassifyColumnsResult& result)
{
    return KeyedWriter().write("classifications", result.classifications).take();
}

AggregationAdviceQuery Codec<AggregationAdviceQuery>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    AggregationAdviceQuery query;
    query.rowCount = reader.read<int64_t>("rowCount");
    query.columns = reader.read<std::vector<ClassifiedColumn>>("columns");
    // An empty optional means that the sender gave no count, which is different from a count of 0.
    query.groupKeyDistinctCount = reader.readIfPresent<int64_t>("groupKeyDistinctCount");
    return query;
}

Json Codec<AggregationAdviceQuery>::encode(const AggregationAdviceQuery& query)
{
    return KeyedWriter()
        .write("rowCount", query.rowCount)
        .write("columns", query.columns)
        .writeIfPresent("groupKeyDistinctCount", query.groupKeyDistinctCount)
        .take();
}

} // namespace vorn::chart
