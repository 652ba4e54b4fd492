// Quoting of names and texts, and the tokenizer that reads user SQL.

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "CVornCore/Sql/SqlTokenizer.h"

#include <gtest/gtest.h>

using namespace cvorn;

namespace {

// Checks the quoting functions and the SQL tokenizer against fixed pairs of input and output, and
// for quoting also lets DuckDB read the quoted text back. Tokens are read together with the SQL
// they came from, so the same string goes to tokenizeSql and then to text() or sqlStringValue.
// Input that cannot be quoted or tokenized is expected to end in an EngineFailure.
TEST(SqlQuoting, QuotesAreDoubledAndNothingElseChanges)
{
    EXPECT_EQ(quoteIdentifier("plain"), "\"plain\"");
    EXPECT_EQ(quoteIdentifier("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(quoteIdentifier("it's"), "\"it's\"");
    EXPECT_EQ(quoteLiteral("it's"), "'it''s'");
    EXPECT_EQ(quoteLiteral("a\"b\\c"), "'a\"b\\c'");
    EXPECT_EQ(quoteLiteral(""), "''");
}

TEST(SqlQuoting, DuckDBReadsBackExactlyTheQuotedText)
{
    const std::vector<std::string> texts = {
        "plain", "a\"; DROP TABLE x; --", "'; DROP TABLE x; --", "back\\slash\\", "line\nbreak", "tab\there",
        "ünïcödé ✓", "$$dollar$$", "/* not a comment */", "-- nor this", "\"\"''", " spaces ",
    };
    const DuckDatabase database;
    const DuckConnection connection(database);
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        // Uses each text as both a value and a column name, so one query tests both kinds of
        // quoting. If a quote were left undoubled, the rest of the text would be read as SQL and
        // the result would differ or fail.
        const DuckResult result = connection.query("SELECT " + quoteLiteral(text) + " AS " + quoteIdentifier(text));
        EXPECT_EQ(result.columnName(0), text);
        EXPECT_EQ(result.text(0, 0), text);
    }
}

TEST(SqlQuoting, ANulByteIsRefused)
{
    // The length is given because the constructor would otherwise stop at the NUL byte and hold
    // just "a".
    const std::string withNul("a\0b", 3);
    EXPECT_THROW((void)quoteIdentifier(withNul), EngineFailure);
    EXPECT_THROW((void)quoteLiteral(withNul), EngineFailure);
}

TEST(SqlQuoting, AFilePathIsNamedLiterallyOrNotAtAll)
{
    // The expected path is a pattern that matches only the file itself: *, ? and [ are each put in
    // a bracket class, so part[1] becomes part[[]1]. A lone ] needs nothing. The last entry has
    // the single byte E9, which is not valid UTF-8, and gets no path at all.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"/data/plain name.csv", "/data/plain name.csv"},
        {"/data/report*.csv", "/data/report[*].csv"},
        {"/data/q?/part[1].csv", "/data/q[?]/part[[]1].csv"},
        {"/data/x]y.csv", "/data/x]y.csv"},
        {"/data/back\\slash.csv", "/data/back\\slash.csv"},
        // DuckDB's globbing reads a backslash among pattern characters as an escape.
        {"/data/back\\slash[1].csv", std::nullopt},
        {"/data/caf\xE9.csv", std::nullopt},
    };
    for (const auto& [path, literal] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(literalFilePath(path), literal);
        if (literal)
            EXPECT_EQ(quoteFilePath(path), quoteLiteral(*literal));
        else
            EXPECT_THROW((void)quoteFilePath(path), EngineFailure);
    }
}

struct Expected {
    // The kind and the exact source text of a token, with its quotes, prefix and dollar tags still
    // on it.
    SqlTokenKind kind;
    std::string text;
};

