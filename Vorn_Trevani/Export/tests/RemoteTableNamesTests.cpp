// The database destinations' table-name rules and what the sheets read of
// the cached listings: places of the frame's server, the default schema,
// names taken, and the footer's first problem.

#include "VornTrevani/Export/RemoteTableNames.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// An `error` of std::nullopt marks a name the rules accept. `label` becomes part of the generated
// test's name, so it must be unique within the suite and hold only letters, digits and
// underscores.
struct NameCase {
    const char* label;
    DatabaseDestination destination;
    QString name;
    std::optional<TableNameError> error;
};

class TableNameRules : public testing::TestWithParam<NameCase> {};

// The whole optional is compared, so a name that breaks several rules also pins down which of them
// is reported.
TEST_P(TableNameRules, JudgeTheTrimmedName)
{
    EXPECT_EQ(tableNameError(GetParam().destination, GetParam().name), GetParam().error);
}

const auto P = DatabaseDestination::postgres;
const auto C = DatabaseDestination::clickHouse;
const auto M = DatabaseDestination::motherDuck;

// Several cases fix the order of the rules. The 301-character ClickHouse name ending in a dot
// reports the dot, not its length. Postgres length counts UTF-8 bytes: 32 letters of two bytes
// make 64, over the limit of 63, and that is reported before the non-ASCII letters are. With 31
// letters, 62 bytes fit, so the characters are what is reported. A leading digit has its own
// error, while a leading accented letter counts as an invalid character.
INSTANTIATE_TEST_SUITE_P(Cases, TableNameRules,
    testing::Values(NameCase{"Valid", P, "orders_2024", std::nullopt},
        NameCase{"LeadingUnderscore", P, "_2024", std::nullopt},
        NameCase{"SurroundingBlanksTrimmed", P, " orders ", std::nullopt},
        NameCase{"BlanksOnly", P, "   ", TableNameError::empty},
        NameCase{"Space", P, "Sales 2024", TableNameError::invalidCharacters},
        NameCase{"Digit", P, "2024_sales", TableNameError::invalidFirstCharacter},
        NameCase{"AccentedFirst", P, QString::fromUtf8("étude"), TableNameError::invalidCharacters},
        NameCase{"Qualified", P, "sales.orders", TableNameError::containsDot},
        NameCase{"DotBeforeLength", C, QString(300, 'a') + ".", TableNameError::containsDot},
        NameCase{"Postgres63", P, QString(63, 'a'), std::nullopt},
        NameCase{"Postgres64", P, QString(64, 'a'), TableNameError::exceedsMaxLength},
        NameCase{"PostgresBytesNotCharacters", P, QString(32, QChar(0xE9)), TableNameError::exceedsMaxLength},
        NameCase{"Postgres31TwoByteLetters", P, QString(31, QChar(0xE9)), TableNameError::invalidCharacters},
        NameCase{"ClickHouse255", C, QString(255, 'a'), std::nullopt},
        NameCase{"ClickHouse256", C, QString(256, 'a'), TableNameError::exceedsMaxLength},
        NameCase{"Hyphen", C, "daily-sales", TableNameError::invalidCharacters},
        NameCase{"MotherDuck255", M, QString(255, 'a'), std::nullopt},
        NameCase{"MotherDuck256", M, QString(256, 'a'), TableNameError::exceedsMaxLength},
        NameCase{"MotherDuckDigit", M, "1st", TableNameError::invalidFirstCharacter}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// Builds one cached listing row. The id derives from `table` alone, so two rows for equally named
// tables would share it.
ExternalTableResult row(const char* host, const char* port, const char* database, const char* schema, const char* table)
{
    TableFields data{{"host", host}, {"port", port}, {"database", database}};
    // A null `schema` leaves the field out altogether, which is not the same as an empty value.
    if (schema)
        data.append(QPair<QString, QString>(QStringLiteral("schema"), QString::fromUtf8(schema)));
    return {"account", "Postgres", {QString("id-") + table, table, data}};
}

TEST(CachedTables, OnlyTheFramesServerCountsAndPortsAreReadAsNumbers)
{
    // "+5432" parses to 5432, so that row belongs to the server; "5433", the unparsable "abc" and
    // the host "elsewhere" do not.
    const std::vector<ExternalTableResult> rows{row("db", "5432", "sales", "public", "orders"),
        row("db", "+5432", "sales", "analytics", "Visits"), row("db", "5433", "other", "public", "x"),
        row("db", "abc", "broken", "public", "y"), row("db", "5432", "crm", nullptr, "people"),
        row("elsewhere", "5432", "far", "public", "z")};
    const DatabaseServer server{"db", 5432};
    // Two matching rows name "sales", yet it is listed once, and the names come sorted. "crm"
    // counts although its row has no schema.
    EXPECT_EQ(cachedDatabases(rows, server), (std::vector<QString>{"crm", "sales"}));
    const auto schemas = cachedTablesByPlace(rows, server, QString("sales"));
    // An ASSERT, because at() below would throw on a missing key.
    ASSERT_EQ(schemas.size(), 2u);
    EXPECT_EQ(schemas.at("analytics"), std::vector<QString>{"Visits"});
    // "public" wins although "analytics" comes first in the map; without it, as below, the first
    // key is taken.
    EXPECT_EQ(defaultSchema(schemas), "public");
    EXPECT_TRUE(cachedTablesByPlace(rows, server, QString("crm")).empty()) << "a row without a schema gives none";
    EXPECT_EQ(defaultSchema({{"analytics", {}}, {"staging", {}}}), "analytics");
    EXPECT_EQ(defaultSchema({{"Public", {}}, {"analytics", {}}}), "Public");
    EXPECT_FALSE(defaultSchema({}));
    // Names are compared without regard to case: the cached table is "Visits".
    EXPECT_TRUE(isTableNameTaken(schemas, "analytics", "visits"));
    EXPECT_FALSE(isTableNameTaken(schemas, "public", "visits")) << "another schema's table";
    // Without a database the tables are grouped by database instead of schema, so "sales" gathers
    // "orders" and "Visits" from both its schemas.
    EXPECT_EQ(cachedTablesByPlace(rows, server, std::nullopt).at("sales").size(), 2u);
}

TEST(DatabaseExportProblem, TheFirstProblemIsShown)
{
    const std::map<QString, std::vector<QString>> schemas{{"public", {"Orders"}}};
    // "x!" breaks a naming rule too, but the missing database is reported first.
    EXPECT_EQ(databaseExportProblem(P, std::nullopt, std::nullopt, "x!", schemas), "A database must be selected");
    EXPECT_EQ(databaseExportProblem(P, QString("sales"), std::nullopt, "x", schemas), "A schema must be selected");
    EXPECT_EQ(databaseExportProblem(P, QString("sales"), QString("public"), "", schemas), "The table name cannot be empty");
    // The clash is with "Orders"; the message quotes the name as typed.
    EXPECT_EQ(databaseExportProblem(P, QString("sales"), QString("public"), "orders", schemas),
        "The table name \"orders\" is already taken. Please choose a different name.");
    // Blanks get past the check for an empty field and fail the naming rule after trimming, hence
    // the slightly different wording.
    EXPECT_EQ(databaseExportProblem(P, QString("sales"), QString("public"), "   ", schemas), "Table name cannot be empty");
    // ClickHouse has no schema to choose, so std::nullopt is no problem here.
    EXPECT_EQ(databaseExportProblem(C, QString("sales"), std::nullopt, "daily-sales", {}),
        "Table name can only contain ASCII letters, digits, and underscores");
    EXPECT_FALSE(databaseExportProblem(C, QString("sales"), std::nullopt, "daily_sales", {}));
    EXPECT_FALSE(databaseExportProblem(P, QString("sales"), QString("public"), "orders_copy", schemas));
}

// PostgreSQL and MotherDuck export exactly while nothing is said; ClickHouse
// lets a name that only breaks a naming rule be tried.
TEST(DatabaseExportProblem, WhatDisablesExport)
{
    const std::map<QString, std::vector<QString>> schemas{{"public", {"Orders"}}};
    EXPECT_TRUE(isDatabaseExportDisabled(P, QString("sales"), QString("public"), "daily-sales", schemas));
    EXPECT_TRUE(isDatabaseExportDisabled(P, QString("sales"), QString("public"), "   ", schemas));
    EXPECT_FALSE(isDatabaseExportDisabled(P, QString("sales"), QString("public"), "daily_sales", schemas));
    // For ClickHouse the keys are databases, not schemas.
    const std::map<QString, std::vector<QString>> databases{{"events", {"clicks"}}};
    EXPECT_FALSE(isDatabaseExportDisabled(C, QString("events"), std::nullopt, "daily-sales", databases)) << "a rule only";
    EXPECT_FALSE(isDatabaseExportDisabled(C, QString("events"), std::nullopt, "   ", databases)) << "not an empty field";
    // Only the untrimmed empty string counts as an empty field; the three blanks above do not.
    EXPECT_TRUE(isDatabaseExportDisabled(C, QString("events"), std::nullopt, "", databases));
    EXPECT_TRUE(isDatabaseExportDisabled(C, QString("events"), std::nullopt, "Clicks", databases));
    EXPECT_TRUE(isDatabaseExportDisabled(C, std::nullopt, std::nullopt, "x", databases));
}

} // namespace
} // namespace vorn
