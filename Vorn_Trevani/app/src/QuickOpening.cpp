/*
 * Joins the quick-open panel to its search, its usage scores and the documents that receive the
 * choice. The search reads local files and external tables from the accounts store; in the
 * instance that owns the lock, a file monitor started by start() rewrites the local rows. A
 * rewrite or a finished listing is passed on to the search, which in turn replaces the one an open
 * panel shows. A choice made in the panel comes back to open(), which records the use and opens
 * the item.
 */
#include "VornTrevani/App/QuickOpening.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/AccountsServices.h"
#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Accounts/ExternalTableMonitor.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/DocumentActions/ItemTabs.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/Search/LocalFileMonitor.h"
#include "VornTrevani/Search/SourceSearchService.h"
#include "VornTrevani/Search/SourceUsageStore.h"
#include "VornTrevani/SearchViews/OpenQuicklyPanel.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/IncomingLinks.h"

#include <VornCore/Preview/Schema.h>
#include <VornCore/Sources/AthenaFlowSource.h>
#include <VornCore/Sources/BigQueryFlowSource.h>
#include <VornCore/Sources/ClickHouseFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QApplication>
#include <QDateTime>
#include <QUrl>

namespace vorn {

namespace {

VORN_LOGGING_CATEGORY(lcQuickOpening, "OpenQuickly")

void report(const QString& message)
{
    qCInfo(lcQuickOpening).noquote() << message;
}

// The callbacks hold copies of the path and of the folder function, never a reference to the
// QuickOpening, so they can run on another thread without touching its members.
SourceSearchEnvironment searchEnvironment(const QString& storePath, std::function<std::optional<QString>()> s3Folder)
{
    SourceSearchEnvironment environment;
    // A typed s3:// link is answered by its file in the mounted S3 folder.
    environment.local.s3Folder = s3Folder ? std::move(s3Folder) : []() -> std::optional<QString> {
        // Asked again at each call, so a folder mounted after the search was built is still found.
        const std::optional<QUrl> mounted = BuildEnvironment::cloudStorageURL(FileProviderDomain::s3());
        return mounted ? std::optional<QString>(mounted->toLocalFile()) : std::nullopt;
    };
    // Each read opens its own connection on the search's queue: a store
    // connection belongs to one thread.
    environment.local.fetchRows = [storePath](QString* problem) -> std::optional<std::vector<LocalSourceRow>> {
        const auto store = AccountsStore::open(storePath, AccountsStore::Access::readOnly, problem);
        // A store that does not open and leaves no message counts as an empty list; one that
        // leaves a message counts as a failed read. Telling them apart needs the message, so a
        // null `problem` always gives the failure.
        if (!store)
            return problem && problem->isEmpty() ? std::optional(std::vector<LocalSourceRow>{}) : std::nullopt;
        const auto rows = store->localSources(problem);
        if (!rows)
            return std::nullopt;
        std::vector<LocalSourceRow> found;
        found.reserve(rows->size());
        for (const LocalSourceResult& row : *rows)
            found.push_back({row.name, row.path, row.isFolder, row.size});
        return found;
    };
    environment.local.report = report;
    environment.external.fetchRows = [storePath](QString* problem) -> std::optional<std::vector<ExternalTableRow>> {
        const auto store = AccountsStore::open(storePath, AccountsStore::Access::readOnly, problem);
        if (!store)
            return problem && problem->isEmpty() ? std::optional(std::vector<ExternalTableRow>{}) : std::nullopt;
        const auto tables = store->tables(QString(), problem);
        if (!tables)
            return std::nullopt;
        std::vector<ExternalTableRow> rows;
        rows.reserve(tables->size());
        for (const ExternalTableResult& table : *tables) {
            // An empty table name is kept as no name at all, leaving readers one case to test.
            ExternalTableRow row{table.rawAccountType,
                table.result.table.isEmpty() ? std::nullopt : std::optional(table.result.table), {}};
            // The listing's own fields as they are: an Athena row's
            // "accountId" is the AWS account its source reads through.
            for (const auto& [key, value] : table.result.data)
                row.data[key] = value;
            rows.push_back(std::move(row));
        }
        return rows;
    };
    environment.external.report = report;
    return environment;
}

// The source of a cached table; none when its attributes are missing.
std::optional<AnyFlowSource> tableSource(const OpenQuicklyExternalSearchResult& result)
{
    const ExternalTableSnapshot& snapshot = result.externalTable;
    const auto text = [&](const char* key) { return snapshot.value(QString::fromLatin1(key)).toStdString(); };
    const std::string table = snapshot.table.value_or(QString()).toStdString();
    // No name and an empty name both end here, before the account type is looked at.
    if (table.empty())
        return std::nullopt;
    // Parsed for every account type but checked only where a port is needed, so an Athena or
    // BigQuery table without one still gets its source. "5432" gives 5432 with `portOk` true; ""
    // or "abc" gives 0 with `portOk` false.
    bool portOk = false;
    const int64_t port = snapshot.value(QStringLiteral("port")).toLongLong(&portOk);
    switch (snapshot.accountType) {
    case AccountType::postgres:
        if (!portOk || text("host").empty())
            return std::nullopt;
        return AnyFlowSource(
            PostgresFlowSource(Uuid::random(), text("host"), port, text("sslMode"), text("database"), text("schema"), table));
    case AccountType::clickHouse:
        if (!portOk || text("host").empty())
            return std::nullopt;
        // Only the exact text "true" turns SSL on; a missing value or any other spelling leaves it
        // off.
        return AnyFlowSource(ClickHouseFlowSource(Uuid::random(), text("host"), port,
            snapshot.value(QStringLiteral("useSsl")) == QLatin1String("true"), text("database"), table));
    case AccountType::aws: {
        bool idOk = false;
        const int64_t accountId = snapshot.value(QStringLiteral("accountId")).toLongLong(&idOk);
        // Zero is refused even when it parses: "" fails through `idOk`, "0" through the second
        // test.
        if (!idOk || accountId == 0)
            return std::nullopt;
        return AnyFlowSource(
            AthenaFlowSource(Uuid::random(), accountId, text("region"), text("catalog"), text("database"), table));
    }
    case AccountType::google:
        return AnyFlowSource(BigQueryFlowSource(Uuid::random(), text("projectId"), text("dataset"), table));
    // No source is made for this type, so open() reports the choice and stops.
    case AccountType::motherDuck: return std::nullopt;
    }
    // Reached only by a value outside the listed ones. With no default label, a compiler can point
    // out an account type added later and not handled here.
    return std::nullopt;
}

} // namespace

// The initialisers read `m_services`, not the parameter it was moved from, so the class must
// declare `m_services` before `m_search` and `m_usage`.
QuickOpening::QuickOpening(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_search(std::make_unique<SourceSearchService>(searchEnvironment(
          m_services.accountsStorePath.isEmpty() ? AccountsStore::defaultPath() : m_services.accountsStorePath,
          m_services.s3Folder)))
    , m_usage(std::make_unique<SourceUsageStore>(
          m_services.usageStorePath.isEmpty() ? SourceUsageStore::defaultPath() : m_services.usageStorePath,
          [] { return QDateTime::currentDateTime(); }, report))
{
    // Filled in so that the monitor made in start() writes the same store that the search reads.
    if (m_services.accountsStorePath.isEmpty())
        m_services.accountsStorePath = AccountsStore::defaultPath();
}

QuickOpening::~QuickOpening()
{
    // There is a monitor only after start() in the owning instance. It is stopped first, then the
    // usage store is waited for while all members still exist.
    if (m_monitor)
        m_monitor->stop();
    m_usage->waitForIdle();
}

// The handler keeps a reference to `accounts`, which must therefore stay alive as long as its
// monitor can signal.
void QuickOpening::followListings(AccountsServices& accounts)
{
    ExternalTableMonitor* monitor = accounts.monitor();
    if (!monitor)
        return;
    connect(monitor, &ExternalTableMonitor::listingFinished, this, [this, &accounts, monitor] {
        AccountsContext* context = accounts.context();
        if (!context)
            return;
        const bool runsLeft = !monitor->isIdle();
        std::vector<std::optional<int>> counts;
        // While runs are left, an account not yet listed stays unknown; once the monitor is idle
        // it counts as 0. Accounts with 12, none and 3 tables give {12, none, 3} during the runs
        // and {12, 0, 3} at the end.
        for (const ExternalAccount* account : context->accounts())
            counts.push_back(runsLeft ? account->externalTables() : account->externalTables().value_or(0));
        m_search->listingsChanged(counts);
    });
}

// May be called again: the watch and the monitor are each made once, and a repeated call only
// marks the day and asks for the shared search.
void QuickOpening::start()
{
    m_usage->markActive();
    // The clock counts the days the application is used: every activation
    // may begin a new one (an application left open overnight included).
    if (!m_activationWatch) {
        m_activationWatch = connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive && m_usage->isAvailable())
                    m_usage->markActive();
            });
    }
    if (m_services.ownsInstance && !m_monitor) {
        LocalFileMonitorOptions options;
        const QString storePath = m_services.accountsStorePath;
        // Opens the store for writing at each rewrite, for the same one-thread rule as the reads.
        // False means that the open or the replacement failed, with the reason left to `problem`.
        options.storeRows = [storePath](const std::vector<LocalSourceResult>& rows, QString* problem) {
            const auto store = AccountsStore::open(storePath, AccountsStore::Access::readWrite, problem);
            return store && store->replaceLocalSources(rows, problem);
        };
        options.report = report;
        m_monitor = std::make_unique<LocalFileMonitor>(std::move(options));
        // New rows: the next use makes a new index from them.
        connect(m_monitor.get(), &LocalFileMonitor::tableRewritten, this, [this] {
            m_search->resetShared();
            (void)m_search->shared();
        });
        // Started after the connection is made, so that even the first rewrite is heard.
        m_monitor->start();
    }
    (void)m_search->shared();
}

