/*
 * Turns rows of already known external tables, together with the user's picks and typed names,
 * into Athena and BigQuery export destinations. The list functions fill the pickers from those
 * rows, and the destination builders look the picked pair up again and mark a name that is already
 * in use. The problem functions then give the first thing wrong as a translated message, while the
 * disabled functions answer a shorter yes-or-no question. Last, the config functions convert a
 * destination into what the export engine takes. Nothing here keeps state: results depend on the
 * arguments and, for S3 folders, on the links on disk.
 */
#include "VornTrevani/Export/CloudDestinations.h"

#include "VornTrevani/Export/ExportDestinations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <set>
#include <vector>

namespace vorn {

namespace {

// Folds an empty value into nullopt, so callers can test presence and compare in one step: a row
// lacking the field never equals a chosen name.
std::optional<QString> field(const ExternalTableResult& row, QStringView name)
{
    QString value = fieldValue(row.result.data, name);
    return value.isEmpty() ? std::nullopt : std::optional<QString>(std::move(value));
}

// The distinct values of `name` among the rows whose `filterName` is
// `filter` (every row without a filter), ascending.
std::vector<QString> distinct(const std::vector<ExternalTableResult>& rows, QStringView name, QStringView filterName,
    const std::optional<QString>& filter)
{
    std::set<QString> values;
    for (const ExternalTableResult& row : rows) {
        // With a filter set, a row that lacks the filter field compares as nullopt and is left out
        // too.
        if (filter && field(row, filterName) != filter)
            continue;
        if (auto value = field(row, name))
            values.insert(std::move(*value));
    }
    // The set has already dropped duplicates and put the values in order.
    return {values.begin(), values.end()};
}

// The result points into `rows`, so it holds only while that vector is alive and unchanged. Null
// means that no row has both values.
const ExternalTableResult* firstIn(const std::vector<ExternalTableResult>& rows, QStringView outerName,
    const QString& outer, QStringView innerName, const QString& inner)
{
    for (const ExternalTableResult& row : rows)
        if (field(row, outerName) == outer && field(row, innerName) == inner)
            return &row;
    return nullptr;
}

QString takenMessage(const QString& name)
{
    return QCoreApplication::translate("CloudDestinations", "The table name “%1” is already taken. Please choose a different name.").arg(name);
}

// Accepts the whole text as a decimal number or nothing: "12" gives 12, while "12a", an empty text
// and a number too large for 64 bits give nullopt. The comparison with the trimmed text also
// refuses " 12", whose blank toLongLong would skip.
std::optional<int64_t> parseInteger(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || text.trimmed() != text)
        return std::nullopt;
    return value;
}

} // namespace

std::vector<QString> athenaCatalogs(const std::vector<ExternalTableResult>& rows)
{
    // Without a filter value the filter name is never looked up.
    return distinct(rows, u"catalog", u"", std::nullopt);
}

// Without a catalog the databases of all catalogs are listed together, a name shared by two
// catalogs appearing once.
std::vector<QString> athenaDatabases(const std::vector<ExternalTableResult>& rows, const std::optional<QString>& catalog)
{
    return distinct(rows, u"database", u"catalog", catalog);
}

QString athenaFullS3Path(const QString& base, const QString& tableName)
{
    const QString folder = base.trimmed();
    const QString name = tableName.trimmed();
    if (folder.isEmpty() || name.isEmpty())
        return {};
    // A slash is added only where the base has none; a second one would make "//", which
    // s3PathError refuses as an empty folder.
    return folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name
        + QStringLiteral(".parquet/");
}

