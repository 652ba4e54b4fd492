/*
 * Remembers dataset and column descriptions in an SQLite table under the content hash of their
 * frame, so that a frame with the same content can get them back. On the way in, an observer bound
 * to a document hears of a dictionary change and calls the store, which writes the frame's whole
 * dictionary in one transaction. On the way out, applyDefaults reads the records of a frame's hash
 * and fills only what the frame does not describe itself. If the database cannot be opened, the
 * problem is reported once, m_database stays null, and reading, saving and applying do nothing.
 */
#include "VornTrevani/Dictionary/DictionaryDefaultsStore.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/SqliteStatement.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <set>

namespace vorn {

namespace {

using sqlite::Statement;

// The upsert in saveEntries relies on this UNIQUE constraint. SQLite treats NULLs in it as
// distinct from one another, so a dataset's row is written with an empty columnName instead of
// NULL; with NULL, each save would add another row.
constexpr const char* schemaSql =
    "CREATE TABLE IF NOT EXISTS DictionaryDefaultRecord ("
    " contentHash INTEGER NOT NULL, rawKind TEXT, columnName TEXT, text TEXT, rawSource TEXT,"
    " datasetName TEXT, updatedAt REAL, UNIQUE (contentHash, rawKind, columnName))";

// Keeps SQL NULL apart from an empty text: NULL gives nullopt, '' gives an empty string.
std::optional<std::string> optionalText(const Statement& statement, int column)
{
    if (statement.columnType(column) == SQLITE_NULL)
        return std::nullopt;
    return statement.text(column).toStdString();
}

void bindOptional(Statement& statement, int index, const std::optional<std::string>& text)
{
    if (text)
        statement.bindText(index, QString::fromStdString(*text));
    else
        statement.bindNull(index);
}

using EntryKey = std::pair<DictionaryDefaultRecord::Kind, std::string>;

// The document's side of the store: tells it of each dictionary change of
// the document's frames. Never stored.
class DictionaryDefaultsObserver final : public DocumentManager {
public:
    // The store is held by reference, so it must outlive the observers made for it.
    explicit DictionaryDefaultsObserver(DictionaryDefaultsStore& store)
        : m_store(store)
    {
    }

    [[nodiscard]] const char* key() const override { return DictionaryDefaultsStore::managerKey; }
    [[nodiscard]] Json write(SaveFindings&) const override { return Json(); }
    void bind(Document& document) override
    {
        // Binding again first drops the earlier connection, so one change is not reported twice or
        // for a former document.
        QObject::disconnect(m_connection);
        DictionaryDefaultsStore* store = &m_store;
        // The pointer turns null when the document is destroyed, and the handler tests it before
        // use.
        QPointer<Document> owner(&document);
        m_connection = QObject::connect(&document, &Document::frameStateChanged, &document,
            [store, owner](const Uuid& frameId, FrameChanges changes) {
                if (!(changes & FrameChange::dictionary) || !owner)
                    return;
                if (const auto frame = std::dynamic_pointer_cast<DataFrame>(owner->item(frameId)))
                    store->frameDictionaryDidChange(*frame);
            });
    }
    // The connection belongs to the document, not to this observer, so it would go on calling the
    // store if it were not cut here.
    ~DictionaryDefaultsObserver() override { QObject::disconnect(m_connection); }

private:
    DictionaryDefaultsStore& m_store;
    QMetaObject::Connection m_connection;
};

} // namespace

QString DictionaryDefaultsStore::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("vorn-trevani/") + QLatin1String(fileName));
}

// Opens or creates the database; an empty path gives one in memory, gone when the store closes it.
// m_database is set as the last step, so a non-null value means that the file is open and the
// table exists.
DictionaryDefaultsStore::DictionaryDefaultsStore(const QString& path, ReportMessage report)
    : m_report(std::move(report))
{
    QByteArray location = ":memory:";
    if (!path.isEmpty()) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            this->report(QStringLiteral("The remembered descriptions cannot be kept: the folder %1 cannot be made.").arg(folder));
            return;
        }
        location = QFile::encodeName(path);
    }
    sqlite3* database = nullptr;
    // With NOMUTEX, SQLite does not guard the connection itself, so the store must not be used
    // from two threads at once.
    const int opened = sqlite3_open_v2(location.constData(), &database,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    QString problem;
    if (opened != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the better message; without
        // one, only the result code can be turned into text.
        problem = database ? sqlite::errorOf(database) : QString::fromUtf8(sqlite3_errstr(opened));
    } else {
        // Set before the first statement, so that the ones below also wait up to 5000 ms for
        // another instance's lock instead of failing at once.
        sqlite3_busy_timeout(database, 5000);
        // Another instance may write at the same time (a second launch
        // before it hands over): WAL lets both read while one writes.
        if (!path.isEmpty())
            (void)sqlite::execute(database, QStringLiteral("PRAGMA journal_mode=WAL"), nullptr);
        (void)sqlite::execute(database, QString::fromLatin1(schemaSql), &problem);
    }
    if (!problem.isEmpty()) {
        this->report(QStringLiteral("The remembered descriptions cannot be opened: %1").arg(problem));
        // Needed on failure too, because SQLite may hand out a handle even when opening fails;
        // closing a null one does nothing.
        sqlite3_close_v2(database);
        return;
    }
    m_database = database;
}

