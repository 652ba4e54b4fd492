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

class AccountsStoreFile : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    [[nodiscard]] QString path() const { return folder.filePath(QStringLiteral("store/AccountsAndSources.sqlite")); }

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
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path()).constData(), &database), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(database, sql.toUtf8().constData(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(database);
    }

    [[nodiscard]] QByteArray digest() const
    {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    static RowChange insertAccount(const QString& id, const QString& name)
    {
        return {RowChange::Kind::insert, &externalAccountEntity(), id, {},
            {{QStringLiteral("name"), name}, {QStringLiteral("rawAccountType"), QStringLiteral("Postgres")},
                {QStringLiteral("sortOrder"), qint64(0)}}};
    }

    QTemporaryDir folder;
};

TEST_F(AccountsStoreFile, TheWriterMakesAPrivateWalFileThatAReaderSeesWhole)
{
    {
        std::unique_ptr<AccountsStore> writer = openWriter();
        ASSERT_TRUE(writer);
        QString problem;
        ASSERT_TRUE(writer->write({insertAccount(QStringLiteral("A"), QStringLiteral("Sales")),
                                      {RowChange::Kind::insert, &kindEntity(AccountType::postgres), QStringLiteral("K"),
                                          QStringLiteral("A"),
                                          {{QStringLiteral("host"), QStringLiteral("db.example")},
                                              {QStringLiteral("port"), qint64(5432)}}}},
            &problem))
            << problem.toStdString();
    }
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
    EXPECT_FALSE(kinds->front().values.contains(QStringLiteral("user_")));

    // The reader writes nothing.
    EXPECT_FALSE(reader->write({insertAccount(QStringLiteral("B"), QStringLiteral("More"))}, &problem));
    EXPECT_THAT(problem.toStdString(), HasSubstr("reading only"));
}

TEST_F(AccountsStoreFile, AReaderNeverMakesTheStore)
{
    QString problem = QStringLiteral("unchanged");
    EXPECT_EQ(AccountsStore::open(path(), AccountsStore::Access::readOnly, &problem), nullptr);
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(AccountsStoreFile, ABadFileIsReportedAndNeverWrittenOver)
{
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
                file.write(QByteArray(4096, 'x'));
            },
            "file is not a database", false},
        {"another program's database",
            [](AccountsStoreFile& test) {
                QDir().mkpath(QFileInfo(test.path()).absolutePath());
                test.execute(QStringLiteral("CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine')"));
            },
            "not an accounts store", false},
        {"a newer version",
            [](AccountsStoreFile& test) {
                test.openWriter();
                test.execute(QStringLiteral("PRAGMA user_version = 99"));
            },
            "newer version", true},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        QFile::remove(path());
        sample.make(*this);
        const QByteArray before = digest();
        QString problem;
        const std::unique_ptr<AccountsStore> store = AccountsStore::open(path(), AccountsStore::Access::readWrite, &problem);
        EXPECT_THAT(problem.toStdString(), HasSubstr(sample.problem));
        EXPECT_EQ(store != nullptr, sample.opensForReading);
        if (store) {
            EXPECT_EQ(store->access(), AccountsStore::Access::readOnly);
            EXPECT_FALSE(store->write({insertAccount(QStringLiteral("X"), QStringLiteral("X"))}, &problem));
        }
        EXPECT_EQ(digest(), before);
    }
}

TEST_F(AccountsStoreFile, ValuesThatCannotBeReadAreLeftOutOfTheirRow)
{
    ASSERT_TRUE(openWriter());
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
    EXPECT_FALSE(row.values.contains(QStringLiteral("accountId")));
    EXPECT_FALSE(row.values.contains(QStringLiteral("rawSearchableRegions")));
    // Elements of a list that are not texts are dropped, the others kept.
    EXPECT_EQ(row.values.value(QStringLiteral("rawRegions")).toStringList(), QStringList{QStringLiteral("eu-west-1")});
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
    ASSERT_TRUE(store->replaceTables(QStringLiteral("A"), QStringLiteral("Postgres"), {first[1]}, &problem));
    auto rows = store->tables(QStringLiteral("A"), &problem);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().result, first[1]);
    EXPECT_EQ(rows->front().rawAccountType, QStringLiteral("Postgres"));

    // Fields with any text come back as they were; a row another program
    // wrote with other JSON keeps its text fields only.
    const MonitorTableResult odd{QStringLiteral("odd"), QStringLiteral("t \"1\""),
        {{QStringLiteral("schema"), QStringLiteral("a\"b\\c\nd\te\u0001 é 😀")}, {QStringLiteral("empty"), QString()}}};
    ASSERT_TRUE(store->replaceTables(QStringLiteral("B"), QStringLiteral("Postgres"), {odd}, &problem));
    EXPECT_EQ(store->tables(QStringLiteral("B"), &problem)->front().result, odd);
    execute(QStringLiteral("UPDATE ExternalTableResult SET rawData = '{\"n\": 7, \"s\": \"text\"}' WHERE account = 'B'"));
    EXPECT_EQ(store->tables(QStringLiteral("B"), &problem)->front().result.data,
        (TableFields{{QStringLiteral("s"), QStringLiteral("text")}}));
    ASSERT_TRUE(store->replaceTables(QStringLiteral("B"), QStringLiteral("Postgres"), {{QStringLiteral("b1"), QStringLiteral("t"), {}}}, &problem));

    // An account that is gone takes nothing, and its old rows stay as they were.
    EXPECT_FALSE(store->replaceTables(QStringLiteral("gone"), QStringLiteral("Postgres"), first, &problem));
    EXPECT_EQ(store->tables({}, &problem)->size(), 2u);

    // Deleting an account deletes its kind row and its cached tables with it.
    ASSERT_TRUE(store->write({{RowChange::Kind::remove, &externalAccountEntity(), QStringLiteral("A"), {}, {}}}, &problem));
    EXPECT_TRUE(store->tables(QStringLiteral("A"), &problem)->empty());
    EXPECT_TRUE(store->fetchRows(kindEntity(AccountType::postgres), &problem)->empty());
    EXPECT_EQ(store->tables(QStringLiteral("B"), &problem)->size(), 1u);
}

} // namespace