AthenaDestination athenaDestination(const std::vector<ExternalTableResult>& rows, const QString& catalog,
    const QString& database, const QString& tableName, const QString& s3Base)
{
    AthenaDestination destination;
    // Catalog and database are taken from a matching row, not from the arguments. A pair found in
    // no row therefore leaves them unassigned, and athenaExportProblem asks for a selection.
    if (const ExternalTableResult* row = firstIn(rows, u"catalog", catalog, u"database", database)) {
        // A missing or malformed account id becomes 0 and does not stop the export from being set
        // up.
        destination.accountId = parseInteger(fieldValue(row->result.data, u"accountId")).value_or(0);
        destination.region = field(*row, u"region");
        destination.catalog = field(*row, u"catalog");
        destination.database = field(*row, u"database");
    }
    destination.tableName = tableName;
    destination.s3Location = athenaFullS3Path(s3Base, tableName);
    // Athena keeps names in lower case: "Sales" would be the table "sales".
    const QString folded = tableName.trimmed().toLower();
    // Only tables in the same catalog and database count. A blank name is never a duplicate, so
    // that it gets the message for an empty name and not the one for a taken name.
    destination.isDuplicatedName = !folded.isEmpty() && std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
        return field(row, u"catalog") == catalog && field(row, u"database") == database
            && row.result.table.toLower() == folded;
    });
    return destination;
}

std::optional<QString> s3URLOfFolder(const QString& folder, const QString& root)
{
    // Through ~/s3 or any other link to it, a folder is in the S3 folder.
    const QString base = pathThroughLinks(root);
    const QString chosen = pathThroughLinks(folder);
    // The slash is part of the test, or a neighbour such as "/home/u/s3-old" would pass as a
    // folder inside "/home/u/s3".
    if (!chosen.startsWith(base + QLatin1Char('/')))
        return std::nullopt;
    return QStringLiteral("s3://") + chosen.mid(base.size() + 1);
}

// Reports the first broken rule, in the order empty, length, start, characters: "1-a" is
// invalidStart although its dash is not allowed either.
std::optional<AthenaTableNameError> athenaTableNameError(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return AthenaTableNameError::empty;
    // Characters as a user counts and reads them: one per grapheme ("é"
    // written as e and its accent is one letter), each judged by the code
    // point its marks sit on.
    std::vector<uint> characters;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    // toNextBoundary gives -1 once past the last boundary, which ends the loop. Each slice between
    // two boundaries holds at least one code point, so front() has something to read.
    for (qsizetype start = 0, end = graphemes.toNextBoundary(); end != -1; start = end, end = graphemes.toNextBoundary())
        characters.push_back(QStringView(trimmed).mid(start, end - start).toUcs4().front());
    if (characters.size() > 255)
        return AthenaTableNameError::exceedsMaxLength;
    // The empty check above guarantees a first character here.
    if (!QChar::isLetter(characters.front()) && characters.front() != '_')
        return AthenaTableNameError::invalidStart;
    for (const uint c : characters)
        if (!QChar::isLetterOrNumber(c) && c != '_')
            return AthenaTableNameError::invalidCharacters;
    return std::nullopt;
}

// Checks run from the general to the particular and the first failure is returned, so a later
// check can rely on the earlier ones, as the split does on the prefix being there.
std::optional<S3PathError> s3PathError(const QString& path)
{
    QString spacesTrimmed = path;
    while (!spacesTrimmed.isEmpty() && (spacesTrimmed.front() == u' ' || spacesTrimmed.front() == u'\t'))
        spacesTrimmed.remove(0, 1);
    while (!spacesTrimmed.isEmpty() && (spacesTrimmed.back() == u' ' || spacesTrimmed.back() == u'\t'))
        spacesTrimmed.chop(1);
    if (spacesTrimmed.isEmpty())
        return S3PathError::emptyPath;
    if (!path.startsWith(QStringLiteral("s3://")))
        return S3PathError::invalidPrefix;
    QString rest = path;
    rest.remove(QStringLiteral("s3://"));
    // This must come before the split, which skips empty parts and would hide the gap in
    // "bucket//data".
    if (rest.contains(QStringLiteral("//")))
        return S3PathError::emptyFolders;
    const QStringList pieces = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return S3PathError::missingBucket;
    if (pieces.size() == 1)
        return S3PathError::missingSubPath;
    return std::nullopt;
}

