/*
 * Checks how VornError is built, from a plain message, from a code with domain and details, or
 * from an engine CError, and how it describes itself. An error with a code looks its text up in an
 * ErrorTranslations table, fills the {{key}} placeholders from its details and falls back to its
 * message when there is no usable text. The table is either passed in or the shared one: what()
 * keeps the text from construction, while errorDescription() reads the table when called. A test
 * that changes the shared table has to put the English texts back.
 */
#include "VornCore/Errors/VornError.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vorn;
using Category = VornError::Category;

namespace {

struct CategoryCase {
    // Becomes the last part of the generated test's name, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    const char* code;
    // nullopt means that the code belongs to no known category.
    std::optional<Category> expected;
};

class VornErrorCategory : public testing::TestWithParam<CategoryCase> { };

} // namespace

TEST_P(VornErrorCategory, IsTheSecondWordOfAnErrorCode)
{
    const VornError error(GetParam().code, "engine", "message");
    EXPECT_EQ(error.category(), GetParam().expected);
}

// The code is split at its dots and empty words are skipped: "error..file.missing" gives error,
// file, missing, hence file. The first word must be exactly "error" and the second a raw value;
// "internalError" is an enumerator's name, whose raw value is "internal".
INSTANTIATE_TEST_SUITE_P(Codes, VornErrorCategory,
    testing::Values(CategoryCase { "schema", "error.schema.fetch_failed", Category::schema },
        CategoryCase { "postgres", "error.postgres.database_not_found", Category::postgres },
        CategoryCase { "exportKeyword", "error.export.write_failed", Category::export_ },
        CategoryCase { "internalWord", "error.internal.unexpected", Category::internalError },
        CategoryCase { "caseNameIsNoRawValue", "error.internalError.unexpected", std::nullopt },
        CategoryCase { "unknownWord", "error.weather.rain", std::nullopt },
        CategoryCase { "twoWordsSuffice", "error.csv", Category::csv },
        CategoryCase { "singleWord", "error", std::nullopt },
        CategoryCase { "otherFirstWord", "warning.schema.fetch_failed", std::nullopt },
        CategoryCase { "firstWordCaseDiffers", "Error.schema.fetch_failed", std::nullopt },
        CategoryCase { "leadingDotIgnored", ".error.query.failed", Category::query },
        CategoryCase { "doubleDotIgnored", "error..file.missing", Category::file },
        CategoryCase { "onlyDots", "...", std::nullopt }),
    [](const testing::TestParamInfo<CategoryCase>& row) { return std::string(row.param.name); });

TEST(VornError, CategoryRawValuesReadBackExactlyAndCaseSensitively)
{
    // These are the words as they appear in codes; the enumerators export_ and internalError are
    // spelled "export" and "internal" here.
    for (const char* raw : { "task", "query", "schema", "arrow", "export", "file", "credentials", "connection",
             "postgres", "type", "transpiler", "materialization", "csv", "internal" }) {
        SCOPED_TRACE(raw);
        const auto category = VornError::categoryFromRawValue(raw);
        ASSERT_TRUE(category.has_value());
        EXPECT_EQ(rawValue(*category), raw);
    }
    EXPECT_EQ(VornError::categoryFromRawValue("Schema"), std::nullopt);
    EXPECT_EQ(VornError::categoryFromRawValue("internalError"), std::nullopt);
}

TEST(VornError, MessageOnlyErrorDescribesItselfByItsMessage)
{
    const VornError error("Could not fetch schema");
    EXPECT_EQ(error.errorDescription(), "Could not fetch schema");
    EXPECT_STREQ(error.what(), "Could not fetch schema");
    EXPECT_FALSE(error.isStructured());
    EXPECT_EQ(error.category(), std::nullopt);
    EXPECT_TRUE(error.errorCode().empty());
    EXPECT_TRUE(error.domain().empty());
    EXPECT_TRUE(error.userInfo().empty());
}

