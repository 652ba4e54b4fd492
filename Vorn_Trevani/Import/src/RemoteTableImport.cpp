/*
 * Turns cached listings of remote tables into frames in a document. CachedTablesLoader reads the
 * accounts store in a work item, groups the rows and emits the result on the main thread; a chosen
 * row then goes through remoteFlowSource, and addRemoteTableFrame puts the resulting source into
 * the document. Accounts reach the worker as copied snapshots, so remoteAccountSnapshots has to
 * run before load. A shared ProcessManager ties the loader, its work item and the posted callback
 * together, and lets a newer load silence an older one.
 */
#include "VornTrevani/Import/RemoteTableImport.h"

#include "ImportLogging.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/ProcessManager.h"

#include <VornCore/Preview/Schema.h>
#include <VornCore/Sources/AthenaFlowSource.h>
#include <VornCore/Sources/BigQueryFlowSource.h>
#include <VornCore/Sources/ClickHouseFlowSource.h>
#include <VornCore/Sources/MotherDuckFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QCoreApplication>
#include <QRegularExpression>

namespace vorn {

namespace {

// Holds no data and exists for tr() under the context vorn::RemoteImportSheet. Translations are
// looked up by that exact text, so changing it would detach the strings below from their entries.
struct RemoteTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::RemoteImportSheet)
};

// The first entry with a matching name wins. A missing key gives nullopt, but an empty text still
// counts as a value, so a caller that tests just the optional lets empty strings through.
std::optional<std::string> value(const ExternalTableResult& row, const char* key)
{
    for (const auto& [name, text] : row.result.data)
        if (name == QLatin1String(key))
            return text.toStdString();
    return std::nullopt;
}

} // namespace

// The two middle strings go through tr() and follow the user's language; the first and the last
// stay the same whatever the language is.
RemoteImportSheetTexts remoteImportSheetTexts(SourceCategory sheet)
{
    switch (sheet) {
    case SourceCategory::googleBigQuery:
        return {QStringLiteral("BigQuery"), RemoteTexts::tr("Open from Google BigQuery"),
            RemoteTexts::tr("Select a BigQuery table to open from the list below"),
            QStringLiteral("Import BigQuery Table Screen")};
    case SourceCategory::awsAthena:
        return {QStringLiteral("Athena"), RemoteTexts::tr("Open from Amazon Athena"),
            RemoteTexts::tr("Select an Athena table to open from the list below"), QStringLiteral("Import Athena Table Screen")};
    case SourceCategory::clickhouse:
        return {QStringLiteral("clickhouse"), RemoteTexts::tr("Open from ClickHouse"),
            RemoteTexts::tr("Select a ClickHouse table to open from the list below"),
            QStringLiteral("Import ClickHouse Table Screen")};
    case SourceCategory::motherduck:
        return {QStringLiteral("motherduck"), RemoteTexts::tr("Open from MotherDuck"),
            RemoteTexts::tr("Select a MotherDuck table to open from the list below"),
            QStringLiteral("Import MotherDuck Table Screen")};
    case SourceCategory::postgres:
    // Postgres doubles as the fallback, so a category without a case of its own still gets a full
    // set of texts.
    default:
        return {QStringLiteral("postgres"), RemoteTexts::tr("Open from Postgres"),
            RemoteTexts::tr("Select a Postgres table to open from the list below"), QStringLiteral("Import Postgres Table Screen")};
    }
}

// Copies what grouping and source building need out of the live account objects, keyed by object
// id. The copies can travel to a pool thread, while the context and its accounts stay with the
// caller.
std::map<QString, RemoteAccountSnapshot> remoteAccountSnapshots(const AccountsContext& context)
{
    std::map<QString, RemoteAccountSnapshot> snapshots;
    for (const ExternalAccount* account : context.accounts()) {
        RemoteAccountSnapshot snapshot;
        snapshot.id = account->objectId();
        snapshot.name = account->name();
        switch (account->kind()) {
        // For Google, AWS and MotherDuck accounts just the presence of the kind object is
        // recorded. Its pointer is not kept, so a snapshot does not depend on how long that object
        // lives.
        case AccountType::google: snapshot.hasKindObject = account->googleAccount() != nullptr; break;
        case AccountType::aws: snapshot.hasKindObject = account->awsAccount() != nullptr; break;
        case AccountType::motherDuck: snapshot.hasKindObject = account->motherduckAccount() != nullptr; break;
        case AccountType::clickHouse:
            if (const ClickHouseAccount* clickhouse = account->clickhouseAccount()) {
                snapshot.hasKindObject = true;
                snapshot.host = clickhouse->host();
                snapshot.port = clickhouse->port();
                snapshot.useSsl = clickhouse->useSsl();
            }
            break;
        case AccountType::postgres:
            if (const PostgresAccount* postgres = account->postgresAccount()) {
                snapshot.hasKindObject = true;
                snapshot.host = postgres->host();
                snapshot.port = postgres->port();
                // Stored as read; when the mode is absent, remoteFlowSource fills in "prefer" as
                // it builds the source.
                snapshot.sslMode = postgres->text(QStringLiteral("sslMode"));
            }
            break;
        }
        // std::move is just a cast here: the id is read for the key before the assignment empties
        // the snapshot. If two accounts had the same id, the later one would replace the earlier.
        snapshots[snapshot.id] = std::move(snapshot);
    }
    return snapshots;
}