// The message for the first problem found, from the selections through the name to the S3 path.
// Nullopt means either no problem or no destination at all, so a caller who needs to tell them
// apart must look at the destination, as isAthenaExportDisabled does.
std::optional<QString> athenaExportProblem(const std::optional<AthenaDestination>& destination)
{
    if (!destination)
        return std::nullopt;
    if (!destination->catalog)
        return QCoreApplication::translate("CloudDestinations", "A catalog must be selected");
    if (!destination->database)
        return QCoreApplication::translate("CloudDestinations", "A database must be selected");
    // A taken name is reported ahead of the naming rules.
    if (destination->isDuplicatedName)
        return takenMessage(destination->tableName);
    if (const auto error = athenaTableNameError(destination->tableName)) {
        switch (*error) {
        case AthenaTableNameError::exceedsMaxLength: return QCoreApplication::translate("CloudDestinations", "The table name exceeds maximum length of 255 characters");
        case AthenaTableNameError::invalidCharacters:
            return QCoreApplication::translate("CloudDestinations", "The table name can only contain alphanumeric characters and underscores");
        case AthenaTableNameError::invalidStart: return QCoreApplication::translate("CloudDestinations", "The table name must start with a letter or underscore");
        case AthenaTableNameError::empty: return QCoreApplication::translate("CloudDestinations", "The table name cannot be empty");
        }
    }
    // The location was built from the base folder and the table name, and the name has passed by
    // now, so emptyPath points to a blank base folder.
    if (const auto error = s3PathError(destination->s3Location)) {
        switch (*error) {
        case S3PathError::emptyPath: return QCoreApplication::translate("CloudDestinations", "The S3 path cannot be empty");
        case S3PathError::invalidPrefix: return QCoreApplication::translate("CloudDestinations", "The S3 path must start with “s3://“");
        case S3PathError::missingBucket: return QCoreApplication::translate("CloudDestinations", "The S3 path must provide a bucket name");
        case S3PathError::missingSubPath: return QCoreApplication::translate("CloudDestinations", "The S3 path must have a sub-path provided");
        case S3PathError::emptyFolders: return QCoreApplication::translate("CloudDestinations", "The S3 path cannot have an empty folder reference “//“");
        }
    }
    return std::nullopt;
}

// Narrower than athenaExportProblem: a name that breaks the naming rules or a bad S3 path does not
// disable the export here and shows up only as a message there. A missing destination does disable
// it, though it has no message.
bool isAthenaExportDisabled(const std::optional<AthenaDestination>& destination)
{
    return !destination || !destination->catalog || !destination->database || destination->isDuplicatedName
        || destination->tableName.isEmpty();
}

std::vector<QString> bigQueryProjects(const std::vector<ExternalTableResult>& rows)
{
    std::set<QString> values;
    // A project is offered only if some row names a dataset in it; otherwise picking it could
    // leave the dataset list empty.
    for (const ExternalTableResult& row : rows)
        if (auto project = field(row, u"projectId"); project && field(row, u"dataset"))
            values.insert(std::move(*project));
    return {values.begin(), values.end()};
}

std::vector<QString> bigQueryDatasets(const std::vector<ExternalTableResult>& rows, const std::optional<QString>& project)
{
    std::set<QString> values;
    for (const ExternalTableResult& row : rows) {
        const auto rowProject = field(row, u"projectId");
        // A row without a project is skipped even when no project is given, which `distinct` would
        // not do without a filter.
        if (!rowProject || (project && rowProject != project))
            continue;
        if (auto dataset = field(row, u"dataset"))
            values.insert(std::move(*dataset));
    }
    return {values.begin(), values.end()};
}

BigQueryDestination bigQueryDestination(const std::vector<ExternalTableResult>& rows, const QString& project,
    const QString& dataset, const QString& tableName)
{
    BigQueryDestination destination;
    // As for Athena, a pair that matches no row leaves both fields unassigned, and
    // bigQueryExportProblem then asks for a project.
    if (const ExternalTableResult* row = firstIn(rows, u"projectId", project, u"dataset", dataset)) {
        destination.projectId = field(*row, u"projectId");
        destination.dataset = field(*row, u"dataset");
    }
    destination.tableName = tableName;
    // BigQuery's names are case-sensitive: only the same name is taken.
    const QString name = tableName.trimmed();
    // Compared without surrounding blanks because bigQueryExportConfig sends the trimmed name: "
    // sales" would land on "sales".
    destination.isDuplicatedName = !name.isEmpty() && std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
        return field(row, u"projectId") == project && field(row, u"dataset") == dataset && row.result.table == name;
    });
    return destination;
}