DictionaryDefaultsStore::~DictionaryDefaultsStore()
{
    sqlite3_close_v2(m_database);
}

void DictionaryDefaultsStore::report(const QString& problem) const
{
    if (m_report)
        m_report(problem);
}

// Gives the records of one hash in rowid order. An empty result can mean no records, no database
// or a failed query; only the failed query is reported here.
std::vector<DictionaryDefaultRecord> DictionaryDefaultsStore::records(uint64_t contentHash) const
{
    std::vector<DictionaryDefaultRecord> found;
    if (!m_database)
        return found;
    Statement select(m_database,
        QStringLiteral("SELECT contentHash, rawKind, columnName, text, rawSource, datasetName, updatedAt"
                       " FROM DictionaryDefaultRecord WHERE contentHash = ?1 ORDER BY rowid"));
    if (!select.isValid()) {
        report(sqlite::errorOf(m_database));
        return found;
    }
    // SQLite integers are signed, so hashes in the upper half are stored as negative numbers: the
    // highest uint64_t value becomes -1. Saving uses the same cast, and both sides must keep doing
    // so or the lookups miss.
    select.bindInteger(1, static_cast<int64_t>(contentHash));
    int step = SQLITE_ROW;
    while ((step = select.step()) == SQLITE_ROW) {
        DictionaryDefaultRecord record;
        record.contentHash = select.integer(0);
        record.rawKind = optionalText(select, 1);
        record.columnName = optionalText(select, 2);
        record.text = optionalText(select, 3);
        record.rawSource = optionalText(select, 4);
        record.datasetName = optionalText(select, 5);
        if (select.columnType(6) != SQLITE_NULL)
            record.updatedAt = select.real(6);
        found.push_back(std::move(record));
    }
    // A read that breaks off drops the rows found so far, so callers do not take part of the
    // records for the whole.
    if (step != SQLITE_DONE) {
        report(sqlite::errorOf(m_database));
        return {};
    }
    return found;
}

// Makes the stored records of a hash mirror the dictionary: descriptions are inserted or updated,
// and what the dictionary no longer describes is deleted. A dictionary with only blank
// descriptions therefore clears the hash's records.
void DictionaryDefaultsStore::saveEntries(const FrameDictionary& dictionary, uint64_t contentHash,
    const std::string& datasetName)
{
    if (!m_database)
        return;
    std::vector<DescriptionEntry> gathered;
    if (const DescriptionEntry* frameEntry = dictionary.frameEntry())
        gathered.push_back(*frameEntry);
    ColumnEntries columns;
    dictionary.collectColumnEntries(columns);
    for (auto& [name, entry] : columns)
        gathered.push_back(std::move(entry));

    QString problem;
    // Writing and deleting belong together: each return before the commit leaves the table as it
    // was.
    sqlite::Transaction transaction(m_database, &problem);
    if (!transaction.isOpen()) {
        report(problem);
        return;
    }
    Statement upsert(m_database,
        QStringLiteral("INSERT INTO DictionaryDefaultRecord (contentHash, rawKind, columnName, text, rawSource, datasetName,"
                       " updatedAt) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (contentHash, rawKind, columnName)"
                       " DO UPDATE SET text = excluded.text, rawSource = excluded.rawSource,"
                       " datasetName = excluded.datasetName, updatedAt = excluded.updatedAt"));
    if (!upsert.isValid()) {
        report(sqlite::errorOf(m_database));
        return;
    }
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    std::set<EntryKey> kept;
    for (const DescriptionEntry& entry : gathered) {
        // A blank entry is neither written nor put into kept, so an older record under its key is
        // removed further down.
        if (isBlankDescription(entry.description))
            continue;
        const bool isFrame = entry.type.isFrame();
        const std::string name = isFrame ? std::string() : *entry.type.columnName();
        kept.insert({isFrame ? DictionaryDefaultRecord::Kind::frame : DictionaryDefaultRecord::Kind::column, name});
        // The statement is reused for every entry, and SQLite refuses new bindings on a statement
        // that has been stepped but not reset.
        upsert.reset();
        upsert.bindInteger(1, static_cast<int64_t>(contentHash));
        upsert.bindText(2, QString::fromLatin1(isFrame ? "frame" : "column"));
        upsert.bindText(3, QString::fromStdString(name));
        upsert.bindText(4, QString::fromStdString(*entry.description));
        bindOptional(upsert, 5, entry.source ? std::optional<std::string>(rawValue(*entry.source)) : std::nullopt);
        upsert.bindText(6, QString::fromStdString(datasetName));
        upsert.bindReal(7, now);
        if (upsert.step() != SQLITE_DONE) {
            report(sqlite::errorOf(m_database));
            return; // rolled back: the earlier records stay
        }
    }
    // Every other record of the hash goes: a description cleared since.
    Statement rows(m_database, QStringLiteral("SELECT rowid, rawKind, columnName FROM DictionaryDefaultRecord WHERE contentHash = ?1"));
    Statement remove(m_database, QStringLiteral("DELETE FROM DictionaryDefaultRecord WHERE rowid = ?1"));
    if (!rows.isValid() || !remove.isValid()) {
        report(sqlite::errorOf(m_database));
        return;
    }
    rows.bindInteger(1, static_cast<int64_t>(contentHash));
    // The rowids are gathered first and deleted afterwards, so the table does not change under the
    // running SELECT.
    std::vector<qint64> stale;
    while (rows.step() == SQLITE_ROW) {
        DictionaryDefaultRecord record;
        record.rawKind = optionalText(rows, 1);
        // A NULL column name is read as empty, the same form in which kept holds the dataset's
        // key.
        if (!kept.count({record.kind(), optionalText(rows, 2).value_or(std::string())}))
            stale.push_back(rows.integer(0));
    }
    for (const qint64 rowid : stale) {
        remove.reset();
        remove.bindInteger(1, rowid);
        if (remove.step() != SQLITE_DONE) {
            report(sqlite::errorOf(m_database));
            return;
        }
    }
    if (!transaction.commit(&problem))
        report(problem);
}