// Turns account id text into a number, with 0 for anything that does not parse. "012345678901"
// becomes 12345678901, since the leading zero is lost, and "12a" becomes 0.
int64_t athenaAccountId(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    // toLongLong on its own would accept leading spaces, so the pattern rejects text such as " 12"
    // first.
    if (!decimal.match(text).hasMatch())
        return 0;
    bool ok = false;
    const qlonglong parsed = text.toLongLong(&ok);
    // Digits alone do not guarantee a fit: "99999999999999999999" passes the pattern but overflows
    // 64 bits, which clears ok and gives 0.
    return ok ? int64_t(parsed) : 0;
}

// Builds the flow source for one listed row, combining the row's data with its account's
// connection details. Returns nullopt when a required part is missing, and in that case leaves
// eventProperties untouched. Each call that succeeds makes a source with a new random id, so
// opening the same row twice gives two distinct sources.
std::optional<AnyFlowSource> remoteFlowSource(
    SourceCategory sheet, const ExternalTableResult& row, const RemoteAccountSnapshot* account, QVariantMap* eventProperties)
{
    if (!account)
        return std::nullopt;
    QVariantMap properties;
    std::optional<AnyFlowSource> source;
    const std::string table = row.result.table.toStdString();
    switch (sheet) {
    case SourceCategory::googleBigQuery: {
        const auto project = value(row, "projectId");
        const auto dataset = value(row, "dataset");
        const auto region = value(row, "region");
        if (!account->hasKindObject || !project || !dataset || !region || row.result.table.isEmpty())
            return std::nullopt;
        source = AnyFlowSource(BigQueryFlowSource(Uuid::random(), *project, *dataset, table));
        properties = {{QStringLiteral("source_location"), QStringLiteral("bigquery")},
            {QStringLiteral("region"), QString::fromStdString(*region)}};
        break;
    }
    case SourceCategory::awsAthena: {
        // This is the accountId entry in the row's data, which ends up as a number in the source.
        // It is separate from row.accountId, the key that finds the stored account.
        const auto accountId = value(row, "accountId");
        const auto region = value(row, "region");
        const auto catalog = value(row, "catalog");
        const auto database = value(row, "database");
        if (!accountId || !region || !catalog || !database || row.result.table.isEmpty())
            return std::nullopt;
        source = AnyFlowSource(AthenaFlowSource(Uuid::random(), athenaAccountId(QString::fromStdString(*accountId)), *region,
            *catalog, *database, table));
        properties = {{QStringLiteral("source_location"), QStringLiteral("athena")},
            {QStringLiteral("region"), QString::fromStdString(*region)}};
        break;
    }
    case SourceCategory::clickhouse: {
        const auto database = value(row, "database");
        // ClickHouse, MotherDuck and Postgres take the name from the "table" entry in the row's
        // data, while BigQuery and Athena use row.result.table. A row lacking that entry gives no
        // source, even when result.table is set.
        const auto name = value(row, "table");
        if (!account->hasKindObject || !account->host || !database || !name)
            return std::nullopt;
        source = AnyFlowSource(ClickHouseFlowSource(
            Uuid::random(), account->host->toStdString(), int64_t(int32_t(account->port)), account->useSsl, *database, *name));
        properties = {{QStringLiteral("source_location"), QStringLiteral("clickhouse")}};
        break;
    }
    case SourceCategory::motherduck: {
        const auto database = value(row, "database");
        const auto schema = value(row, "schema");
        const auto name = value(row, "table");
        if (!account->hasKindObject || !database || !schema || !name)
            return std::nullopt;
        source = AnyFlowSource(MotherDuckFlowSource(Uuid::random(), *database, *schema, *name));
        properties = {{QStringLiteral("source_location"), QStringLiteral("motherduck")}};
        break;
    }
    case SourceCategory::postgres: {
        const auto database = value(row, "database");
        const auto schema = value(row, "schema");
        const auto name = value(row, "table");
        if (!account->hasKindObject || !account->host || !database || !schema || !name)
            return std::nullopt;
        source = AnyFlowSource(PostgresFlowSource(Uuid::random(), account->host->toStdString(),
            int64_t(int32_t(account->port)), account->sslMode.value_or(QStringLiteral("prefer")).toStdString(), *database,
            *schema, *name));
        properties = {{QStringLiteral("source_location"), QStringLiteral("postgres")}};
        break;
    }
    default: return std::nullopt;
    }
    // Reached once a source exists, so the caller's map is replaced as a whole or not at all. A
    // null pointer means the caller does not want the properties.
    if (eventProperties)
        *eventProperties = properties;
    return source;
}