void QuickOpening::recordSourceUse(const QStringList& keys, double weight)
{
    if (m_usage->isAvailable() && !keys.isEmpty())
        m_usage->recordUse(keys, weight);
}

void QuickOpening::show(Document* document)
{
    // The score callback holds this search by shared pointer: scores that arrive late still reach
    // the search they were computed for, even if the panel has closed or another search has taken
    // its place.
    const std::shared_ptr<FrameSourceSearch> search = m_search->shared();
    m_usage->decayedScores(search.get(), [search](SourceUsageStore::Scores scores) { search->setUsageScores(std::move(scores)); });
    auto* panel = new OpenQuicklyPanel(search, documentSearchSnapshot(document), SearchPanelConfiguration {},
        QApplication::activeWindow());
    // The document may be closed while the panel is up; the pointer then turns null and open()
    // goes on as if none had been given.
    QPointer<Document> target(document);
    panel->onChosen = [this, target](const OQSearchResultItem& chosen) {
        // Opening may show a window: after the panel has gone.
        QMetaObject::invokeMethod(this, [this, target, chosen] { open(chosen, target); }, Qt::QueuedConnection);
    };
    // The panel is the receiver, so the connection ends with it and the captured pointer is never
    // used after its deletion.
    connect(m_search.get(), &SourceSearchService::searchReplaced, panel,
        [this, panel] { panel->setSearch(m_search->current()); });
    // The panel deletes itself once hidden; its parent, the active window, may be null and cannot
    // be relied on for that.
    connect(panel, &AbstractSearchPanel::panelDidHide, panel, &QObject::deleteLater);
    panel->showPanel();
}

