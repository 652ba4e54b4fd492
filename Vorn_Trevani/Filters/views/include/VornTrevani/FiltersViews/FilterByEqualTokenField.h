#pragma once
// One value of a column picked by typing it: the field completes the typed
// text from the column's distinct values (searched lower-cased, the value
// typed in full first, then the first 20 others that are not NULL) and keeps
// at most one token. Return turns the typed text into the value the
// completions offer first (resolvedEqualValue), the text itself when
// nothing completes it; a completion picked from the list is taken as it
// is. The picked value is handed to the owner as a one-value selection; a
// batch of several tokens (a paste) keeps only its first. An empty text
// reads "EMPTY" on its chip. Return in an empty editor tells `onEnter`.
//
// The values may come after the field is shown (EqualValueSource): until
// they come, Return is held (as many presses as the user makes) and pressed
// again, in order, once they are there, so the keys give what they give
// when the values are there from the start.
//
// Main thread only. The source is the field's own (a fresh one per field).

#include "VornTrevani/FiltersViews/TokenLineEdit.h"

#include <VornCore/Values/AnyDatabaseValue.h>

#include <functional>
#include <memory>
#include <vector>

namespace vorn {

class DistributionReader;
class EqualValueSource;

class FilterByEqualTokenField : public TokenLineEdit {
    Q_OBJECT

public:
    // Over the reader's values, there at once.
    FilterByEqualTokenField(std::shared_ptr<DistributionReader> reader,
        std::function<void(const std::vector<OptionalDatabaseValue>&)> setSelection, QWidget* parent = nullptr);
    FilterByEqualTokenField(std::unique_ptr<EqualValueSource> source,
        std::function<void(const std::vector<OptionalDatabaseValue>&)> setSelection, QWidget* parent = nullptr);
    ~FilterByEqualTokenField() override;

    // Presses of Return waiting for the values.
    [[nodiscard]] int heldReturns() const noexcept { return m_heldReturns; }

    std::function<void()> onEnter;

private:
    void valuesCame();

    std::unique_ptr<EqualValueSource> m_source;
    std::function<void(const std::vector<OptionalDatabaseValue>&)> m_setSelection;
    int m_heldReturns = 0;
};

} // namespace vorn