// Creates a frame for the source, records the source as used and adds the frame as an item.
// Returns null, with neither the source nor an item added, when no frame could be created.
std::shared_ptr<DataFrame> addRemoteTableFrame(
    Document& document, const AnyFlowSource& source, std::function<void(Document&, const std::shared_ptr<DataFrame>&)> openInTabs)
{
    std::shared_ptr<DataFrame> frame = document.itemsManager()->createFrame(source);
    if (!frame)
        return nullptr;
    document.sourcesManager()->addUsedSource(source);
    document.itemsManager()->addItem({frame}, true);
    if (openInTabs) {
        // The document may be destroyed before the posted call runs, so it is held weakly and
        // tested there. The frame is captured as a shared pointer and stays alive until then.
        QPointer<Document> guard(&document);
        postToMain(&document, [guard, frame, openInTabs = std::move(openInTabs)] {
            if (guard)
                openInTabs(*guard, frame);
        });
    }
    return frame;
}

// The ProcessManager is held by shared pointer because work items and posted callbacks keep using
// it, possibly after the loader itself is gone.
CachedTablesLoader::CachedTablesLoader(SourceCategory sheet, QString storePath, QObject* parent)
    : QObject(parent)
    , m_sheet(sheet)
    , m_storePath(std::move(storePath))
    , m_processes(std::make_shared<ProcessManager>())
{
}

// Begins a process that no work belongs to, so that a read still under way finds its own process
// no longer current and drops its result.
CachedTablesLoader::~CachedTablesLoader()
{
    m_processes->beginProcess();
}

// Starts a read that supersedes the one before it. The loaded signal also goes out when the store
// could not be read; the listing then carries the problem text and no rows. A superseded read
// emits nothing and leaves m_isLoading set for the newer one to clear.
void CachedTablesLoader::load(std::map<QString, RemoteAccountSnapshot> accounts)
{
    m_isLoading = true;
    const Uuid process = m_processes->beginProcess();
    QPointer<CachedTablesLoader> self(this);
    // Sheet, path and accounts are captured by value so that the worker never reads the loader's
    // members. It merely carries self along; the pointer is tested and used on the main thread,
    // where the loader lives.
    auto item = WorkItem::create([self, processes = m_processes, process, sheet = m_sheet, path = m_storePath,
                                     accounts = std::move(accounts)](const WorkItem& work) {
        CachedListing listing;
        std::vector<ExternalTableResult> rows;
        QString problem;
        // A connection of this read's own: the main thread's is not to be
        // shared with a pool thread.
        std::unique_ptr<AccountsStore> store = AccountsStore::open(path, AccountsStore::Access::readOnly, &problem);
        if (store) {
            std::optional<std::vector<ExternalTableResult>> all = store->tables({}, &problem);
            if (all) {
                // The store returns tables for accounts of different kinds, so rows are kept by
                // comparing their raw account type with the one this sheet expects.
                const QString kind = rawValue(remoteAccountType(sheet));
                for (ExternalTableResult& row : *all)
                    if (row.rawAccountType == kind)
                        rows.push_back(std::move(row));
            }
        }
        // Tested after the slow read, so an outdated load skips the grouping and posts nothing.
        if (work.isCancelled() || !processes->isCurrent(process))
            return;
        if (sheet == SourceCategory::postgres)
            listing.trace.append(QStringLiteral("[PostgresImportSheet.loadTables] START"));
        if (!problem.isEmpty() && sheet == SourceCategory::postgres)
            listing.trace.append(QStringLiteral("[PostgresImportSheet.loadTables] accounts store fetch FAILED: ") + problem);
        // Kept apart from listing.trace so that removeFirst below takes off the row count line,
        // which groupCachedTables appends first, and not the START line.
        QStringList trace;
        listing.data = groupCachedTables(sheet, rows, accounts, sheet == SourceCategory::postgres ? &trace : nullptr);
        if (!problem.isEmpty() && !trace.isEmpty())
            trace.removeFirst(); // no rows were returned: the failure said so
        listing.trace.append(trace);
        if (sheet == SourceCategory::postgres)
            listing.trace.append(QStringLiteral("[PostgresImportSheet.loadTables] DONE"));
        listing.problem = problem;
        // The process is tested a second time because another load may have begun between the
        // worker's check and this call.
        postToMain([self, processes, process, listing = std::move(listing)] {
            if (!self || !processes->isCurrent(process))
                return;
            // Cleared before the signal, so a slot that asks the loader sees it as finished.
            self->m_isLoading = false;
            for (const QString& line : listing.trace)
                qCDebug(lcImport).noquote() << line;
            emit self->loaded(listing);
        });
    });
    m_processes->run(item);
}

} // namespace vorn
