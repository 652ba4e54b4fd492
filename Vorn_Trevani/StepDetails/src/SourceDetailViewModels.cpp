/*
 * Describes where a frame's data comes from: a remote table, a local file, a user's query, a union
 * or a join. In each model load() copies what it needs from the source into strings and emits
 * changed(), and form() builds sections from those strings alone. When the source is not of the
 * expected type, load() returns early, keeping the earlier strings and emitting nothing. Remote
 * tables share one model, whose row titles are fixed by the constructor and whose values are
 * filled in by position.
 */
#include "VornTrevani/StepDetails/SourceDetailViewModels.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Sources/AthenaFlowSource.h>
#include <VornCore/Sources/BigQueryFlowSource.h>
#include <VornCore/Sources/ClickHouseFlowSource.h>
#include <VornCore/Sources/JoinFlowSource.h>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/MotherDuckFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>
#include <VornCore/Sources/SnowflakeFlowSource.h>
#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QStringList>

namespace vorn {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }
// A string_view need not end in a null character, so its length is passed along.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

// A missing frame shows as an empty name.
QString frameName(const FlowDataFramePtr& frame) { return frame ? text(frame->name()) : QString(); }

// "csv(delimiter: ",", header: true, …)": the kind, then every field of the
// option record with its value, in the record's order.
QString optionDescription(const AnySourceOption& option)
{
    const bool csv = option.type() == AnySourceOption::OptionType::csv;
    // The type decides which option is dereferenced; anything other than csv is read as excel.
    const Json fields = csv ? option.csvOption()->toJson() : option.excelOption()->toJson();
    QStringList parts;
    // An option record that is not a JSON object adds no fields, leaving for example "csv()".
    if (fields.is_object())
        for (const auto& [key, value] : fields.items())
            parts << QStringLiteral("%1: %2").arg(text(key), text(value.dump()));
    // The two-argument arg() replaces both markers in one pass, so a "%2" inside an option's value
    // is not taken for a marker.
    return QStringLiteral("%1(%2)").arg(csv ? QStringLiteral("csv") : QStringLiteral("excel"), parts.join(QStringLiteral(", ")));
}

} // namespace

// --- Remote tables

RemoteSourceDetailViewModel::RemoteSourceDetailViewModel(FlowSourceType kind)
    : m_kind(kind)
{
    // The order of these titles is a contract with load(), which lists its values in the same
    // order for the same kind.
    QStringList titles;
    switch (kind) {
    case FlowSourceType::athena:
        m_sectionTitle = tr("Athena Source");
        titles = {tr("Region"), tr("Catalog"), tr("Database"), tr("Table")};
        break;
    case FlowSourceType::bigQuery:
        m_sectionTitle = tr("BigQuery Source");
        titles = {tr("Project"), tr("Dataset"), tr("Table")};
        break;
    case FlowSourceType::clickhouse:
        m_sectionTitle = tr("ClickHouse Source");
        titles = {tr("Host"), tr("Port"), tr("SSL"), tr("Database"), tr("Table")};
        break;
    case FlowSourceType::motherduck:
        m_sectionTitle = tr("MotherDuck Source");
        titles = {tr("Database"), tr("Schema"), tr("Table")};
        break;
    case FlowSourceType::postgres:
        m_sectionTitle = tr("POSTGRES SOURCE");
        titles = {tr("Host"), tr("Port"), tr("SSL Mode"), tr("Database"), tr("Schema"), tr("Table")};
        break;
    case FlowSourceType::snowflake:
        m_sectionTitle = tr("SNOWFLAKE SOURCE");
        titles = {tr("Account"), tr("Database"), tr("Schema"), tr("Table")};
        break;
    // Any other kind leaves the heading and the list of rows empty.
    default:
        break;
    }
    // Rows exist with empty values from the start, so form() can show the titles before anything
    // is loaded.
    for (const QString& title : titles)
        m_rows.emplace_back(title, QString());
}

