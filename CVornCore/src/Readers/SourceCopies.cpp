#include "CVornCore/Readers/SourceCopies.h"

#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Records/CLocalFlowSource.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/FrameWalk.h"
#include "CVornCore/Sql/RestrictedDatabase.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "CVornCore/Hashing/StableHash.h"
#include "CVornCore/Duck/DuckTypeText.h"

#include "ArrowRowSource.h"
#include "Duck/ParquetValues.h"
#include "Readers/PrivateFolder.h"
#include "Readers/RowWidth.h"
#include "Sql/LocalFileReader.h"
#include "TextTranscoding.h"
#include "XlsxRowSource.h"

#include <filesystem>
#include <optional>

namespace cvorn {

namespace {

// Detaches the conversion's connection from the request however it ends.
struct Attached {
    const CopyCancellation& cancellation;
    Attached(const CopyCancellation& c, const DuckConnection* connection)
        : cancellation(c)
    {
        if (cancellation.attach)
            cancellation.attach(connection);
    }
    ~Attached()
    {
        if (cancellation.attach)
            cancellation.attach(nullptr);
    }
};

bool isCancelled(const CopyCancellation& cancellation)
{
    return cancellation.isCancelled && cancellation.isCancelled();
}

EngineFailure cancelledFailure() { return EngineFailure(errorcode::taskCancelled, "The task was cancelled."); }

// How the columns of `rows` are stored in a Parquet copy and read back:
// those whose values Parquet would change (HUGEINT, INTERVAL, …) as their
// texts, cast back to their types by the query that reads the copy; those
// the rows leave out (RowSource::Column::stored) not at all, read as NULLs.
struct CopyColumns {
    std::string write = "*"; // the select list over the rows
    std::string read;        // over the copy; empty when it is read as it is
};

// A UNION column as Parquet holds it, an unnamed struct of its tag and its
// members, made the union again: exact, where its text cast back would
// take the first member that reads the text. Nothing for a union whose
// members Parquet would change, or a type that only holds a union.
std::optional<std::string> unionFromStruct(const std::string& name, duckdb_logical_type type)
{
    if (duckdb_get_type_id(type) != DUCKDB_TYPE_UNION)
        return std::nullopt;
    const std::string unionType = duckTypeText(type);
    std::string expression = "CASE struct_extract(" + name + ", 1)";
    for (idx_t member = 0; member < duckdb_union_type_member_count(type); ++member) {
        const DuckLogicalType memberType(duckdb_union_type_member_type(type, member));
        if (!parquetKeepsValues(memberType.handle()))
            return std::nullopt;
        char* memberName = duckdb_union_type_member_name(type, member);
        const std::string quoted = quoteIdentifier(memberName ? memberName : "");
        duckdb_free(memberName);
        expression += " WHEN " + std::to_string(member) + " THEN CAST(union_value(" + quoted + " := struct_extract(" + name
            + ", " + std::to_string(member + 2) + ")) AS " + unionType + ")";
    }
    return expression + " END";
}

CopyColumns copyColumnsOf(const std::vector<RowSource::Column>& columns)
{
    std::string asText;
    std::string asTyped;
    // Every column in order, when some are not stored: those as NULLs.
    std::string whole;
    bool leftOut = false;
    const auto add = [](std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; };
    for (const RowSource::Column& column : columns) {
        const std::string name = quoteIdentifier(column.name);
        if (!column.stored) {
            add(whole, "CAST(NULL AS " + duckTypeText(column.type.handle()) + ") AS " + name);
            leftOut = true;
            continue;
        }
        if (parquetKeepsValues(column.type.handle())) {
            add(whole, name);
            continue;
        }
        if (const std::optional<std::string> rebuilt = unionFromStruct(name, column.type.handle())) {
            add(asTyped, *rebuilt + " AS " + name);
            add(whole, *rebuilt + " AS " + name);
            continue;
        }
        const std::string typed = "CAST(" + name + " AS " + duckTypeText(column.type.handle()) + ") AS " + name;
        add(asText, "CAST(" + name + " AS VARCHAR) AS " + name);
        add(asTyped, typed);
        add(whole, typed);
    }
    const std::string write = asText.empty() ? std::string("*") : "* REPLACE (" + asText + ")";
    if (leftOut)
        return {write, whole};
    if (asTyped.empty())
        return {};
    return {write, "* REPLACE (" + asTyped + ")"};
}

// Refuses the rows of `path` when the copy's rows, as its query reads them
// (the columns it stores, those Parquet would change kept as texts), would
// be wider than the engine reads (RowWidth.h).
void requireReadableCopy(const std::vector<RowSource::Column>& columns, const std::string& path)
{
    const DuckLogicalType text = DuckLogicalType::primitive(CCastableTypeId::STRING);
    std::vector<duckdb_logical_type> stored;
    for (const RowSource::Column& column : columns) {
        if (!column.stored)
            continue;
        const bool asText
            = !parquetKeepsValues(column.type.handle()) && duckdb_get_type_id(column.type.handle()) != DUCKDB_TYPE_UNION;
        stored.push_back(asText ? text.handle() : column.type.handle());
    }
    requireReadableRows(stored, path);
}

// Streams `rows` (of the file at `path`) into the Parquet file `output`
// inside `work` through a private database that may write only there;
// returns how it is read.
CopyColumns writeParquet(RowSource& rows, const std::string& path, const PrivateFolder& work, const std::string& output,
    const CopyCancellation& cancellation, DatabaseLimits limits)
{
    const RestrictedDatabase database({}, {work.path() + "/"}, RestrictedDatabase::CatalogueFunctions::atOpening, limits);
    const DuckConnection connection = database.connect();
    const DuckConnection helper = database.connect();
    rows.useConnection(helper);
    const std::vector<RowSource::Column> rowColumns = rows.columns();
    requireReadableCopy(rowColumns, path);
    registerRowSource(connection, "vorn_source_rows", rows);
    CopyColumns columns;
    {
        const Attached attached(cancellation, &connection);
        if (isCancelled(cancellation))
            throw cancelledFailure();
        try {
            columns = copyColumnsOf(rowColumns);
            (void)connection.query("COPY (SELECT " + columns.write + " FROM vorn_source_rows()) TO " + quoteLiteral(output)
                + " (FORMAT parquet, COMPRESSION zstd)");
        } catch (const EngineError& error) {
            if (rows.failure())
                throw *rows.failure();
            if (isCancelled(cancellation) || error.errorType() == DUCKDB_ERROR_INTERRUPT)
                throw cancelledFailure();
            throw EngineFailure(errorcode::fileReadFailed, error.what());
        }
    }
    return columns;
}

// What names a copy: the file's fingerprint, or for a UTF-8 copy the
// file's and its encoding's only (the other CSV options do not change it).
std::optional<uint64_t> copyKey(const CLocalFlowSource& source, SourceCopy::Kind kind)
{
    if (kind != SourceCopy::Kind::utf8Csv)
        return source.contentFingerprint();
    CCSVSourceOption only;
    only.encoding = std::get<CCSVSourceOption>(*source.sourceOption()).encoding;
    return CLocalFlowSource(source.id(), source.path(), only).contentFingerprint();
}

// A workbook's or an Arrow file's rows written as Parquet at `written`.
CopyColumns writeParquetCopy(const CLocalFlowSource& source, SourceCopyPlan::Reader reader, const PrivateFolder& scratch,
    const std::string& written, const CopyCancellation& cancellation, DatabaseLimits limits)
{
    std::unique_ptr<RowSource> rows;
    try {
        if (reader == SourceCopyPlan::Reader::excel) {
            // A workbook opened without options reads its first sheet, with a header row.
            const auto* option = source.sourceOption() ? std::get_if<CExcelSourceOption>(&*source.sourceOption()) : nullptr;
            CExcelSourceOption defaults;
            defaults.header = true;
            rows = openXlsxRowSource(source.path(), option ? *option : defaults);
        } else {
            rows = openArrowRowSource(source.path());
        }
        return writeParquet(*rows, source.path(), scratch, written, cancellation, limits);
    } catch (const EngineFailure& failure) {
        // The reader's failure names what is wrong; the file it is of.
        throw failure.withDetails({{"path", source.path()}});
    }
}

} // namespace

SourceCopies::SourceCopies(std::string folder)
    : m_folder(std::move(folder))
{
}

SourceCopies::~SourceCopies()
{
    if (m_privateFolder) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

const std::string& SourceCopies::folder()
{
    // Called under m_mutex.
    if (m_folder.empty()) {
        m_folder = PrivateFolder::makeUnder(std::filesystem::temp_directory_path().string(), "vorn-copies-");
        m_privateFolder = true;
    }
    return m_folder;
}

SourceCopyMap SourceCopies::prepare(const CFlowDataFrame& frame, const CopyCancellation& cancellation)
{
    std::vector<std::pair<const CLocalFlowSource*, SourceCopyPlan>> needed;
    walkFrameTree(frame, [&](const CFlowDataFrame& each) {
        if (const auto* local = each.source().as<CLocalFlowSource>()) {
            const std::optional<SourceCopyPlan> plan = sourceCopyPlan(*local);
            // What DuckDB reads itself, under the file's name or a link's
            // (a copy's rows are examined as it is made).
            if (!plan || plan->kind == SourceCopy::Kind::link)
                requireReadableWidth(*local);
            if (plan)
                needed.emplace_back(local, *plan);
        }
    });
    SourceCopyMap copies;
    for (const auto& [source, plan] : needed)
        copies.add(*source, copyOf(*source, plan, cancellation));
    return copies;
}

SourceCopy SourceCopies::linkTo(const CLocalFlowSource& source)
{
    // Named after the path alone: the link follows the file through its versions.
    std::lock_guard lock(m_mutex);
    const std::string link
        = (std::filesystem::path(folder()) / (stablehash::hex16(stablehash::text(source.path())) + linkExtension(source)))
              .string();
    std::error_code error;
    if (std::filesystem::read_symlink(link, error) != std::filesystem::path(source.path())) {
        std::filesystem::remove(link, error);
        std::filesystem::create_symlink(source.path(), link, error);
        if (error)
            throw EngineFailure(errorcode::fileUnreadable,
                "The file cannot be reached through a link in \"" + m_folder + "\": " + error.message(),
                {{"path", source.path()}, {"reason", error.message()}});
        m_made.emplace_back(link, source.path());
    }
    return SourceCopy{SourceCopy::Kind::link, link};
}

SourceCopy SourceCopies::copyOf(const CLocalFlowSource& source, const SourceCopyPlan& plan,
    const CopyCancellation& cancellation)
{
    const SourceCopy::Kind kind = plan.kind;
    if (kind == SourceCopy::Kind::link)
        return linkTo(source);
    const std::optional<uint64_t> key = copyKey(source, kind);
    if (!key)
        throw EngineFailure(errorcode::fileUnreadable, "The file \"" + source.path() + "\" cannot be examined",
            {{"path", source.path()}});

    std::unique_lock lock(m_mutex);
    const std::string stem = (std::filesystem::path(folder()) / stablehash::hex16(*key)).string();
    const std::string target = stem + (kind == SourceCopy::Kind::parquet ? ".parquet" : ".csv");
    // A copy that holds some columns as texts has a name of its own, known
    // only to the objects that made it: another run that finds it cannot
    // know how to read it back, and makes it again.
    const std::string typedTarget = stem + ".typed.parquet";
    for (;;) {
        std::error_code ignored;
        if (!m_converting.contains(target)) {
            if (const auto typed = m_typedCopies.find(typedTarget);
                typed != m_typedCopies.end() && std::filesystem::is_regular_file(typedTarget, ignored))
                return SourceCopy{kind, typedTarget, typed->second};
            if (std::filesystem::is_regular_file(target, ignored))
                return SourceCopy{kind, target, {}};
            break;
        }
        // Another request is making it; wake up now and then to see a cancel.
        m_converted.wait_for(lock, std::chrono::milliseconds(50));
        if (isCancelled(cancellation))
            throw cancelledFailure();
    }
    m_converting.insert(target);
    const std::string work = m_folder;
    const DatabaseLimits limits = m_limits;
    lock.unlock();

    struct Done {
        SourceCopies& self;
        const std::string& target;
        ~Done()
        {
            std::lock_guard guard(self.m_mutex);
            self.m_converting.erase(target);
            self.m_converted.notify_all();
        }
    } done{*this, target};

    const PrivateFolder scratch(work, ".copy-");
    SourceCopy copy{kind, target, {}};
    if (kind == SourceCopy::Kind::utf8Csv) {
        const std::string output = scratch.path() + "/copy.csv";
        const std::string& encoding = std::get<CCSVSourceOption>(*source.sourceOption()).encoding;
        transcodeToUtf8(source.path(), encoding, output, [&] { return isCancelled(cancellation); });
        std::filesystem::rename(output, target);
    } else {
        const std::string written = scratch.path() + "/copy.parquet";
        const CopyColumns columns = writeParquetCopy(source, plan.reader, scratch, written, cancellation, limits);
        if (!columns.read.empty())
            copy = SourceCopy{kind, typedTarget, columns.read};
        std::filesystem::rename(written, copy.path);
    }
    std::lock_guard guard(m_mutex);
    if (!copy.select.empty())
        m_typedCopies[copy.path] = copy.select;
    m_made.emplace_back(copy.path, source.path());
    return copy;
}

void SourceCopies::requireReadableWidth(const CLocalFlowSource& source)
{
    std::vector<std::string> files;
    try {
        if (sqlcompile::localFileFormat(source) != sqlcompile::LocalFileFormat::parquet)
            return;
        files = sqlcompile::localSourceFiles(source);
    } catch (const EngineFailure&) {
        return; // the query that reads the source says what is wrong with it
    }
    for (const std::string& file : files) {
        const std::optional<uint64_t> version = CLocalFlowSource("", file).contentFingerprint();
        if (!version)
            continue;
        {
            std::lock_guard lock(m_mutex);
            if (const auto known = m_widths.find(file); known != m_widths.end() && known->second.first == *version) {
                if (known->second.second)
                    throw *known->second.second;
                continue;
            }
        }
        std::optional<EngineFailure> refusal;
        try {
            requireReadableParquetRows(file);
        } catch (const EngineFailure& failure) {
            refusal = failure;
        }
        std::lock_guard lock(m_mutex);
        m_widths.insert_or_assign(file, std::pair{*version, refusal});
        if (refusal)
            throw *refusal;
    }
}

void SourceCopies::setLimits(DatabaseLimits limits)
{
    std::lock_guard lock(m_mutex);
    m_limits = limits;
}

void SourceCopies::forget(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    std::error_code ignored;
    std::erase_if(m_made, [&](const auto& made) {
        if (made.second != path)
            return false;
        std::filesystem::remove(made.first, ignored);
        return true;
    });
}

void SourceCopies::clear()
{
    std::lock_guard lock(m_mutex);
    std::error_code ignored;
    for (const auto& made : m_made)
        std::filesystem::remove(made.first, ignored);
    m_made.clear();
}

} // namespace cvorn
