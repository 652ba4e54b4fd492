/*
 * Supplies the vocabulary and the completions of filter tokens: titles and names of the text
 * search modifiers, type names, recent filters and suggested values. Modifiers are turned into
 * titles for display and titles are parsed back into modifiers. Value completions put an exact
 * match first, and the resolving step relies on that by taking the front entry.
 */
#include "VornTrevani/Filters/FilterTokens.h"

#include <VornCore/Analyses/DistributionReader.h>

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace vorn {

QString menuTitle(TextSearchOptionModifier modifier)
{
    switch (modifier) {
    case TextSearchOptionModifier::contains: return QCoreApplication::translate("FilterTokenFieldView", "Contains");
    case TextSearchOptionModifier::doesNotContain: return QCoreApplication::translate("FilterTokenFieldView", "Does Not Contain");
    case TextSearchOptionModifier::beginsWith: return QCoreApplication::translate("FilterTokenFieldView", "Begins With");
    // The last case leaves the switch for the return below, so each path returns a title.
    case TextSearchOptionModifier::endsWith: break;
    }
    return QCoreApplication::translate("FilterTokenFieldView", "Ends With");
}

const char* caseName(TextSearchOptionModifier modifier)
{
    switch (modifier) {
    case TextSearchOptionModifier::contains: return "contains";
    case TextSearchOptionModifier::doesNotContain: return "doesNotContain";
    case TextSearchOptionModifier::beginsWith: return "beginsWith";
    case TextSearchOptionModifier::endsWith: break;
    }
    return "endsWith";
}

// Compares with the English titles, ignoring case: "begins with" and "Begins With" both give
// beginsWith, and other text gives nullopt.
std::optional<TextSearchOptionModifier> textSearchOptionModifier(const QString& title)
{
    const QString lowered = title.toLower();
    if (lowered == u"contains")
        return TextSearchOptionModifier::contains;
    if (lowered == u"does not contain")
        return TextSearchOptionModifier::doesNotContain;
    if (lowered == u"begins with")
        return TextSearchOptionModifier::beginsWith;
    if (lowered == u"ends with")
        return TextSearchOptionModifier::endsWith;
    return std::nullopt;
}

const std::vector<TextSearchOptionModifier>& textSearchOptionModifiers()
{
    static const std::vector<TextSearchOptionModifier> all{TextSearchOptionModifier::contains,
        TextSearchOptionModifier::doesNotContain, TextSearchOptionModifier::beginsWith, TextSearchOptionModifier::endsWith};
    return all;
}

const QStringList& filterTypeNames()
{
    static const QStringList names{QStringLiteral("String"), QStringLiteral("Decimal"), QStringLiteral("Integer"),
        QStringLiteral("Date"), QStringLiteral("Timestamp"), QStringLiteral("Boolean"), QStringLiteral("Time")};
    return names;
}

QString typeFilterText(const QString& typeName) { return QStringLiteral("TYPE ") + typeName; }

// Keeps the newest first without repeats: adding c to a, b, c gives c, a, b. The old copy goes
// before the size check, so re-adding a text does not push out another.
void RecentFilters::add(const QString& text)
{
    m_texts.removeAll(text);
    m_texts.prepend(text);
    while (m_texts.size() > limit)
        m_texts.removeLast();
}

// Case matters here, and an empty typed text matches each suggestion that is not null. Order and
// repeats are kept.
QStringList prefixCompletions(const std::vector<std::optional<QString>>& suggestions, const QString& typed)
{
    QStringList out;
    for (const std::optional<QString>& suggestion : suggestions)
        if (suggestion && suggestion->startsWith(typed, Qt::CaseSensitive))
            out.push_back(*suggestion);
    return out;
}

QStringList withoutRepeats(const QStringList& candidates)
{
    QStringList out;
    for (const QString& candidate : candidates)
        if (!out.contains(candidate))
            out.push_back(candidate);
    return out;
}

// Leaves the reader filtered by the typed text, even when the limit is zero or less and nothing is
// returned.
QStringList equalValueCompletions(DistributionReader& reader, const QString& typed, int limit)
{
    reader.filter(typed.toLower().toStdString());
    QStringList out;
    if (limit <= 0)
        return out;
    // The value typed in full stands first, wherever the order puts it: the
    // engine looks it up, so a key reads the values it offers and no more,
    // however many contain the text.
    const int64_t exact = typed.isEmpty() ? -1 : reader.data()->findText(typed.toStdString());
    if (exact >= 0)
        if (const auto [found, value] = reader.data()->getValueAt(exact); found && value)
            out.push_back(QString::fromStdString(value->toString()));
    // Then the first `limit` rows in the reader's order, NULL skipped.
    const std::vector<int64_t>& rows = reader.indices();
    // At most `limit` listed rows are examined, and a skipped NULL is not made up for: with limit
    // 3 and rows A, NULL, B, C the result is A, B.
    for (int64_t row = 0; row < std::min<int64_t>(reader.count(), limit) && out.size() < limit; ++row) {
        if (rows[size_t(row)] == exact)
            continue;
        const auto [found, value] = reader.getValueAt(row);
        if (found && value)
            out.push_back(QString::fromStdString(value->toString()));
    }
    return out;
}

QString resolvedEqualValue(const QString& typed, const QStringList& completions)
{
    // The empty text is a value of its own (EMPTY), which nothing completes.
    return typed.isEmpty() || completions.isEmpty() ? typed : completions.front();
}

} // namespace vorn