void RemoteSourceDetailViewModel::load()
{
    // Gathered first and copied into the rows only once complete, so a source of the wrong type
    // leaves the earlier values in place.
    std::vector<QString> values;
    // A port in plain digits: no grouping separators.
    const auto port = [](int64_t value) { return QString::number(value); };
    switch (m_kind) {
    case FlowSourceType::athena:
        // `this->` is needed because the new local variable has the same name as the member
        // template and hides it within its own initializer.
        if (const auto* source = this->source<AthenaFlowSource>())
            values = {text(source->region()), text(source->catalog()), text(source->database()), text(source->table())};
        break;
    case FlowSourceType::bigQuery:
        if (const auto* source = this->source<BigQueryFlowSource>())
            values = {text(source->projectId()), text(source->dataset()), text(source->table())};
        break;
    case FlowSourceType::clickhouse:
        // Five values for the five ClickHouse titles; the SSL flag becomes a translated word,
        // while the port stays plain digits.
        if (const auto* source = this->source<ClickHouseFlowSource>())
            values = {text(source->host()), port(source->port()), source->useSsl() ? tr("Enabled") : tr("Disabled"),
                text(source->database()), text(source->table())};
        break;
    case FlowSourceType::motherduck:
        if (const auto* source = this->source<MotherDuckFlowSource>())
            values = {text(source->database()), text(source->schema()), text(source->table())};
        break;
    case FlowSourceType::postgres:
        // Six values for the six Postgres titles; here the SSL mode is shown as the source's own
        // text, not as a word for on or off.
        if (const auto* source = this->source<PostgresFlowSource>())
            values = {text(source->host()), port(source->port()), text(source->sslMode()), text(source->database()),
                text(source->schema()), text(source->table())};
        break;
    case FlowSourceType::snowflake:
        if (const auto* source = this->source<SnowflakeFlowSource>())
            values = {text(source->account()), text(source->database()), text(source->schema()), text(source->table())};
        break;
    default:
        break;
    }
    // Guards the match by position: if the source is not a Postgres one, there are 0 values
    // against 6 rows and nothing changes. A value added above without its title would also stop
    // the update here.
    if (values.size() != m_rows.size())
        return;
    // Only the second half of each pair is written; the titles stay as the constructor set them.
    for (size_t i = 0; i < values.size(); ++i)
        m_rows[i].second = values[i];
    emit changed();
}

DetailForm RemoteSourceDetailViewModel::form() const
{
    DetailSection section{m_sectionTitle, {}};
    // An empty value still gets its labelled row, so the form keeps its shape before and after
    // loading.
    for (const auto& [title, value] : m_rows)
        section.rows.push_back(DetailRow::labelled(title, value));
    return {section};
}

// --- Local files

void LocalSourceDetailViewModel::load()
{
    const auto* local = source<LocalFlowSource>();
    if (!local)
        return;
    m_fileName = text(local->url().lastPathComponent());
    m_filePath = text(local->url().path());
    // The description is optional: a source without options must clear it, or form() would go on
    // showing the options of the file loaded before.
    if (local->sourceOption())
        m_options = optionDescription(*local->sourceOption());
    else
        m_options.reset();
    emit changed();
}

DetailForm LocalSourceDetailViewModel::form() const
{
    // The row shows the file name only; the full path goes along as the row's help text.
    DetailForm form{{tr("Local Source"), {DetailRow::labelled(tr("File"), m_fileName, m_filePath)}}};
    if (m_options)
        form.push_back({tr("Source Options"), {DetailRow::labelled(tr("Type"), *m_options)}});
    return form;
}

// --- User queries