TEST(VornError, EngineRecordWithoutCodeDropsDomainAndDetails)
{
    // The empty code makes this a message-only error: the domain "duckdb" and the detail size = 12
    // are discarded.
    const VornError error(cvorn::CError { "", "duckdb", "Out of memory", { "size" }, { "12" } });
    EXPECT_FALSE(error.isStructured());
    EXPECT_EQ(error.message(), "Out of memory");
    EXPECT_TRUE(error.domain().empty());
    EXPECT_TRUE(error.userInfo().empty());
    EXPECT_EQ(error.errorDescription(), "Out of memory");
}

TEST(VornError, EngineRecordPairsDetailsUpToTheShorterListAndKeepsTheLastOfARepeatedKey)
{
    // Three keys meet two values: path and mode are paired, and extra, which has no value, is left
    // out.
    const VornError uneven(cvorn::CError {
        "error.file.not_found", "io", "No file", { "path", "mode", "extra" }, { "/tmp/a.csv", "read" } });
    EXPECT_TRUE(uneven.isStructured());
    EXPECT_EQ(uneven.domain(), "io");
    EXPECT_EQ(uneven.userInfo(), (VornError::UserInfo { { "path", "/tmp/a.csv" }, { "mode", "read" } }));

    // A later value overwrites an earlier one under the same key, so path ends as "second".
    const VornError repeated(
        cvorn::CError { "error.file.not_found", "io", "No file", { "path", "path" }, { "first", "second" } });
    EXPECT_EQ(repeated.userInfo(), (VornError::UserInfo { { "path", "second" } }));
}

TEST(VornError, EngineTextsWithInvalidUtf8GetReplacementCharacters)
{
    // 0xff and 0xfe never occur in UTF-8, 0xc3 needs a continuation byte but meets a space, and
    // 0x80 is a continuation byte without a start. Each becomes one U+FFFD, in code, message, key
    // and value alike.
    const VornError error(cvorn::CError { "error.file.bad\xff", "io", "bad \xc3 byte", { "k\xfe" }, { "v\x80" } });
    EXPECT_EQ(error.errorCode(), "error.file.bad\uFFFD");
    EXPECT_EQ(error.message(), "bad \uFFFD byte");
    EXPECT_EQ(error.userInfo(), (VornError::UserInfo { { "k\uFFFD", "v\uFFFD" } }));
}

TEST(VornError, DescriptionFillsPlaceholdersOfTheTranslation)
{
    ErrorTranslations table({
        { "error.postgres.database_not_found", "The database {{database}} does not exist on {{host}}." },
        { "error.file.not_found", "The file {{path}} is missing ({{reason}})." },
        { "error.query.failed", "error.query.failed" },
        { "error.csv.sniff", "Looked at {{a}} and {{ab}}." },
    });

    const VornError filled(
        "error.postgres.database_not_found", "pg", "engine text", { { "database", "sales" }, { "host", "db.local" } });
    EXPECT_EQ(filled.errorDescription(table), "The database sales does not exist on db.local.");

    // There is no detail named reason, so its placeholder stays visible in the text instead of
    // turning into nothing.
    const VornError missingKey("error.file.not_found", "io", "engine text", { { "path", "/x.csv" } });
    EXPECT_EQ(missingKey.errorDescription(table), "The file /x.csv is missing ({{reason}}).");

    const VornError untranslated("error.arrow.stream_failed", "arrow", "engine text");
    EXPECT_EQ(untranslated.errorDescription(table), "engine text");

    // An entry equal to its own code is treated like the absent entry above: the message is shown.
    const VornError selfTranslated("error.query.failed", "q", "engine text");
    EXPECT_EQ(selfTranslated.errorDescription(table), "engine text");

    // A value that looks like a placeholder is inserted as it stands, and a
    // key that is a prefix of another does not cut the longer placeholder.
    const VornError tricky("error.csv.sniff", "csv", "engine text", { { "a", "{{ab}}" }, { "ab", "2" } });
    EXPECT_EQ(tricky.errorDescription(table), "Looked at {{ab}} and 2.");
}

