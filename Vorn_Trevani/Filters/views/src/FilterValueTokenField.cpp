#include "VornTrevani/FiltersViews/FilterValueTokenField.h"

#include <VornTrevani/Filters/FilterTokens.h>

namespace vorn {

FilterValueTokenField::FilterValueTokenField(QStringList values, std::function<void(const QStringList&)> setValues,
    std::vector<std::optional<QString>> suggestions, QWidget* parent)
    : TokenLineEdit(parent)
    , m_suggestions(std::move(suggestions))
{
    setTokens(values);
    completions = [this](const QString& typed) { return prefixCompletions(m_suggestions, typed); };
    acceptTokens = [](const QStringList& candidates) { return withoutRepeats(candidates); };
    connect(this, &TokenLineEdit::tokensChanged, this, [setValues = std::move(setValues)](const QStringList& tokens) {
        if (setValues)
            setValues(tokens);
    });
}

} // namespace vorn
