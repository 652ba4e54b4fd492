#pragma once
// One value of a column picked by typing it: the field completes the typed
// text from the column's distinct values (searched lower-cased, the first 20
// that are not NULL) and keeps at most one token. The picked text is handed
// to the owner as a one-value selection; a batch of several tokens (a paste)
// keeps only its first. An empty text reads "EMPTY" on its chip. Return in
// an empty editor tells `onEnter`.
//
// Main thread only. The reader is the field's own (a fresh one per field).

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

    [[nodiscard]] DistributionReader& reader() const noexcept { return *m_reader; }

    std::function<void()> onEnter;

private:
    std::shared_ptr<DistributionReader> m_reader;
    std::function<void(const std::vector<OptionalDatabaseValue>&)> m_setSelection;
};

} // namespace vorn
