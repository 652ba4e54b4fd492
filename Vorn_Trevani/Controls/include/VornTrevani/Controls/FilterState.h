#pragma once
// What a list filter field edits: a row of filter tokens and the text being
// typed. The state belongs to the owner of the list (the inspector keeps one
// per frame); the field only writes it, and the owner decides which of its
// rows pass (filterColumnsBySearch for column lists).
//
// A token typed as text has no option and starts as `Contains`; a token
// chosen from an option group carries that group and starts as `Is`.
//
// Plain values; any thread.

#include <VornCore/Foundation/Uuid.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vorn {

// The test a token asks of the owning list: Is/IsNot compare a row's
// property named by the token's option with the value; the four text tests
// look at a row's text (owners compare both sides lower-cased).
enum class FilterType { Is, IsNot, Contains, DoesNotContain, BeginsWith, EndsWith };

// One group of values the add-filter menu offers ("Type": "String", …).
struct FilterOption {
    QString name;
    QStringList options;

    friend bool operator==(const FilterOption&, const FilterOption&) = default;
};

struct Filter {
    Uuid id;
    std::optional<FilterOption> option;
    FilterType type = FilterType::Contains;
    QString value;

    friend bool operator==(const Filter&, const Filter&) = default;

    // A token typed as text: a fresh id, no option, `Contains`.
    static Filter typed(QString text);
    // A token chosen from `option`: a fresh id, the whole option, `Is`.
    static Filter chosen(const FilterOption& option, QString value);
};

struct FilterState {
    std::vector<Filter> filters;
    QString value;

    friend bool operator==(const FilterState&, const FilterState&) = default;

    // No tokens and no text.
    [[nodiscard]] bool isEmpty() const noexcept { return filters.empty() && value.isEmpty(); }
};

} // namespace vorn
