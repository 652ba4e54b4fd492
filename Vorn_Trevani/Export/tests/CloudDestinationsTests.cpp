// The Athena and BigQuery destinations as the sheets choose them from the
// cached listings, and the table-name and S3-path rules with their messages.

#include "VornTrevani/Export/CloudDestinations.h"
#include "VornTrevani/Export/ExportDestinations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Turns hand-made listing rows into export destinations and checks how these are judged, with no
// account or network involved. The row builders give each test its own local cache;
// athenaDestination or bigQueryDestination looks the chosen place up in it, and the result goes on
// to a problem function for the message or to a disabled function for the state of Export. The S3
// folder tests need no rows and work on paths alone, one of them in a real temporary folder.
// Nothing is shared between tests, so their order does not matter.
ExternalTableResult awsRow(const char* catalog, const char* database, const char* table, const char* accountId = "42",
    const char* region = "eu-west-1")
{
    // The account id is passed as text, so a test can give "+42" or "42a" and see what number
    // athenaDestination makes of it.
    TableFields data{{"catalog", catalog}, {"database", database}, {"region", region}, {"accountId", accountId}};
    // The id comes from the table name alone, so two rows with the same table name would share it;
    // the lists in this file use distinct names.
    return {"aws", athenaAccountType, {QString("id-") + table, table, data}};
}

ExternalTableResult googleRow(const char* project, const char* dataset, const char* table)
{
    TableFields data{{"projectId", project}, {"dataset", dataset}, {"region", "EU"}};
    return {"google", bigQueryAccountType, {QString("id-") + table, table, data}};
}

TEST(AthenaDestination, PlacesComeFromTheCacheAndTheFirstMatchingRowGivesTheAccount)
{
    const std::vector<ExternalTableResult> rows{awsRow("AwsDataCatalog", "sales", "orders", "+42"),
        awsRow("AwsDataCatalog", "crm", "people", "7"), awsRow("Other", "logs", "events", "42a")};
    EXPECT_EQ(athenaCatalogs(rows), (std::vector<QString>{"AwsDataCatalog", "Other"}));
    // The rows come as sales, crm, logs and the result is alphabetical. Without a catalog the
    // databases of both catalogs are listed.
    EXPECT_EQ(athenaDatabases(rows, std::nullopt), (std::vector<QString>{"crm", "logs", "sales"}));
    EXPECT_EQ(athenaDatabases(rows, QString("Other")), (std::vector<QString>{"logs"}));

    const AthenaDestination sales = athenaDestination(rows, "AwsDataCatalog", "sales", "Orders ", "s3://bucket/exports");
    EXPECT_EQ(sales.accountId, 42);
    EXPECT_EQ(sales.region, QString("eu-west-1"));
    EXPECT_EQ(sales.catalog, QString("AwsDataCatalog"));
    EXPECT_EQ(sales.tableName, "Orders ") << "as typed";
    EXPECT_EQ(sales.s3Location, "s3://bucket/exports/Orders.parquet/");
    EXPECT_TRUE(sales.isDuplicatedName) << "Athena folds names: Orders is the table orders";

    EXPECT_EQ(athenaDestination(rows, "Other", "logs", "x", "").accountId, 0) << "42a is no number";
    // Catalog Other and database sales are both cached, but no row has the two together, so no
    // part of the place is filled in. The S3 location is still built, and a base that ends in a
    // slash gets no second one.
    const AthenaDestination nowhere = athenaDestination(rows, "Other", "sales", "x", "s3://b/");
    EXPECT_FALSE(nowhere.catalog);
    EXPECT_FALSE(nowhere.database);
    EXPECT_FALSE(nowhere.region);
    EXPECT_EQ(nowhere.s3Location, "s3://b/x.parquet/");
    EXPECT_EQ(athenaDestination({}, "", "", "x", "").accountId, 0);
}

TEST(AthenaDestination, AFolderInsideTheMountedS3FolderIsItsS3Link)
{
    // None of these paths has to exist for the rule to give its answer.
    const QString root = "/home/u/.local/share/vorn-trevani/S3";
    EXPECT_EQ(s3URLOfFolder(root + "/bucket/folder", root), QString("s3://bucket/folder"));
    EXPECT_EQ(s3URLOfFolder(root + "/bucket/", root), QString("s3://bucket"));
    EXPECT_FALSE(s3URLOfFolder(root, root)) << "the buckets' list is no place";
    EXPECT_FALSE(s3URLOfFolder("/tmp/folder", root));
    // "S3x" begins with the root's text but is a sibling folder, so comparing prefixes without a
    // folder boundary would wrongly accept it.
    EXPECT_FALSE(s3URLOfFolder(root + "x/bucket", root));
}