TEST(VornError, SharedTableServesTheApplicationsTextsAndWhatKeepsTheTextOfItsMaking)
{
    // A code of the application's own, which the core ships no text for.
    ErrorTranslations& shared = ErrorTranslations::shared();
    // Made before the text is set, so its what() stays "engine text" while its errorDescription()
    // finds the new text.
    const VornError before("error.schema.sample_failed", "schema", "engine text", { { "frame", "Sales" } });
    shared.set("error.schema.sample_failed", "Could not read the columns of {{frame}}.");
    const VornError after("error.schema.sample_failed", "schema", "engine text", { { "frame", "Sales" } });

    EXPECT_EQ(before.errorDescription(), "Could not read the columns of Sales.");
    EXPECT_STREQ(before.what(), "engine text");
    EXPECT_STREQ(after.what(), "Could not read the columns of Sales.");
    // With the table empty the description falls back to the message, even for an error whose
    // what() already holds the translated text.
    shared.clear();
    EXPECT_EQ(after.errorDescription(), "engine text");
    // Other tests in the same process read the shipped texts from this table, so they are put
    // back.
    shared.replaceAll(ErrorTranslations::englishTexts());
}

TEST(VornError, MessagePlaceholderIsTheEnginesTextUnlessADetailTakesTheName)
{
    const ErrorTranslations table(ErrorTranslations::Texts { { "error.query.failed", "The query could not run. {{message}}" } });
    const VornError plain("error.query.failed", "q", "Binder Error: no column x");
    EXPECT_EQ(plain.errorDescription(table), "The query could not run. Binder Error: no column x");
    const VornError named("error.query.failed", "q", "engine text", { { "message", "from the details" } });
    EXPECT_EQ(named.errorDescription(table), "The query could not run. from the details");
}

// A headline names the file by its name; its path stays a detail (for
// Locate File), and DuckDB's text the message (for the details).
TEST(VornError, AFilesHeadlineNamesItByItsName)
{
    // Described through the shared table, so the English texts must be in place. The path is cut
    // to data.parquet in the filled text, and the message detail wins over DuckDB's longer text.
    const VornError error("error.file.parse_failed", "CVornCore",
        "Invalid Input Error: File '/home/me/Sales 2024/data.parquet' is encrypted, but 'encryption_config' was not set",
        { { "path", "/home/me/Sales 2024/data.parquet" },
            { "message", "This Parquet file is encrypted; encrypted files can't be opened." } });
    EXPECT_EQ(error.errorDescription(),
        "The file data.parquet could not be read as data. This Parquet file is encrypted; encrypted files can't be opened.");
    // The shortening affects the filled text, not the stored detail.
    EXPECT_EQ(error.userInfo().at("path"), "/home/me/Sales 2024/data.parquet");
    const VornError empty("error.file.empty", "CVornCore", "empty", { { "path", "/tmp/notes.csv" } });
    EXPECT_EQ(empty.errorDescription(), "The file notes.csv is empty: it has no header and no rows.");
}

TEST(VornError, CodePrefixIsAPlainCaseSensitiveTest)
{
    const VornError error("error.materialization.failed", "engine", "text");
    // The empty prefix matches any code, even the empty one of a message-only error.
    EXPECT_TRUE(error.hasCodePrefix(""));
    EXPECT_TRUE(error.hasCodePrefix("error.materialization"));
    EXPECT_TRUE(error.hasCodePrefix("error.materialization.failed"));
    EXPECT_FALSE(error.hasCodePrefix("error.materialization.failed.more"));
    EXPECT_FALSE(error.hasCodePrefix("Error."));
    EXPECT_TRUE(VornError("plain").hasCodePrefix(""));
    EXPECT_FALSE(VornError("plain").hasCodePrefix("error"));
}

TEST(VornError, IsCaughtAsStandardExceptionWithItsDescription)
{
    try {
        throw VornError("Could not fetch schema");
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Could not fetch schema");
        // Leaves the test before FAIL(), which would otherwise run once the handler is done.
        return;
    }
    FAIL() << "not caught";
}
