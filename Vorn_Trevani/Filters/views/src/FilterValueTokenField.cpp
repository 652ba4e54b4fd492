/*
 * Adapts the token field to a plain list of strings: it offers suggestions by prefix, passes new
 * tokens through withoutRepeats and hands the full list to setValues after each user change.
 */
#include "VornTrevani/FiltersViews/FilterValueTokenField.h"

#include "TokenFieldLogging.h"

#include <VornTrevani/Platform/Logging.h>

#include <VornTrevani/Filters/FilterTokens.h>

VORN_LOGGING_CATEGORY(tokenFieldLog, "Filters.TokenField")

namespace vorn {

FilterValueTokenField::FilterValueTokenField(QStringList values, std::function<void(const QStringList&)> setValues,
    std::vector<std::optional<QString>> suggestions, QWidget* parent)
    : TokenLineEdit(parent)
    , m_suggestions(std::move(suggestions))
{
    setBordered(true);
    // The starting values do not pass through acceptTokens and are not reported back to setValues,
    // since setTokens emits nothing.
    setTokens(values);
    completions = [this](const QString& typed) { return prefixCompletions(m_suggestions, typed); };
    acceptTokens = [this](const QStringList& candidates) {
        qCDebug(tokenFieldLog) << "candidate:" << candidates;
        qCDebug(tokenFieldLog) << "existing:" << tokens();
        return withoutRepeats(candidates);
    };
    connect(this, &TokenLineEdit::tokensChanged, this, [setValues = std::move(setValues)](const QStringList& tokens) {
        if (setValues)
            setValues(tokens);
    });
}

} // namespace vorn