// Fills gaps only: if the frame describes column a and the records hold a and b, just b is added.
// A blank description counts as a gap on the frame's side and as nothing to offer on the record's
// side.
void DictionaryDefaultsStore::applyDefaults(DataFrame& frame)
{
    if (!m_database)
        return;
    const std::optional<FrameDictionary> current = readFrameDictionary(frame);
    const auto described = [](const DescriptionEntry* entry) { return entry && !isBlankDescription(entry->description); };
    std::vector<DescriptionEntry> added;
    for (const DictionaryDefaultRecord& record : records(frame.flowDataFrame()->contentHash())) {
        if (isBlankDescription(record.text))
            continue;
        DescriptionEntry entry;
        if (record.kind() == DictionaryDefaultRecord::Kind::frame) {
            if (current && described(current->frameEntry()))
                continue;
            entry.type = DescriptionEntryType::frame();
        } else {
            // A column record without a name cannot be assigned to a column and is skipped.
            if (!record.columnName || record.columnName->empty())
                continue;
            if (current && described(current->entry(*record.columnName)))
                continue;
            entry.type = DescriptionEntryType::column(*record.columnName);
        }
        entry.description = record.text;
        entry.source = record.source();
        added.push_back(std::move(entry));
    }
    // With nothing to add, the frame's dictionary is not stored again.
    if (added.empty())
        return;
    FrameDictionary dictionary = current.value_or(FrameDictionary{});
    for (DescriptionEntry& entry : added) {
        // A blank own entry of the key would stand in front of the
        // remembered one (lookups take the first): it is replaced in place.
        const auto blank = std::find_if(dictionary.entries.begin(), dictionary.entries.end(),
            [&](const DescriptionEntry& own) { return own.type == entry.type; });
        if (blank != dictionary.entries.end())
            *blank = std::move(entry);
        else
            dictionary.entries.push_back(std::move(entry));
    }
    storeFrameDictionary(frame, dictionary);
}

// Does nothing unless m_observing is set. A frame for which no dictionary is read keeps its
// remembered records, whereas one that is read but empty goes to saveEntries and clears them.
void DictionaryDefaultsStore::frameDictionaryDidChange(const DataFrame& frame)
{
    if (!m_observing)
        return;
    if (const std::optional<FrameDictionary> dictionary = readFrameDictionary(frame))
        saveEntries(*dictionary, frame.flowDataFrame()->contentHash(), frame.flowDataFrame()->name());
}

// The factory captures this store, so the store must outlive both the returned type and the
// managers made from it.
DocumentManagerType DictionaryDefaultsStore::managerType()
{
    return {managerKey, [this] { return std::make_unique<DictionaryDefaultsObserver>(*this); }, {}};
}

} // namespace vorn
