#include "StepLiveness.h"

#include "CompileSupport.h"

#include "CVornCore/Records/CColumnCastTransform.h"
#include "CVornCore/Records/CColumnOrderTransform.h"
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CDeleteColumnsTransform.h"
#include "CVornCore/Records/CDropDuplicatesTransform.h"
#include "CVornCore/Records/CFilterTransform.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CMergeValuesTransform.h"
#include "CVornCore/Records/CNullifyValuesTransform.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CReorderColumnsTransform.h"
#include "CVornCore/Records/CReplaceValuesTransform.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Records/CTextTransform.h"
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

// The value steps, with the rules that choose their rows.
const CSingleColumnTransform* valueStep(const CAnyTransform& step, const std::vector<CFilterRule>** rules)
{
    static const std::vector<CFilterRule> none;
    *rules = &none;
    if (const auto* text = step.as<CTextTransform>()) {
        *rules = &text->filterRules();
        return text;
    }
    if (const auto* replace = step.as<CReplaceValuesTransform>()) {
        *rules = &replace->filterRules();
        return replace;
    }
    if (const auto* merge = step.as<CMergeValuesTransform>()) {
        *rules = &merge->filterRules();
        return merge;
    }
    if (const auto* nullify = step.as<CNullifyValuesTransform>()) {
        *rules = &nullify->filterRules();
        return nullify;
    }
    return step.as<CColumnCastTransform>();
}

// For each step, whether its column is known to be text before it (an
// earlier text step on it bound).
std::vector<bool> knownTextBefore(const std::vector<CAnyTransform>& steps)
{
    std::vector<bool> out(steps.size(), false);
    NameSet text;
    for (size_t i = 0; i < steps.size(); ++i) {
        const CAnyTransform& step = steps[i];
        if (const auto* textStep = step.as<CTextTransform>()) {
            out[i] = text.contains(textStep->column());
            text.insert(textStep->column());
        } else if (const auto* cast = step.as<CColumnCastTransform>()) {
            text.erase(cast->column());
        } else if (const auto* custom = step.as<CCustomColumnTransform>()) {
            text.erase(custom->name());
        } else if (const auto* rename = step.as<CRenameColumnTransform>()) {
            const bool wasText = text.contains(rename->oldName());
            text.erase(rename->oldName());
            text.erase(rename->newName());
            if (wasText)
                text.insert(rename->newName());
        } else if (const auto* removed = step.as<CDeleteColumnsTransform>()) {
            for (const std::string& name : removed->columns())
                text.erase(name);
        } else if (step.as<CGroupByTransform>()) {
            text.clear();
        }
    }
    return out;
}

} // namespace

std::vector<bool> stepsReadByNothing(const std::vector<CAnyTransform>& steps)
{
    std::vector<bool> out(steps.size(), false);
    const std::vector<bool> text = knownTextBefore(steps);
    Live live; // every result column
    for (size_t i = steps.size(); i-- > 0;) {
        const CAnyTransform& step = steps[i];
        const std::vector<CFilterRule>* rules = nullptr;
        if (const CSingleColumnTransform* value = valueStep(step, &rules)) {
            const bool mayFail = step.as<CTextTransform>() && !text[i];
            if (!live.has(value->column()) && !mayFail) {
                out[i] = true;
                continue;
            }
            live.read(value->column());
            readRules(*rules, live);
        } else if (const auto* filter = step.as<CFilterTransform>()) {
            readRules(filter->rules(), live);
        } else if (const auto* sort = step.as<CSortTransform>()) {
            for (const std::string& name : sort->inColumns())
                live.read(name);
        } else if (const auto* duplicates = step.as<CDropDuplicatesTransform>()) {
            if (duplicates->columns().empty())
                live.readEvery();
            for (const std::string& name : duplicates->columns())
                live.read(name);
        } else if (const auto* groupBy = step.as<CGroupByTransform>()) {
            live.keepOnly({});
            for (const std::string& name : groupBy->inColumns())
                live.read(name);
        } else if (const auto* kept = step.as<CKeepColumnsTransform>()) {
            live.keepOnly(kept->columns());
        } else if (const auto* removed = step.as<CDeleteColumnsTransform>()) {
            for (const std::string& name : removed->columns())
                live.unread(name);
        } else if (const auto* rename = step.as<CRenameColumnTransform>()) {
            const bool read = live.has(rename->newName());
            live.unread(rename->newName());
            if (read)
                live.read(rename->oldName());
            else
                live.unread(rename->oldName());
        } else if (const auto* custom = step.as<CCustomColumnTransform>()) {
            live.unread(custom->name());
            readExpression(custom->expression(), live);
        } else if (!step.as<CColumnOrderTransform>() && !step.as<CReorderColumnsTransform>()) {
            // A kind this pass does not know may read anything.
            live.readEvery();
        }
    }
    return out;
}

} // namespace cvorn::sqlcompile
