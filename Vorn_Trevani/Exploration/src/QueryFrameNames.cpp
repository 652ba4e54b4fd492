/*
 * Lets a SQL query use frames by their names, by replacing table names after FROM, JOIN or a comma
 * with frame_reference calls. The query is tokenized once, the names it defines itself are
 * collected, and matching table names become a list of replacements in text order. That list
 * yields both the new text and the edits, which writtenPosition uses to map a position in the new
 * text back to the text as written. Both uses depend on the ascending order of the list.
 */
#include "VornTrevani/Exploration/QueryFrameNames.h"

#include <CVornCore/Sql/SqlTokenizer.h>

#include <QString>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string_view>

namespace vorn {

namespace {

using cvorn::SqlToken;
using cvorn::SqlTokenKind;
using cvorn::sqlWordIs;

// The name a word or a quoted identifier stands for, and whether letter case
// counts in it (a quoted one's does).
struct WrittenName {
    QString name;
    bool exact = false;
};

std::optional<WrittenName> writtenName(const SqlToken& token, std::string_view sql)
{
    const std::string_view text = token.text(sql);
    if (token.kind == SqlTokenKind::word)
        return WrittenName {QString::fromUtf8(text.data(), qsizetype(text.size())), false};
    // The outer quotes are cut off and doubled quotes inside become single ones, so "a""b" names
    // a"b. The size check guards the subtraction of 2.
    if (token.kind == SqlTokenKind::quotedIdentifier && text.size() >= 2) {
        QString inner = QString::fromUtf8(text.data() + 1, qsizetype(text.size() - 2));
        inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return WrittenName {inner, true};
    }
    return std::nullopt;
}

bool sameName(const WrittenName& written, const QString& name)
{
    return written.name.compare(name, written.exact ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

// Words after a table that begin the next clause rather than name an alias.
bool isClauseWord(std::string_view word)
{
    static constexpr std::array words {"where", "group", "order", "limit", "offset", "having", "window", "qualify",
        "join", "inner", "left", "right", "full", "outer", "cross", "natural", "positional", "asof", "anti", "semi",
        "lateral", "on", "using", "union", "except", "intersect", "fetch", "sample", "tablesample", "pivot",
        "unpivot", "returning", "select", "from", "values"};
    return std::any_of(words.begin(), words.end(), [&](const char* each) { return sqlWordIs(word, each); });
}

bool isName(const SqlToken& token)
{
    return token.kind == SqlTokenKind::word || token.kind == SqlTokenKind::quotedIdentifier;
}

// The names the query's WITH clauses define: `name AS (` and
// `name (columns) AS (`.
std::vector<WrittenName> definedNames(const std::vector<SqlToken>& tokens, std::string_view sql)
{
    std::vector<WrittenName> out;
    for (size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (!isName(tokens[i]))
            continue;
        size_t next = i + 1;
        // A column list is skipped by counting parentheses, so in t (a, b) AS ( the search resumes
        // at AS. If the list isn't closed, next passes the end and the bounds check below rejects
        // the name.
        if (tokens[next].isSymbol(sql, "(")) {
            int depth = 0;
            for (; next < tokens.size(); ++next) {
                if (tokens[next].isSymbol(sql, "("))
                    ++depth;
                else if (tokens[next].isSymbol(sql, ")") && --depth == 0)
                    break;
            }
            ++next;
        }
        if (next + 1 < tokens.size() && tokens[next].kind == SqlTokenKind::word && sqlWordIs(tokens[next].text(sql), "as")
            && tokens[next + 1].isSymbol(sql, "("))
            if (auto name = writtenName(tokens[i], sql))
                out.push_back(std::move(*name));
    }
    return out;
}

// A half-open byte range of the original query and the text that takes its place.
struct Replacement {
    size_t begin;
    size_t end;
    std::string text;
};

} // namespace

// Each edit's place is in the original text, and shift is how much the edits before it have
// lengthened the text. Say a name of length 1 at 14 became 26 units: position 20 lies inside the
// replacement and maps to 14, while position 40 lies just after it and maps to 40 - 25 = 15.
int64_t FrameNamedQuery::writtenPosition(int64_t position) const
{
    int64_t shift = 0;
    for (const Edit& edit : edits) {
        if (position < edit.at + shift)
            break;
        if (position < edit.at + shift + edit.newLength)
            return edit.at;
        shift += edit.newLength - edit.length;
    }
    return position - shift;
}

FrameNamedQuery queryReferencingFramesByName(const std::string& query, const std::vector<NamedFrame>& frames)
{
    if (frames.empty())
        return {query, {}};
    const std::vector<SqlToken> tokens = cvorn::tokenizeSqlLeniently(query);
    const std::vector<WrittenName> defined = definedNames(tokens, query);
    std::vector<Replacement> replacements;
    bool expectTable = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& token = tokens[i];
        if (token.kind == SqlTokenKind::word && (sqlWordIs(token.text(query), "from") || sqlWordIs(token.text(query), "join"))) {
            expectTable = true;
            continue;
        }
        if (!expectTable)
            continue;
        // The expectation lasts for one token. If that token isn't a plain table name it is left
        // alone, and scanning goes on into a subquery, whose own FROM sets the flag again.
        expectTable = false;
        if (!isName(token))
            continue; // a subquery, a VALUES list, …
        // A name followed by a dot is qualified and one followed by a parenthesis is a function
        // call; neither refers to a frame.
        const bool qualified = i + 1 < tokens.size() && tokens[i + 1].isSymbol(query, ".");
        const bool call = i + 1 < tokens.size() && tokens[i + 1].isSymbol(query, "(");
        const std::optional<WrittenName> written = writtenName(token, query);
        if (qualified || call || !written || (token.kind == SqlTokenKind::word && isClauseWord(token.text(query))))
            continue;
        // A name the query defines itself hides a frame of the same name. Comparing in both
        // directions lets letter case be ignored if either spelling is unquoted.
        const bool own = std::any_of(defined.begin(), defined.end(), [&](const WrittenName& name) {
            return sameName(name, written->name) || sameName(*written, name.name);
        });
        const auto frame = std::find_if(frames.begin(), frames.end(),
            [&](const NamedFrame& each) { return sameName(*written, QString::fromStdString(each.name)); });
        // Whether an alias follows: AS, or a word that begins no clause.
        size_t after = i + 1;
        const bool aliased = after < tokens.size()
            && ((tokens[after].kind == SqlTokenKind::word
                    && (sqlWordIs(tokens[after].text(query), "as") || !isClauseWord(tokens[after].text(query))))
                || tokens[after].kind == SqlTokenKind::quotedIdentifier);
        if (!own && frame != frames.end()) {
            // Without an alias the written name is added as one, so that a column reference like
            // t.x still resolves: FROM t becomes FROM frame_reference('id') AS t. An alias already
            // there is kept instead of adding a second.
            std::string reference = "frame_reference('" + frame->referenceId + "')";
            if (!aliased)
                reference += " AS " + std::string(token.text(query));
            replacements.push_back({token.begin, token.end, std::move(reference)});
        }
        // FROM a, b: the next table of the list.
        if (aliased)
            after += sqlWordIs(tokens[after].text(query), "as") ? 2 : 1;
        // By now after has moved past the alias, two tokens for AS x and one for a bare x. Setting
        // i to the comma makes the loop's own increment land on the next table.
        if (after < tokens.size() && tokens[after].isSymbol(query, ",")) {
            expectTable = true;
            i = after; // the next table follows the comma
        }
    }
    FrameNamedQuery out {query, {}};
    // Token offsets count UTF-8 bytes, but edits count QString's UTF-16 units, so an é before the
    // name adds 2 to the first and 1 to the second.
    const auto units = [](std::string_view text) { return int64_t(QString::fromUtf8(text.data(), qsizetype(text.size())).size()); };
    for (const Replacement& replacement : replacements)
        out.edits.push_back({units(std::string_view(query).substr(0, replacement.begin)),
            units(std::string_view(query).substr(replacement.begin, replacement.end - replacement.begin)),
            units(replacement.text)});
    // Replacing from the back keeps the byte offsets of the earlier replacements valid.
    for (auto it = replacements.rbegin(); it != replacements.rend(); ++it)
        out.text.replace(it->begin, it->end - it->begin, it->text);
    return out;
}

} // namespace vorn
