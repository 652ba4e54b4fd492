#include "StepLiveness.h"

#include "CompileSupport.h"
#include "StepCompiler.h"

#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CDeleteColumnsTransform.h"
#include "CVornCore/Records/CDropDuplicatesTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CSingleColumnTransform.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "CVornCore/Sql/SqlTokenizer.h"

#include <unordered_set>

namespace cvorn::sqlcompile {

namespace {

using NameSet = std::unordered_set<std::string, ColumnNameHash, ColumnNameEqual>;

// The columns read from a point on: those named, or (`everyColumnBut`)
// every column but those named.
struct Live {
    bool everyColumnBut = true;
    NameSet names;

    [[nodiscard]] bool has(const std::string& name) const { return names.contains(name) == !everyColumnBut; }
    void read(const std::string& name)
    {
        if (everyColumnBut)
            names.erase(name);
        else
            names.insert(name);
    }
    void unread(const std::string& name)
    {
        if (everyColumnBut)
            names.insert(name);
        else
            names.erase(name);
    }
    void readEvery()
    {
        everyColumnBut = true;
        names.clear();
    }
    // Only `kept` can be read before a step that keeps only them.
    void keepOnly(const std::vector<std::string>& kept)
    {
        NameSet out;
        for (const std::string& name : kept)
            if (has(name))
                out.insert(name);
        everyColumnBut = false;
        names = std::move(out);
    }
};

void readRules(const std::vector<CFilterRule>& rules, Live& live)
{
    for (const CFilterRule& rule : rules)
        live.read(rule.column);
}

// Every name a user's expression may read: each word and quoted name in
// it, or every column for a star, COLUMNS(…), a positional reference or a
// text that does not end.
void readExpression(const std::string& expression, Live& live)
{
    const SqlScan scan = scanSql(expression);
    if (scan.unterminated != SqlScan::Unterminated::none) {
        live.readEvery();
        return;
    }
    // A "*" after an operand multiplies (a keyword that opens a select
    // list or stands inside a call is none); anywhere else it may be a star.
    const auto wordIsOperand = [](std::string_view word) {
        return !sqlWordIs(word, "SELECT") && !sqlWordIs(word, "DISTINCT") && !sqlWordIs(word, "ALL");
    };
    std::vector<std::string> names;
    for (size_t index = 0; index < scan.tokens.size(); ++index) {
        const SqlToken& token = scan.tokens[index];
        const std::string_view text = token.text(expression);
        if ((token.kind == SqlTokenKind::word && sqlWordIs(text, "COLUMNS"))
            || (token.kind == SqlTokenKind::symbol && ((text == "*" && !operandBefore(scan, expression, index, wordIsOperand)) || text == "#"))) {
            live.readEvery();
            return;
        }
        if (token.kind == SqlTokenKind::word)
            names.emplace_back(text);
        else if (token.kind == SqlTokenKind::quotedIdentifier)
            names.push_back(unquotedIdentifier(text));
    }
    for (const std::string& name : names)
        live.read(name);
}

// The column whose values a value step rewrites (textValues, values, cast).
const std::string& valueColumn(const CAnyTransform& step)
{
    return static_cast<const CSingleColumnTransform&>(step.record()).column();
}

// For each step, whether its column is known to be text before it (an
// earlier text step on it bound).
std::vector<bool> knownTextBefore(const std::vector<CAnyTransform>& steps)
{
    std::vector<bool> out(steps.size(), false);
    NameSet text;
    for (size_t i = 0; i < steps.size(); ++i) {
        const CAnyTransform& step = steps[i];
        const StepKind* kind = stepKindOf(step);
        if (!kind)
            continue;
        switch (kind->reading) {
        case ColumnReading::textValues:
            out[i] = text.contains(valueColumn(step));
            text.insert(valueColumn(step));
            break;
        case ColumnReading::cast:
            text.erase(valueColumn(step));
            break;
        case ColumnReading::newColumn:
            text.erase(static_cast<const CCustomColumnTransform&>(step.record()).name());
            break;
        case ColumnReading::renamesColumn: {
            const auto& rename = static_cast<const CRenameColumnTransform&>(step.record());
            const bool wasText = text.contains(rename.oldName());
            text.erase(rename.oldName());
            text.erase(rename.newName());
            if (wasText)
                text.insert(rename.newName());
            break;
        }
        case ColumnReading::deletesColumns:
            for (const std::string& name : static_cast<const CDeleteColumnsTransform&>(step.record()).columns())
                text.erase(name);
            break;
        case ColumnReading::groups:
            text.clear();
            break;
        case ColumnReading::values:
        case ColumnReading::filterRules:
        case ColumnReading::sortKeys:
        case ColumnReading::duplicateKeys:
        case ColumnReading::keepsColumns:
        case ColumnReading::ordersColumns:
            break;
        }
    }
    return out;
}

// Whether `step` is left out, given whether its column is known to be text
// before it; a step that stays adds what it reads to `live`.
bool readByNothing(const CAnyTransform& step, bool knownText, Live& live)
{
    const StepKind* kind = stepKindOf(step);
    if (!kind) {
        // A kind this pass does not know may read anything.
        live.readEvery();
        return false;
    }
    switch (kind->reading) {
    case ColumnReading::textValues:
    case ColumnReading::values:
    case ColumnReading::cast: {
        const std::string& column = valueColumn(step);
        const bool mayFail = kind->reading == ColumnReading::textValues && !knownText;
        if (!live.has(column) && !mayFail)
            return true;
        live.read(column);
        if (kind->rowRules)
            readRules(kind->rowRules(step), live);
        return false;
    }
    case ColumnReading::filterRules:
        readRules(static_cast<const CFilterTransform&>(step.record()).rules(), live);
        return false;
    case ColumnReading::sortKeys:
        for (const std::string& name : step.inColumns())
            live.read(name);
        return false;
    case ColumnReading::duplicateKeys: {
        const auto& duplicates = static_cast<const CDropDuplicatesTransform&>(step.record());
        if (duplicates.columns().empty())
            live.readEvery();
        for (const std::string& name : duplicates.columns())
            live.read(name);
        return false;
    }
    case ColumnReading::groups:
        live.keepOnly({});
        for (const std::string& name : step.inColumns())
            live.read(name);
        return false;
    case ColumnReading::keepsColumns:
        live.keepOnly(static_cast<const CKeepColumnsTransform&>(step.record()).columns());
        return false;
    case ColumnReading::deletesColumns:
        for (const std::string& name : static_cast<const CDeleteColumnsTransform&>(step.record()).columns())
            live.unread(name);
        return false;
    case ColumnReading::renamesColumn: {
        const auto& rename = static_cast<const CRenameColumnTransform&>(step.record());
        const bool read = live.has(rename.newName());
        live.unread(rename.newName());
        if (read)
            live.read(rename.oldName());
        else
            live.unread(rename.oldName());
        return false;
    }
    case ColumnReading::newColumn: {
        const auto& custom = static_cast<const CCustomColumnTransform&>(step.record());
        live.unread(custom.name());
        readExpression(custom.expression(), live);
        return false;
    }
    case ColumnReading::ordersColumns:
        return false;
    }
    live.readEvery();
    return false;
}

} // namespace

std::vector<bool> stepsReadByNothing(const std::vector<CAnyTransform>& steps)
{
    std::vector<bool> out(steps.size(), false);
    const std::vector<bool> text = knownTextBefore(steps);
    Live live; // every result column
    for (size_t i = steps.size(); i-- > 0;)
        out[i] = readByNothing(steps[i], text[i], live);
    return out;
}

} // namespace cvorn::sqlcompile
