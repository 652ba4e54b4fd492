#include "VornTrevani/FiltersViews/FilterByEqualTokenField.h"

#include <VornTrevani/Filters/FilterTokens.h>
#include <VornTrevani/TableGrid/CellValueFormatter.h>

#include <VornCore/Analyses/DistributionReader.h>

namespace vorn {

FilterByEqualTokenField::FilterByEqualTokenField(std::shared_ptr<DistributionReader> reader,
    std::function<void(const std::vector<OptionalDatabaseValue>&)> setSelection, QWidget* parent)
    : TokenLineEdit(parent)
    , m_reader(std::move(reader))
    , m_setSelection(std::move(setSelection))
{
    setBordered(true);
    completions = [this](const QString& typed) { return equalValueCompletions(*m_reader, typed); };
    displayText = [](const QString& token) { return CellValueFormatter::plainString(token); };
    acceptTokens = [this](const QStringList& candidates) -> QStringList {
        if (candidates.isEmpty())
            return {};
        // The list's first entry, whether or not the list had opened: a
        // picked completion is its own first completion.
        const QString picked = resolvedEqualValue(candidates.front(), equalValueCompletions(*m_reader, candidates.front()));
        if (m_setSelection)
            m_setSelection({AnyDatabaseValue(picked.toStdString())});
        // One token at a time: the new one replaces what the field held.
        setTokens({});
        return {picked};
    };
    connect(this, &TokenLineEdit::returnPressedWhileEmpty, this, [this] {
        if (onEnter)
            onEnter();
    });
}

} // namespace vorn