void QuickOpening::open(const OQSearchResultItem& chosen, Document* document)
{
    // Recorded before the opening is tried, so a choice counts as a use even when nothing can be
    // opened from it.
    m_usage->recordUse({chosen.usageIdentityKey()}, 1.0);
    if (const auto* local = chosen.local()) {
        if (m_services.appController)
            openDroppedURLs({QUrl::fromLocalFile(local->path)}, document, *m_services.appController);
        return;
    }
    if (const auto* external = chosen.external()) {
        const std::optional<AnyFlowSource> source = tableSource(*external);
        if (!source) {
            report(QStringLiteral("Race condition: Impossible to create source"));
            return;
        }
        // A new document is made only once the source is known, so an unusable table leaves no
        // empty document behind.
        if (!document && m_services.appController)
            document = m_services.appController->newDocument();
        if (!document)
            return;
        const std::shared_ptr<DataFrame> frame = document->itemsManager()->createFrame(*source);
        if (!frame)
            return;
        document->sourcesManager()->addUsedSource(*source);
        // The frame joins the document before it is shown in a tab.
        document->itemsManager()->addItem({frame}, true);
        openItemsInTabs(*document, {frame}, false);
        return;
    }
    // Looked up by id at this point: if the document or the item has gone since the search listed
    // it, nothing happens.
    if (const auto* item = chosen.documentItem(); item && document)
        if (DocumentItemPtr found = document->item(item->itemId))
            openItemsInTabs(*document, {found}, false);
}

} // namespace vorn
