/*
 * Builds filters, their labels and their menus as plain data, and applies the user's choices to
 * that data. The menu builders return entries that carry what a choice needs, and the matching
 * choosing function reads it back from the entry picked. State goes in by value or const reference
 * and comes out as a new value, so the caller has to store the result for a choice to take effect.
 */
#include "VornTrevani/Controls/FilterTokens.h"

#include <QCoreApplication>

#include <utility>

namespace vorn {

// A typed filter has no option, and that absence is what later selects the free-text label and
// menu. The random id keeps two filters with the same text distinct.
Filter Filter::typed(QString text)
{
    return Filter{Uuid::random(), std::nullopt, FilterType::Contains, std::move(text)};
}

Filter Filter::chosen(const FilterOption& option, QString value)
{
    return Filter{Uuid::random(), option, FilterType::Is, std::move(value)};
}

QString checkmarkPrefix(bool checked)
{
    return checked ? QStringLiteral("\u2713 ") : QStringLiteral("    ");
}

QString filterItemLabel(const Filter& filter)
{
    if (filter.option) {
        const QString sign = filter.type == FilterType::Is ? QString() : QStringLiteral("\u2260 ");
        return sign + QLatin1Char(' ') + filter.value;
    }
    QString label;
    if (filter.type == FilterType::DoesNotContain)
        label += QStringLiteral("\u2260 ");
    if (filter.type == FilterType::BeginsWith)
        label += QStringLiteral("***");
    label += filter.value;
    if (filter.type == FilterType::EndsWith)
        label += QStringLiteral("*** ");
    return label;
}

std::vector<FilterItemMenuEntry> filterItemMenu(const Filter& filter)
{
    using Kind = FilterItemMenuEntry::Kind;
    std::vector<FilterItemMenuEntry> entries;
    // The filter's current type decides the tick, and the type stored in the entry is what
    // choosingEntry later applies.
    const auto typeEntry = [&](FilterType type, const QString& caption) {
        const bool checked = filter.type == type;
        entries.push_back({Kind::type, checkmarkPrefix(checked) + caption, {}, type, checked});
    };
    // A filter with an option offers that option's values and is / is not; one without offers the
    // four text matches instead.
    if (filter.option) {
        for (const QString& option : filter.option->options) {
            const bool checked = filter.value == option;
            entries.push_back({Kind::value, checkmarkPrefix(checked) + QLatin1Char(' ') + option, option,
                FilterType::Is, checked});
        }
        entries.push_back({Kind::divider, {}, {}, FilterType::Is, false});
        typeEntry(FilterType::Is, QStringLiteral(" = ") + QCoreApplication::translate("FilterItem", "is"));
        typeEntry(FilterType::IsNot, QStringLiteral(" \u2260 ") + QCoreApplication::translate("FilterItem", "is not"));
        return entries;
    }
    entries.push_back({Kind::caption, QCoreApplication::translate("FilterItem", "Value: %1").arg(filter.value), {},
        FilterType::Is, false});
    typeEntry(FilterType::Contains, QLatin1Char(' ') + QCoreApplication::translate("FilterItem", "Contains"));
    typeEntry(FilterType::DoesNotContain, QLatin1Char(' ') + QCoreApplication::translate("FilterItem", "Does Not Contain"));
    typeEntry(FilterType::BeginsWith, QLatin1Char(' ') + QCoreApplication::translate("FilterItem", "Begins With"));
    typeEntry(FilterType::EndsWith, QLatin1Char(' ') + QCoreApplication::translate("FilterItem", "Ends With"));
    return entries;
}

// Only the field that belongs to the entry's kind is read. Value entries also carry
// FilterType::Is, but it is ignored here, so picking another value on an "is not" filter leaves it
// "is not".
Filter choosingEntry(Filter filter, const FilterItemMenuEntry& entry)
{
    switch (entry.kind) {
    case FilterItemMenuEntry::Kind::value: filter.value = entry.value; break;
    case FilterItemMenuEntry::Kind::type: filter.type = entry.type; break;
    case FilterItemMenuEntry::Kind::caption:
    case FilterItemMenuEntry::Kind::divider: break;
    }
    return filter;
}

std::vector<FilterMenuEntry> filterMenuEntries(const std::vector<FilterOption>& options)
{
    using Kind = FilterMenuEntry::Kind;
    std::vector<FilterMenuEntry> entries;
    for (int index = 0; index < int(options.size()); ++index) {
        const FilterOption& option = options[size_t(index)];
        entries.push_back({Kind::caption, QCoreApplication::translate("FilterMenu", "Add Filter"), -1, {}});
        for (const QString& value : option.options)
            entries.push_back({Kind::add, QStringLiteral("%1: %2").arg(option.name, value), index, value});
        // The divider after each option's group also separates the last group from the clear
        // entry. With no options, the clear entry is the whole menu.
        entries.push_back({Kind::divider, {}, -1, {}});
    }
    entries.push_back({Kind::clearAll, QCoreApplication::translate("FilterMenu", "Clear All Filters"), -1, {}});
    return entries;
}

FilterState choosingMenuEntry(FilterState state, const std::vector<FilterOption>& options, const FilterMenuEntry& entry)
{
    switch (entry.kind) {
    case FilterMenuEntry::Kind::add:
        // The entry refers to its option by position, so the same list must be passed here as to
        // filterMenuEntries. An index outside the list leaves the state unchanged.
        if (entry.option >= 0 && entry.option < int(options.size()))
            state.filters.push_back(Filter::chosen(options[size_t(entry.option)], entry.value));
        break;
    case FilterMenuEntry::Kind::clearAll: state.filters.clear(); break;
    case FilterMenuEntry::Kind::caption:
    case FilterMenuEntry::Kind::divider: break;
    }
    return state;
}

std::optional<FilterState> submittingText(const FilterState& state)
{
    // An empty result tells the caller that there was nothing to submit. Text is not trimmed, so a
    // single space still becomes a filter.
    if (state.value.isEmpty())
        return std::nullopt;
    FilterState next = state;
    next.filters.push_back(Filter::typed(state.value));
    next.value.clear();
    return next;
}

} // namespace vorn
