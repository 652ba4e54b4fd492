#pragma once
// One value of a column picked by typing it: the field completes the typed
// text from the column's distinct values (searched without case, the value
// typed in full first, then those of the first 20 rows that are not NULL, 20
// at most) and keeps at most one token. Return turns the typed text into the value
// the completions offer first (resolvedEqualValue), the text itself when
// nothing completes it, whether or not the list has opened yet: the keys
// give the same value however fast they come. A completion picked from the
// list is taken as it is. The picked value is handed to the owner as a
// one-value selection; a batch of several tokens (a paste) keeps only its
// first. An empty text reads "EMPTY" on its chip. Return in an empty editor
// tells `onEnter`.
//
// The field is made once the column's value counts are there (the filter
// panel shows its spinner until then).
//
// Main thread only. Each completion searches the reader (the owner's list
// may show what that search finds).

#include "VornTrevani/FiltersViews/TokenLineEdit.h"

#include <VornCore/Values/AnyDatabaseValue.h>

#include <functional>
#include <memory>
#include <vector>

namespace vorn {

class DistributionReader;

class FilterByEqualTokenField : public TokenLineEdit {
    Q_OBJECT

public:
    FilterByEqualTokenField(std::shared_ptr<DistributionReader> reader,
        std::function<void(const std::vector<OptionalDatabaseValue>&)> setSelection, QWidget* parent = nullptr);

    std::function<void()> onEnter;

private:
    std::shared_ptr<DistributionReader> m_reader;
    std::function<void(const std::vector<OptionalDatabaseValue>&)> m_setSelection;
};

} // namespace vorn
