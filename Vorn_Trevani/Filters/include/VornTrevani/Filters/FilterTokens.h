#pragma once
// What the filter token fields decide, apart from their widgets: the four
// text-match modifiers of a token's menu, the recent filter texts of a
// filter field, the type filters it offers, and the completions and token
// batches of the value and equal-value token fields.
//
// Values and pure functions; main thread (a reader is its owner's).

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vorn {

class DistributionReader;

enum class TextSearchOptionModifier { contains, doesNotContain, beginsWith, endsWith };

// "Contains", "Does Not Contain", "Begins With", "Ends With" (translated).
[[nodiscard]] QString menuTitle(TextSearchOptionModifier modifier);
// "contains", "doesNotContain", "beginsWith", "endsWith".
[[nodiscard]] const char* caseName(TextSearchOptionModifier modifier);
// The modifier of an English menu title, compared lower-cased; none for any other.
[[nodiscard]] std::optional<TextSearchOptionModifier> textSearchOptionModifier(const QString& title);
[[nodiscard]] const std::vector<TextSearchOptionModifier>& textSearchOptionModifiers();

// The type names a filter field offers, each entering "TYPE <name>".
[[nodiscard]] const QStringList& filterTypeNames();
[[nodiscard]] QString typeFilterText(const QString& typeName);

// The recent filter texts of one field: most recent first, each once, at most five.
class RecentFilters {
public:
    static constexpr int limit = 5;
    void add(const QString& text);
    void clear() { m_texts.clear(); }
    [[nodiscard]] const QStringList& texts() const noexcept { return m_texts; }

private:
    QStringList m_texts;
};

// The suggestions that begin with `typed` (case-sensitive), in their order;
// an absent suggestion (a NULL) is never offered.
[[nodiscard]] QStringList prefixCompletions(const std::vector<std::optional<QString>>& suggestions, const QString& typed);
// The batch with repeats dropped, the first of equal texts kept.
[[nodiscard]] QStringList withoutRepeats(const QStringList& candidates);

// The equal-value field's completions: the reader searched by the lower-cased
// text (an empty text clears the search), then the texts of the values of
// its first `limit` rows in its order, NULL skipped, except that the value
// whose text is the typed text itself comes first wherever it stands (looked
// up by the engine: a key reads at most `limit` + 1 values, however many
// contain the text); `limit` texts at most. The reader keeps the search.
[[nodiscard]] QStringList equalValueCompletions(DistributionReader& reader, const QString& typed, int limit = 20);
// What Return makes of the typed text: the first completion (the value typed
// in full, else the first value containing the text), or the text as typed
// when nothing completes it or it is empty (the EMPTY value). The field's list shows the same first entry,
// so Return takes what the list offers whether or not it is shown yet.
[[nodiscard]] QString resolvedEqualValue(const QString& typed, const QStringList& completions);

} // namespace vorn