TEST(SqlTokenizer, ReadsTokensPastQuotesAndComments)
{
    using K = SqlTokenKind;
    const std::vector<std::pair<std::string, std::vector<Expected>>> cases = {
        {"SELECT a, 'b;c' FROM t;",
            {{K::word, "SELECT"}, {K::word, "a"}, {K::symbol, ","}, {K::string, "'b;c'"}, {K::word, "FROM"}, {K::word, "t"}, {K::symbol, ";"}}},
        {"'it''s' \"a\"\"b\" E'x\\'y' e'z'", {{K::string, "'it''s'"}, {K::quotedIdentifier, "\"a\"\"b\""}, {K::string, "E'x\\'y'"}, {K::string, "e'z'"}}},
        {"$$a;b$$ $tag$x$$y$tag$ $1 ? $name", {{K::string, "$$a;b$$"}, {K::string, "$tag$x$$y$tag$"}, {K::parameter, "$1"}, {K::parameter, "?"}, {K::parameter, "$name"}}},
        {"a -- comment ; 'x\nb /* outer /* inner */ ; */ c", {{K::word, "a"}, {K::word, "b"}, {K::word, "c"}}},
        // As in DuckDB, a carriage return ends a line comment too.
        {"a -- comment\rb -- more\r\n; c", {{K::word, "a"}, {K::word, "b"}, {K::symbol, ";"}, {K::word, "c"}}},
        {"1.5e-3 .5 42", {{K::number, "1.5e-3"}, {K::number, ".5"}, {K::number, "42"}}},
        {"frame_reference('ID')", {{K::word, "frame_reference"}, {K::symbol, "("}, {K::string, "'ID'"}, {K::symbol, ")"}}},
        {"nameE'x'", {{K::word, "nameE"}, {K::string, "'x'"}}},
        {"", {}},
    };
    for (const auto& [sql, expected] : cases) {
        SCOPED_TRACE(sql);
        const auto tokens = tokenizeSql(sql);
        // Stops at a different count, because the loop below indexes expected by the positions in
        // tokens.
        ASSERT_EQ(tokens.size(), expected.size());
        for (size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(tokens[i].kind, expected[i].kind) << i;
            EXPECT_EQ(tokens[i].text(sql), expected[i].text) << i;
        }
    }
}

TEST(SqlTokenizer, UnterminatedQuotesAndCommentsAreSyntaxErrors)
{
    // Several of these look closed but are not: the backslash in E'open\' escapes the last quote,
    // the nested comment closes only its inner level, $$ does not end $tag$, and the two quotes
    // ending 'a'' stand for one quote inside the string.
    for (const std::string sql : {"'open", "\"open", "E'open\\'", "/* open /* nested */", "$tag$ open $$", "'a''"}) {
        SCOPED_TRACE(sql);
        try {
            (void)tokenizeSql(sql);
            ADD_FAILURE() << "tokenized";
        } catch (const EngineFailure& failure) {
            EXPECT_EQ(failure.code(), errorcode::querySyntaxError);
        }
    }
}

TEST(SqlTokenizer, BlockCommentsBecomeBlanksInPlace)
{
    const struct {
        const char* sql;
        const char* blanked;
    } cases[] = {
        {"SELECT /* a */ 1", "SELECT         1"},
        {"a/**/b", "a    b"},
        {"x /* one /* nested */ still */ y", "x                              y"},
        {"/* two\nlines */1", "      \n        1"},
        {"'/* a string */' /**/", "'/* a string */'     "},
        {"\"/*name*/\" -- /* a line */", "\"/*name*/\" -- /* a line */"},
        {"SELECT 1 /* open", "SELECT 1 /* open"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.sql);
        // Uses scanSql, which has to accept the unclosed comment in the last case, where
        // tokenizeSql would throw.
        const std::string blanked = withoutBlockComments(testCase.sql, scanSql(testCase.sql));
        EXPECT_EQ(blanked, testCase.blanked);
        EXPECT_EQ(blanked.size(), std::string(testCase.sql).size());
    }
}

TEST(SqlTokenizer, StringValuesUndoTheirQuoting)
{
    // Backslash escapes are undone only in the E string here, and a tagged string ends only at its
    // own tag, so $t$a$$b$t$ gives a$$b.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"'it''s'", "it's"}, {"E'a\\'b\\nc\\\\'", "a'b\nc\\"}, {"$$x'y$$", "x'y"}, {"$t$a$$b$t$", "a$$b"}, {"''", ""},
    };
    for (const auto& [sql, value] : cases) {
        SCOPED_TRACE(sql);
        const auto tokens = tokenizeSql(sql);
        ASSERT_EQ(tokens.size(), 1u);
        EXPECT_EQ(sqlStringValue(sql, tokens[0]), value);
    }
    // Words compare without regard to case, but in full: a mere prefix does not match.
    EXPECT_TRUE(sqlWordIs("Frame_Reference", "frame_reference"));
    EXPECT_FALSE(sqlWordIs("frame_ref", "frame_reference"));
}

} // namespace