TEST(AthenaDestination, AFolderReachedThroughALinkToTheS3FolderIsInIt)
{
    // The user's ~/s3 is a link to the mounted folder: a folder chosen
    // through it lies in the S3 folder as much as one chosen in it.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The folder and the link made below differ only in letter case, so the test needs a file
    // system that tells the two names apart.
    const QString root = home.filePath(QStringLiteral("S3"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/bucket/folder")));
    const QString link = home.filePath(QStringLiteral("s3"));
    ASSERT_TRUE(QFile::link(root, link));
    EXPECT_EQ(s3URLOfFolder(link + QStringLiteral("/bucket/folder"), root), QString("s3://bucket/folder"));
    EXPECT_FALSE(s3URLOfFolder(link, root)) << "the buckets' list is no place";
    // The last argument says whether the path names a file. With true it is the file's folder that
    // counts, so link/orders.csv is at the root and link/bucket/orders.csv is not.
    EXPECT_TRUE(isS3LocationRoot(link, root, false));
    EXPECT_TRUE(isS3LocationRoot(link + QStringLiteral("/orders.csv"), root, true)) << "a new file among the buckets";
    EXPECT_FALSE(isS3LocationRoot(link + QStringLiteral("/bucket/orders.csv"), root, true));
}

TEST(AthenaDestination, EveryRuleHasItsMessageInOrder)
{
    const std::vector<ExternalTableResult> rows{awsRow("AwsDataCatalog", "sales", "orders")};
    // Catalog and database are fixed to a cached pair, so only the name and the path can cause a
    // message. No problem becomes an empty string, which the case table can hold.
    const auto problem = [&](const QString& name, const QString& base) {
        return athenaExportProblem(athenaDestination(rows, "AwsDataCatalog", "sales", name, base)).value_or("");
    };
    const QString base = "s3://bucket/exports";
    struct Case {
        QString name, base, message;
    };
    const Case cases[] = {
        {"sales_2024", base, ""},
        {"_private", base, ""},
        {"café", base, ""},
        {QString(255, 'a'), base, ""},
        {"orders", base, "The table name “orders” is already taken. Please choose a different name."},
        {"Orders", base, "The table name “Orders” is already taken. Please choose a different name."},
        {"Sales", base, ""},
        {"sales 2024", base, "The table name can only contain alphanumeric characters and underscores"},
        {"2024_sales", base, "The table name must start with a letter or underscore"},
        {QString(256, 'a'), base, "The table name exceeds maximum length of 255 characters"},
        // 255 letters each written as "e" and its accent: 255 characters, 510 code points.
        {QString("e\u0301").repeated(255), base, ""},
        {QString("e\u0301").repeated(256), base, "The table name exceeds maximum length of 255 characters"},
        {"   ", base, "The table name cannot be empty"},
        {"sales", "", "The S3 path cannot be empty"},
        {"sales", "S3://bucket", "The S3 path must start with “s3://“"},
        {"sales", "s3://bucket//x", "The S3 path cannot have an empty folder reference “//“"},
        {"sales", "s3://", "The S3 path must have a sub-path provided"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(20).toStdString() + " in " + c.base.toStdString());
        EXPECT_EQ(problem(c.name, c.base), c.message);
    }
    // Catalog, database and region are all missing here, and the catalog is the one reported.
    EXPECT_EQ(athenaExportProblem(athenaDestination(rows, "Other", "sales", "x", base)), QString("A catalog must be selected"));
    // Having no destination gives no message, yet isAthenaExportDisabled treats the same value as
    // disabled.
    EXPECT_FALSE(athenaExportProblem(std::nullopt));
    // Nothing stands between the scheme and the next slash, so the missing bucket is reported
    // rather than an empty folder reference.
    EXPECT_EQ(s3PathError("s3:///"), S3PathError::missingBucket);
}

TEST(BigQueryDestination, ProjectsDatasetsAndTakenNamesComeFromTheCache)
{
    const std::vector<ExternalTableResult> rows{googleRow("alpha", "sales", "orders"), googleRow("beta", "sales", "x"),
        googleRow("beta", "web", "hits")};
    EXPECT_EQ(bigQueryProjects(rows), (std::vector<QString>{"alpha", "beta"}));
    EXPECT_EQ(bigQueryDatasets(rows, std::nullopt), (std::vector<QString>{"sales", "web"})) << "a shared name once";
    EXPECT_EQ(bigQueryDatasets(rows, QString("alpha")), (std::vector<QString>{"sales"}));

    EXPECT_TRUE(bigQueryDestination(rows, "alpha", "sales", "orders").isDuplicatedName);
    EXPECT_FALSE(bigQueryDestination(rows, "alpha", "sales", "Orders").isDuplicatedName) << "names are case-sensitive";
    // Project alpha and dataset web are each cached, but web belongs to beta only. The pair
    // matches no row and the project is left empty.
    const BigQueryDestination mismatch = bigQueryDestination(rows, "alpha", "web", "t");
    EXPECT_FALSE(mismatch.projectId);
    EXPECT_EQ(bigQueryExportProblem(mismatch), QString("A project must be selected"));
}

TEST(BigQueryDestination, TableNameRules)
{
    const std::vector<ExternalTableResult> rows{googleRow("alpha", "sales", "orders")};
    struct Case {
        QString name, message;
    };
    // The limit counts UTF-8 bytes, not letters: U+58F2 takes three, so 342 of them make 1026,
    // over 1024. Trailing blanks count too, as 1023 letters and two blanks make 1025.
    const Case cases[] = {
        {"Sales 2024-q1_final", ""},
        {"Ventes été", ""},
        {"売上", ""},
        {QString(1024, 'a'), ""},
        {QString(1025, 'a'), "The table name exceeds maximum length of 1024 UTF-8 bytes"},
        {QString(342, QChar(0x58F2)), "The table name exceeds maximum length of 1024 UTF-8 bytes"},
        {"sales.2024", "The table name contains invalid characters"},
        {"a/b", "The table name contains invalid characters"},
        {"cost$", "The table name contains invalid characters"},
        {"  ", "The table name cannot be empty"},
        {"", "The table name cannot be empty"},
        {"orders", "The table name “orders” is already taken. Please choose a different name."},
        // The name as typed: a line break at its end is no letter.
        {"sales\n", "The table name contains invalid characters"},
        {QString(1023, 'a') + "  ", "The table name exceeds maximum length of 1024 UTF-8 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(20).toStdString());
        EXPECT_EQ(bigQueryExportProblem(bigQueryDestination(rows, "alpha", "sales", c.name)).value_or(""), c.message);
    }
}

// A missing place, an empty field or a taken name disables Export; a name
// that only breaks a naming rule says so and may still be tried.
TEST(CloudDestinations, OnlyAMissingPlaceAnEmptyOrATakenNameDisablesExport)
{
    const std::vector<ExternalTableResult> aws{awsRow("AwsDataCatalog", "sales", "orders")};
    const QString base = "s3://bucket/exports";
    // Database and base path stay valid throughout, so each result depends on the catalog and the
    // name alone.
    const auto athena = [&](const QString& catalog, const QString& name) {
        return isAthenaExportDisabled(athenaDestination(aws, catalog, "sales", name, base));
    };
    EXPECT_FALSE(athena("AwsDataCatalog", "sales_2024"));
    EXPECT_FALSE(athena("AwsDataCatalog", "Sales 2024")) << "a naming rule only";
    EXPECT_FALSE(athena("AwsDataCatalog", "   ")) << "blanks are not an empty field";
    EXPECT_TRUE(athena("AwsDataCatalog", ""));
    EXPECT_TRUE(athena("AwsDataCatalog", "Orders")) << "taken, letter case aside";
    EXPECT_TRUE(athena("Other", "sales_2024")) << "no catalog";
    EXPECT_TRUE(isAthenaExportDisabled(std::nullopt));

    const std::vector<ExternalTableResult> google{googleRow("alpha", "sales", "orders")};
    const auto bigQuery = [&](const QString& dataset, const QString& name) {
        return isBigQueryExportDisabled(bigQueryDestination(google, "alpha", dataset, name));
    };
    EXPECT_FALSE(bigQuery("sales", "sales.2024")) << "a naming rule only";
    // bigQueryExportProblem calls a blank name empty, but only a name with no characters at all
    // disables Export.
    EXPECT_FALSE(bigQuery("sales", "  "));
    EXPECT_TRUE(bigQuery("sales", ""));
    EXPECT_TRUE(bigQuery("sales", "orders"));
    EXPECT_TRUE(bigQuery("web", "t")) << "no such place";
}

} // namespace
} // namespace vorn
