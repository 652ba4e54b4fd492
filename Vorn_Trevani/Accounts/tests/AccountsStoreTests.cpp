// The accounts store on disk: made once by the writer and read by others,
// bad files reported and never written over, values that cannot be read left
// out of their row, and the cache of listed tables replaced whole.

#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace vorn;
using ::testing::HasSubstr;

namespace {

// Each test gets a fixture of its own, and so a fresh temporary folder. No store exists when a
// test starts: it either opens a writer, which makes one, or puts a file at path() by hand. The
// raw SQLite helpers go round AccountsStore, so they check what is in the file rather than what
// the store says about it.
class AccountsStoreFile : public ::testing::Test {
public:
    // A fatal failure in SetUp keeps the test body from running, so no test works with a path in a
    // folder that could not be made.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The folder `store` is not made here. Opening a writer has to make it, while a test that puts
    // its own file there calls mkpath first, because neither QFile nor SQLite makes missing
    // folders.
    [[nodiscard]] QString path() const { return folder.filePath(QStringLiteral("store/AccountsAndSources.sqlite")); }

    // ASSERT_ macros need a function that returns void, so a failed open is recorded with
    // EXPECT_NE and the null pointer goes back to the caller. A caller that goes on to use the
    // store checks it first.
    std::unique_ptr<AccountsStore> openWriter()
    {
        QString problem;
        std::unique_ptr<AccountsStore> store = AccountsStore::open(path(), AccountsStore::Access::readWrite, &problem);
        EXPECT_NE(store, nullptr) << problem.toStdString();
        return store;
    }