// The limit is on UTF-8 bytes, not letters: 512 times a two-byte "é" makes 1024 and passes, one
// more makes 1026 and fails.
std::optional<BigQueryTableNameError> bigQueryTableNameError(const QString& name)
{
    if (name.trimmed().isEmpty())
        return BigQueryTableNameError::empty;
    // The name as typed: blanks count, and a line break at its end is refused.
    if (name.toUtf8().size() > 1024)
        return BigQueryTableNameError::exceedsMaxLength;
    // Going by code points judges a letter stored as a surrogate pair as one letter and not as two
    // halves.
    for (const uint c : name.toUcs4()) {
        // Letters, marks, numbers, connectors such as "_", dashes and spaces pass. "sales-2024 v2"
        // is accepted, while the dot in "sales.v2" falls to the default and is refused, as does a
        // tab, which is a control character.
        switch (QChar::category(c)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
        case QChar::Punctuation_Connector:
        case QChar::Punctuation_Dash:
        case QChar::Separator_Space: continue;
        default: return BigQueryTableNameError::invalidCharacters;
        }
    }
    return std::nullopt;
}

// Same contract as athenaExportProblem: the first problem wins, and nullopt also stands for a
// missing destination.
std::optional<QString> bigQueryExportProblem(const std::optional<BigQueryDestination>& destination)
{
    if (!destination)
        return std::nullopt;
    if (!destination->projectId)
        return QCoreApplication::translate("CloudDestinations", "A project must be selected");
    if (!destination->dataset)
        return QCoreApplication::translate("CloudDestinations", "A dataset must be selected");
    if (destination->isDuplicatedName)
        return takenMessage(destination->tableName);
    if (const auto error = bigQueryTableNameError(destination->tableName)) {
        switch (*error) {
        case BigQueryTableNameError::empty: return QCoreApplication::translate("CloudDestinations", "The table name cannot be empty");
        case BigQueryTableNameError::exceedsMaxLength:
            return QCoreApplication::translate("CloudDestinations", "The table name exceeds maximum length of 1024 UTF-8 bytes");
        case BigQueryTableNameError::invalidCharacters: return QCoreApplication::translate("CloudDestinations", "The table name contains invalid characters");
        }
    }
    return std::nullopt;
}

// Tests the selections, a taken name and an empty one; length and characters are left to
// bigQueryExportProblem.
bool isBigQueryExportDisabled(const std::optional<BigQueryDestination>& destination)
{
    return !destination || !destination->projectId || !destination->dataset || destination->isDuplicatedName
        || destination->tableName.isEmpty();
}

// Unset fields turn into empty strings without complaint, so the destination should have been
// checked beforehand. The name is trimmed here just as it was for the S3 location, which keeps the
// two in step.
AthenaExportConfig athenaExportConfig(const AthenaDestination& destination, ExportFormatOptions format)
{
    // A negative id is raised to 0 before the cast, since -1 would wrap to 18446744073709551615.
    return AthenaExportConfig(uint64_t(std::max<int64_t>(destination.accountId, 0)),
        destination.region.value_or(QString()).toStdString(), destination.catalog.value_or(QString()).toStdString(),
        destination.database.value_or(QString()).toStdString(), destination.tableName.trimmed().toStdString(),
        destination.s3Location.toStdString(), std::move(format));
}

BigQueryExportConfig bigQueryExportConfig(const BigQueryDestination& destination)
{
    // The format is fixed to Parquet with Snappy, so unlike Athena the caller has no format to
    // pass.
    ParquetExportOptions parquet;
    parquet.compression = ParquetCompressionFormat::snappy;
    return BigQueryExportConfig(destination.projectId.value_or(QString()).toStdString(),
        destination.dataset.value_or(QString()).toStdString(), destination.tableName.trimmed().toStdString(),
        ExportFormatOptions(parquet));
}

} // namespace vorn