void UserQuerySourceDetailViewModel::load()
{
    const auto* query = source<UserProvidedQueryFlowSource>();
    if (!query)
        return;
    m_query = text(query->query());
    // Emptied before refilling, since load() can run again on the same model and would otherwise
    // append to the old names.
    m_referencedFrames.clear();
    for (const FlowDataFramePtr& frame : query->referencedFrames())
        m_referencedFrames.push_back(frameName(frame));
    emit changed();
}

DetailForm UserQuerySourceDetailViewModel::form() const
{
    // The first section is a heading without rows; the query follows as one block under its own
    // title.
    DetailForm form{{tr("User Query Source"), {}}, {tr("SQL Query"), {DetailRow::block(m_query)}}};
    // A query that refers to no other frame gets no third section, so a count of 0 is not shown.
    if (!m_referencedFrames.empty()) {
        DetailSection section{countedTitle(tr("Referenced Frames"), m_referencedFrames.size()), {}};
        for (const QString& name : m_referencedFrames)
            section.rows.push_back(DetailRow::name(name));
        form.push_back(std::move(section));
    }
    return form;
}

// --- Unions

void UnionSourceDetailViewModel::load()
{
    const auto* source = this->source<UnionFlowSource>();
    if (!source)
        return;
    m_frame1 = frameName(source->frame1());
    m_frame2 = frameName(source->frame2());
    // Old matches are dropped first, so that a second load() does not list them twice.
    m_matches.clear();
    for (const UnionColumnMatch& match : source->columnMatches())
        m_matches.push_back({text(match.column1), text(match.column2), text(match.finalName)});
    emit changed();
}

DetailForm UnionSourceDetailViewModel::form() const
{
    // The two frame rows are present even when a frame is missing; their values are then empty.
    DetailForm form{{tr("Union Source"),
        {DetailRow::labelled(tr("Frame 1"), m_frame1), DetailRow::labelled(tr("Frame 2"), m_frame2)}}};
    if (!m_matches.empty()) {
        DetailSection section{countedTitle(tr("Column Matches"), m_matches.size()), {}};
        for (const Match& match : m_matches)
            section.rows.push_back(DetailRow::line({{match.column1, DetailTone::name}, {tr("\u2194"), DetailTone::arrow},
                {match.column2, DetailTone::name}, {tr("\u2192 %1").arg(match.finalName), DetailTone::resultLabel}}));
        form.push_back(std::move(section));
    }
    return form;
}

// --- Joins

void JoinSourceDetailViewModel::load()
{
    const auto* source = this->source<JoinFlowSource>();
    if (!source)
        return;
    // The join type is shown by its case name as it comes from the core, without translation.
    m_joinType = text(caseName(source->joinType()));
    m_frame1 = frameName(source->frame1());
    m_frame2 = frameName(source->frame2());
    m_comparisons.clear();
    // The comparator's label is the core's own ("<> Not Equal"), not localised.
    for (const FrameJoinComparison& comparison : source->comparisons())
        m_comparisons.push_back({text(comparison.column1()), text(comparison.column2()),
            text(description(comparison.comparator()))});
    emit changed();
}

DetailForm JoinSourceDetailViewModel::form() const
{
    // Frame 1 is labelled as the left side of the join and frame 2 as the right.
    DetailForm form{{tr("Join Source"),
        {DetailRow::labelled(tr("Join Type"), m_joinType), DetailRow::labelled(tr("Left Frame"), m_frame1),
            DetailRow::labelled(tr("Right Frame"), m_frame2)}}};
    // Without comparisons the conditions section is left out and the join shows just its type and
    // frames.
    if (!m_comparisons.empty()) {
        DetailSection section{countedTitle(tr("Join Conditions"), m_comparisons.size()), {}};
        for (const Comparison& comparison : m_comparisons)
            section.rows.push_back(DetailRow::line({{comparison.column1, DetailTone::name},
                {comparison.comparator, DetailTone::operatorLabel}, {comparison.column2, DetailTone::name}}));
        form.push_back(std::move(section));
    }
    return form;
}

} // namespace vorn