    // Runs SQL on the file with a connection of its own (as another program would).
    void execute(const QString& sql)
    {
        // The connection is opened and closed within the call, so it holds no lock on the file
        // once the call returns.
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &database), SQLITE_OK);
        char* message = nullptr;
        // sqlite3_exec runs every statement in the text, split at the semicolons, and stops at the
        // first error. It allocates the message only on an error; it stays null otherwise, and
        // sqlite3_free accepts null.
        EXPECT_EQ(sqlite3_exec(database, sql.toUtf8().constData(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(database);
    }

    // Hashes the bytes of the file at path(). Two equal digests taken round a call show that the
    // call changed nothing in that file, not even a header field.
    [[nodiscard]] QByteArray digest() const
    {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    // The empty fourth field is the id of the account a row belongs to. An account row belongs to
    // none; a kind row such as `K` in the tests below names its account there.
    static RowChange insertAccount(const QString& id, const QString& name)
    {
        return {RowChange::Kind::insert, &externalAccountEntity(), id, {},
            {{QStringLiteral("name"), name}, {QStringLiteral("rawAccountType"), QStringLiteral("Postgres")},
                {QStringLiteral("sortOrder"), qint64(0)}}};
    }

    // One number the file's own SQL gives (as another program would read it).
    [[nodiscard]] qint64 scalar(const QString& sql) const
    {
        sqlite3* database = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &database), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(database, sql.toUtf8().constData(), -1, &statement, nullptr), SQLITE_OK);
        // A query without a row gives -1. The counts read through this start at 0 and only grow,
        // so -1 cannot be mistaken for one of them.
        const qint64 value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        // The statement has to be finalized before the close: sqlite3_close refuses to close a
        // connection that still has statements.
        sqlite3_finalize(statement);
        sqlite3_close(database);
        return value;
    }

    // Counts every row the cache of listed tables gets written (inserted,
    // updated or deleted) from now on, in the file itself.
    void countWrittenRows()
    {
        // The triggers are part of the file's schema, so they also fire for writes made through
        // the store's own connection. SQLite runs a trigger once per row: deleting three rows in
        // one statement adds 3 to `n`. The table is made without IF NOT EXISTS, so call this once
        // per file.
        execute(QStringLiteral("CREATE TABLE Written (n INTEGER NOT NULL); INSERT INTO Written VALUES (0);"
                               "CREATE TRIGGER WrittenInsert AFTER INSERT ON ExternalTableResult "
                               "BEGIN UPDATE Written SET n = n + 1; END;"
                               "CREATE TRIGGER WrittenUpdate AFTER UPDATE ON ExternalTableResult "
                               "BEGIN UPDATE Written SET n = n + 1; END;"
                               "CREATE TRIGGER WrittenDelete AFTER DELETE ON ExternalTableResult "
                               "BEGIN UPDATE Written SET n = n + 1; END;"));
    }
    [[nodiscard]] qint64 writtenRows() const { return scalar(QStringLiteral("SELECT n FROM Written")); }
    void resetWrittenRows() { execute(QStringLiteral("UPDATE Written SET n = 0")); }

    // A listed table named `name`, of `kind`.
    static MonitorTableResult listed(const QString& name, const QString& kind = QStringLiteral("BASE TABLE"))
    {
        // The id comes from the name alone. Two calls with the same name and kind give equal
        // results, while another kind gives the same id and name with a different `tableType`.
        return {QStringLiteral("db-public-") + name, name,
            {{QStringLiteral("schema"), QStringLiteral("public")}, {QStringLiteral("table"), name},
                {QStringLiteral("tableType"), kind}}};
    }
    static std::vector<MonitorTableResult> listing(const QString& names)
    {
        // One table per character, in the order of the text: "abX" gives the tables a, b and X. A
        // repeated character gives equal results, which one of the refresh cases relies on.
        std::vector<MonitorTableResult> rows;
        for (const QChar name : names)
            rows.push_back(listed(name));
        return rows;
    }
    // Reads an account's tables back as plain results, so that a test can compare them, order
    // included, with the listing it stored.
    [[nodiscard]] static std::vector<MonitorTableResult> cached(AccountsStore& store, const QString& account)
    {
        QString problem;
        std::vector<MonitorTableResult> rows;
        const auto stored = store.tables(account, &problem);
        EXPECT_TRUE(stored) << problem.toStdString();
        // value_or returns a vector by value, which the loop keeps alive until it ends. After a
        // failed read the loop has no rows, and the failure has already been recorded above.
        for (const ExternalTableResult& row : stored.value_or(std::vector<ExternalTableResult>{})) {
            EXPECT_EQ(row.accountId, account);
            rows.push_back(row.result);
        }
        return rows;
    }

    // Removes the folder and what is in it when the fixture is destroyed. Stores opened in a test
    // body are its locals, so they are closed before that.
    QTemporaryDir folder;
};

TEST_F(AccountsStoreFile, TheWriterMakesAPrivateWalFileThatAReaderSeesWhole)
{
    {
        // The inner scope destroys the writer before anything is checked, so the permissions and
        // the rows below are those of a store that has been closed.
        std::unique_ptr<AccountsStore> writer = openWriter();
        ASSERT_TRUE(writer);
        QString problem;
        // The account comes before its Postgres row in the same write, because that row refers to
        // account `A`.
        ASSERT_TRUE(writer->write({insertAccount(QStringLiteral("A"), QStringLiteral("Sales")),
                                      {RowChange::Kind::insert, &kindEntity(AccountType::postgres), QStringLiteral("K"),
                                          QStringLiteral("A"),
                                          {{QStringLiteral("host"), QStringLiteral("db.example")},
                                              {QStringLiteral("port"), qint64(5432)}}}},
            &problem))
            << problem.toStdString();
    }
    // The mask picks the read and write bits of group and others; an empty result means that none
    // of the four is set. The owner's bits are not looked at.
    EXPECT_EQ(QFileInfo(path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());

    QString problem;
    const std::unique_ptr<AccountsStore> reader = AccountsStore::open(path(), AccountsStore::Access::readOnly, &problem);
    ASSERT_TRUE(reader) << problem.toStdString();
    const auto accounts = reader->fetchRows(externalAccountEntity(), &problem);
    ASSERT_TRUE(accounts);
    ASSERT_EQ(accounts->size(), 1u);
    EXPECT_EQ(accounts->front().values.value(QStringLiteral("name")).toString(), QStringLiteral("Sales"));
    const auto kinds = reader->fetchRows(kindEntity(AccountType::postgres), &problem);
    ASSERT_TRUE(kinds);
    ASSERT_EQ(kinds->size(), 1u);
    EXPECT_EQ(kinds->front().externalAccount, QStringLiteral("A"));
    EXPECT_EQ(kinds->front().values.value(QStringLiteral("port")).toLongLong(), 5432);
    // The insert gave no `user_`, and the row read back has no such key at all, so a caller can
    // tell an absent value from an empty one with contains().
    EXPECT_FALSE(kinds->front().values.contains(QStringLiteral("user_")));

    // The reader writes nothing.
    EXPECT_FALSE(reader->write({insertAccount(QStringLiteral("B"), QStringLiteral("More"))}, &problem));
    EXPECT_THAT(problem.toStdString(), HasSubstr("reading only"));
}

TEST_F(AccountsStoreFile, AReaderNeverMakesTheStore)
{
    // The text set beforehand shows that open clears it. A null store with an empty problem means
    // that there is no store yet; a null store with a text means that a file is there but cannot
    // be used.
    QString problem = QStringLiteral("unchanged");
    EXPECT_EQ(AccountsStore::open(path(), AccountsStore::Access::readOnly, &problem), nullptr);
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(AccountsStoreFile, ABadFileIsReportedAndNeverWrittenOver)
{
    // `make` puts the bad file in place, `problem` is a part of the text open has to report, and
    // `opensForReading` says whether a store comes back at all.
    const struct {
        const char* name;
        std::function<void(AccountsStoreFile&)> make;
        const char* problem;
        bool opensForReading;
    } cases[] = {
        {"not SQLite",
            [](AccountsStoreFile& test) {
                QDir().mkpath(QFileInfo(test.path()).absolutePath());
                QFile file(test.path());
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                // These bytes lack the header that every SQLite file starts with, so SQLite itself
                // refuses the file and the expected text is its own message. The file is closed
                // when `file` goes out of scope, before the digest is taken.
                file.write(QByteArray(4096, 'x'));
            },
            "file is not a database", false},
        {"another program's database",
            [](AccountsStoreFile& test) {
                QDir().mkpath(QFileInfo(test.path()).absolutePath());
                // SQLite can read this file, so it takes a look at the contents to find that they
                // are not the store's.
                test.execute(QStringLiteral("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')"));
            },
            "not an accounts store", false},
        {"a newer version",
            [](AccountsStoreFile& test) {
                // The returned store is not kept, so it is destroyed at the end of this statement
                // and the version is changed in a file that no writer has open.
                test.openWriter();
                test.execute(QStringLiteral("PRAGMA user_version = 99"));
            },
            "newer version", true},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        // Takes away the file of the case before, so that each case starts without one. In the
        // first case there is nothing to remove and the call just returns false.
        QFile::remove(path());
        sample.make(*this);
        // Taken after `make` and before open, so the comparison at the end covers the open and,
        // where a store came back, the refused write too.
        const QByteArray before = digest();
        QString problem;
        const std::unique_ptr<AccountsStore> store = AccountsStore::open(path(), AccountsStore::Access::readWrite, &problem);
        EXPECT_THAT(problem.toStdString(), HasSubstr(sample.problem));
        EXPECT_EQ(store != nullptr, sample.opensForReading);
        if (store) {
            // Write access was asked for. A store of a newer version still opens, but lowered to
            // reading, so callers have to look at access() rather than at what they asked for.
            EXPECT_EQ(store->access(), AccountsStore::Access::readOnly);
            EXPECT_FALSE(store->write({insertAccount(QStringLiteral("X"), QStringLiteral("X"))}, &problem));
        }
        EXPECT_EQ(digest(), before);
    }
}

TEST_F(AccountsStoreFile, ValuesThatCannotBeReadAreLeftOutOfTheirRow)
{
    // Opened only to make the file and its tables. The store is destroyed within this statement,
    // before the rows are added from outside.
    ASSERT_TRUE(openWriter());
    // Three kinds of value to cope with: a text where a number belongs, a text that is not JSON
    // where a list belongs, and a list of mixed elements. Only the first two make the whole value
    // unreadable.
    execute(QStringLiteral("INSERT INTO ExternalAccount (id, name, rawAccountType) VALUES ('A', 'Odd', 'Amazon Web Services');"
                           "INSERT INTO AwsAccount (id, externalAccount, accessKey, accountId, rawSearchableRegions, "
                           "rawRegions) VALUES ('K', 'A', 'AKID', 'twelve', 'not json', '[\"eu-west-1\", 7, null]')"));
    QString problem;
    const std::unique_ptr<AccountsStore> store = AccountsStore::open(path(), AccountsStore::Access::readOnly, &problem);
    ASSERT_TRUE(store);
    const auto rows = store->fetchRows(kindEntity(AccountType::aws), &problem);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    const StoredRow& row = rows->front();
    EXPECT_EQ(row.values.value(QStringLiteral("accessKey")).toString(), QStringLiteral("AKID"));
    // The key is missing rather than 0, so a damaged number does not pass for a stored one. The
    // good `accessKey` in the same row is still read.
    EXPECT_FALSE(row.values.contains(QStringLiteral("accountId")));
    EXPECT_FALSE(row.values.contains(QStringLiteral("rawSearchableRegions")));
    // Elements of a list that are not texts are dropped, the others kept.
    EXPECT_EQ(row.values.value(QStringLiteral("rawRegions")).toStringList(), QStringList{QStringLiteral("eu-west-1")});
    // The problems are joined into one text, so the checks depend neither on their order nor on
    // how many there are.
    EXPECT_THAT(row.problems.join(u'|').toStdString(), HasSubstr("accountId cannot be read"));
    EXPECT_THAT(row.problems.join(u'|').toStdString(), HasSubstr("rawSearchableRegions cannot be read"));
}

TEST_F(AccountsStoreFile, ListedTablesAreReplacedWholeAndGoWithTheirAccount)
{
    std::unique_ptr<AccountsStore> store = openWriter();
    ASSERT_TRUE(store);
    QString problem;
    ASSERT_TRUE(store->write({insertAccount(QStringLiteral("A"), QStringLiteral("A")),
                                 insertAccount(QStringLiteral("B"), QStringLiteral("B")),
                                 {RowChange::Kind::insert, &kindEntity(AccountType::postgres), QStringLiteral("K"),
                                     QStringLiteral("A"), {}}},
        &problem));
    const std::vector<MonitorTableResult> first = {{QStringLiteral("a1"), QStringLiteral("orders"),
                                                       {{QStringLiteral("schema"), QStringLiteral("public")}}},
        {QStringLiteral("a2"), QStringLiteral("items"), {}}};
    ASSERT_TRUE(store->replaceTables(QStringLiteral("A"), QStringLiteral("Postgres"), first, &problem));
    ASSERT_TRUE(store->replaceTables(QStringLiteral("B"), QStringLiteral("Postgres"), {{QStringLiteral("b1"), QStringLiteral("t"), {}}}, &problem));
    // `A` held a1 and a2 and is now given a2 alone, so a1 has to go. The rows of `B`, written in
    // between, are not part of this replacement.
    ASSERT_TRUE(store->replaceTables(QStringLiteral("A"), QStringLiteral("Postgres"), {first[1]}, &problem));
    auto rows = store->tables(QStringLiteral("A"), &problem);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    // Compares the whole result, so the id, the name and the fields of a2 all have to come back.
    // Here the fields are empty.
    EXPECT_EQ(rows->front().result, first[1]);
    EXPECT_EQ(rows->front().rawAccountType, QStringLiteral("Postgres"));

    // Fields with any text come back as they were; a row another program
    // wrote with other JSON keeps its text fields only.
    const MonitorTableResult odd{QStringLiteral("odd"), QStringLiteral("t \"1\""),
        {{QStringLiteral("schema"), QStringLiteral("a\"b\\c\nd\te\u0001 é 😀")}, {QStringLiteral("empty"), QString()}}};
    ASSERT_TRUE(store->replaceTables(QStringLiteral("B"), QStringLiteral("Postgres"), {odd}, &problem));
    // The value of `empty` is a null QString, which compares equal to an empty one, so either may
    // come back.
    EXPECT_EQ(store->tables(QStringLiteral("B"), &problem)->front().result, odd);
    // Changed through another connection while the store is open. The next read has to show it, so
    // tables() cannot answer from a copy kept since the last write.
    execute(QStringLiteral("UPDATE ExternalTableResult SET rawData = '{\"n\": 7, \"s\": \"text\"}' WHERE account = 'B'"));
    EXPECT_EQ(store->tables(QStringLiteral("B"), &problem)->front().result.data,
        (TableFields{{QStringLiteral("s"), QStringLiteral("text")}}));
    // Puts one plain row back for `B`, which gives the counts below: one row for `A` and one for
    // `B`.
    ASSERT_TRUE(store->replaceTables(QStringLiteral("B"), QStringLiteral("Postgres"), {{QStringLiteral("b1"), QStringLiteral("t"), {}}}, &problem));

    // An account that is gone takes nothing, and its old rows stay as they were.
    EXPECT_FALSE(store->replaceTables(QStringLiteral("gone"), QStringLiteral("Postgres"), first, &problem));
    // An empty account id asks for the tables of every account together.
    EXPECT_EQ(store->tables({}, &problem)->size(), 2u);

    // Deleting an account deletes its kind row and its cached tables with it.
    ASSERT_TRUE(store->write({{RowChange::Kind::remove, &externalAccountEntity(), QStringLiteral("A"), {}, {}}}, &problem));
    // No rows is an empty list, not a failed read: the optional still holds a value.
    EXPECT_TRUE(store->tables(QStringLiteral("A"), &problem)->empty());
    EXPECT_TRUE(store->fetchRows(kindEntity(AccountType::postgres), &problem)->empty());
    EXPECT_EQ(store->tables(QStringLiteral("B"), &problem)->size(), 1u);
}

TEST_F(AccountsStoreFile, ARefreshWritesOnlyTheRowsThatDifferAndKeepsTheListingsOrder)
{
    std::unique_ptr<AccountsStore> store = openWriter();
    ASSERT_TRUE(store);
    // Set up once, before the cases. Each case puts the counter back to 0 after storing its first
    // listing, so only the refresh is counted.
    countWrittenRows();
    struct Case {
        const char* name;
        std::vector<MonitorTableResult> before;
        std::vector<MonitorTableResult> after;
        qint64 written; // rows inserted, updated or deleted
    };
    std::vector<MonitorTableResult> retyped = listing(QStringLiteral("abcdef"));
    // Only `tableType` differs from the row it replaces; the id and the name stay the same.
    retyped[2] = listed(QStringLiteral("c"), QStringLiteral("VIEW"));
    // The numbers say how little a refresh may write. Putting X into "abcdef" writes 1 row, so the
    // rows after it are not renumbered. Moving b behind e costs 2, as when one row is taken out
    // and put in again, and replacing all six costs 12, as with six removed and six inserted. The
    // case "aab" holds two equal rows, so neither the id nor the whole row is enough to tell a
    // place in the listing.
    const std::vector<Case> cases = {
        {"unchanged", listing(QStringLiteral("abcdef")), listing(QStringLiteral("abcdef")), 0},
        {"a table added between two", listing(QStringLiteral("abcdef")), listing(QStringLiteral("abcXdef")), 1},
        {"a table added first", listing(QStringLiteral("abcdef")), listing(QStringLiteral("Xabcdef")), 1},
        {"a table added last", listing(QStringLiteral("abcdef")), listing(QStringLiteral("abcdefX")), 1},
        {"tables added in several places", listing(QStringLiteral("abcdef")), listing(QStringLiteral("XaYbcdefZ")), 3},
        {"a table gone", listing(QStringLiteral("abcdef")), listing(QStringLiteral("abdef")), 1},
        {"a table's kind changed", listing(QStringLiteral("abcdef")), retyped, 1},
        {"a table renamed", listing(QStringLiteral("abcdef")), listing(QStringLiteral("abXdef")), 1},
        {"a table moved", listing(QStringLiteral("abcdef")), listing(QStringLiteral("acdebf")), 2},
        {"every table replaced", listing(QStringLiteral("abcdef")), listing(QStringLiteral("uvwxyz")), 12},
        {"every table gone", listing(QStringLiteral("abcdef")), {}, 6},
        {"the first listing", {}, listing(QStringLiteral("abc")), 3},
        {"equal rows swapped with others", listing(QStringLiteral("aab")), listing(QStringLiteral("aba")), 2},
    };
    int number = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case gets an account of its own, from "account 1" on, in the same store. The rows
        // of earlier cases stay, so later refreshes run beside other accounts' rows.
        const QString account = QStringLiteral("account %1").arg(++number);
        QString problem;
        ASSERT_TRUE(store->write({insertAccount(account, account)}, &problem)) << problem.toStdString();
        ASSERT_TRUE(store->replaceTables(account, QStringLiteral("Postgres"), each.before, &problem))
            << problem.toStdString();
        resetWrittenRows();
        ASSERT_TRUE(store->replaceTables(account, QStringLiteral("Postgres"), each.after, &problem))
            << problem.toStdString();
        // Comparing vectors compares the order too, so a row written in the wrong place fails here
        // even when the count is right.
        EXPECT_EQ(cached(*store, account), each.after);
        EXPECT_EQ(writtenRows(), each.written);
        // Read afresh by another connection, the rows are the same.
        QString why;
        // Opened while the writer is still open, so what it finds has been committed to the file
        // and is not just visible on the writer's connection.
        std::unique_ptr<AccountsStore> reader = AccountsStore::open(path(), AccountsStore::Access::readOnly, &why);
        ASSERT_TRUE(reader) << why.toStdString();
        EXPECT_EQ(cached(*reader, account), each.after);
    }
}

TEST_F(AccountsStoreFile, RefreshesKeepTheirOrderWhereverTheirRowsHaveNoRoomLeft)
{
    std::unique_ptr<AccountsStore> store = openWriter();
    ASSERT_TRUE(store);
    QString problem;
    ASSERT_TRUE(store->write({insertAccount(QStringLiteral("A"), QStringLiteral("A")),
                                 insertAccount(QStringLiteral("B"), QStringLiteral("B"))},
        &problem));
    // Tables added again and again between the same two, first and last,
    // while another account's rows follow this one's.
    std::vector<MonitorTableResult> rows = listing(QStringLiteral("ab"));
    ASSERT_TRUE(store->replaceTables(QStringLiteral("A"), QStringLiteral("Postgres"), rows, &problem));
    ASSERT_TRUE(store->replaceTables(QStringLiteral("B"), QStringLiteral("Postgres"), listing(QStringLiteral("xyz")), &problem));
    // Four rounds make one turn: insert at index 1, insert at index 2, append, put in front. From
    // a, b the first turn gives n3, a, n0, n1, b, n2. Over 40 rounds the same few places are used
    // again and again, so room left between row numbers runs out there unless rows are renumbered.
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const MonitorTableResult added = listed(QStringLiteral("n%1").arg(i));
        if (i % 4 == 3)
            rows.insert(rows.begin(), added);
        else if (i % 4 == 2)
            rows.push_back(added);
        else
            rows.insert(rows.begin() + 1 + (i % 4), added);
        ASSERT_TRUE(store->replaceTables(QStringLiteral("A"), QStringLiteral("Postgres"), rows, &problem))
            << problem.toStdString();
        // Checked in every round, so a failure shows the first round that breaks the order, with
        // its number from the trace.
        ASSERT_EQ(cached(*store, QStringLiteral("A")), rows);
    }
    // The rows of `B` come through unchanged, although tables were appended to `A` ten times.
    EXPECT_EQ(cached(*store, QStringLiteral("B")), listing(QStringLiteral("xyz")));
    // Every account's rows read together: account by account, each in order.
    const auto every = store->tables({}, &problem);
    ASSERT_TRUE(every);
    // Two tables at the start and 40 added make 42 for `A`, and the 3 of `B` bring the total to
    // 45.
    ASSERT_EQ(every->size(), rows.size() + 3);
    QStringList together;
    for (const ExternalTableResult& row : *every)
        together.append(row.accountId);
    // Drops repeats wherever they stand, so this shows only that `A` appears before `B`. That the
    // accounts are not mixed follows from the next check, where the first 42 rows are exactly
    // those of `A`.
    together.removeDuplicates();
    EXPECT_EQ(together, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    std::vector<MonitorTableResult> ofA;
    for (size_t i = 0; i < rows.size(); ++i)
        ofA.push_back((*every)[i].result);
    EXPECT_EQ(ofA, rows);

    // A store whose rows are numbered one after another (as an earlier
    // version wrote them) takes an addition between two in order too.
    execute(QStringLiteral("DELETE FROM ExternalTableResult"));
    // The numbers 1, 2 and 3 leave no whole number between a and b, and the next one after b
    // belongs to `B`. The JSON holds the same fields that listed() gives, so a refresh with "ab"
    // finds both rows equal.
    execute(QStringLiteral(
        "INSERT INTO ExternalTableResult (rowNumber, account, id, rawAccountType, \"table\", rawData) VALUES "
        "(1, 'A', 'db-public-a', 'Postgres', 'a', '{\"schema\":\"public\",\"table\":\"a\",\"tableType\":\"BASE TABLE\"}'),"
        "(2, 'A', 'db-public-b', 'Postgres', 'b', '{\"schema\":\"public\",\"table\":\"b\",\"tableType\":\"BASE TABLE\"}'),"
        "(3, 'B', 'db-public-x', 'Postgres', 'x', '{}')"));
    // Called after the rows are put in, so they are not counted.
    countWrittenRows();
    ASSERT_TRUE(store->replaceTables(QStringLiteral("A"), QStringLiteral("Postgres"), listing(QStringLiteral("ab")), &problem));
    EXPECT_EQ(writtenRows(), 0);
    // X has to go between rows 1 and 2, so it cannot be added without another row getting a new
    // number.
    ASSERT_TRUE(store->replaceTables(QStringLiteral("A"), QStringLiteral("Postgres"), listing(QStringLiteral("aXb")), &problem));
    EXPECT_EQ(cached(*store, QStringLiteral("A")), listing(QStringLiteral("aXb")));
    EXPECT_EQ(store->tables(QStringLiteral("B"), &problem)->size(), 1u);
}

} // namespace
