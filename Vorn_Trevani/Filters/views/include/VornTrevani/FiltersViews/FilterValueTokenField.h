#pragma once
// A list of text values edited as tokens and written back to its owner on
// every change the user makes; while typing, the field offers the
// suggestions that begin with the typed text (case-sensitive, a NULL
// suggestion never). A batch of tokens adds each text once. Tokens set from
// outside after construction are not reloaded: the field follows the user.
//
// Main thread only.

#include "VornTrevani/FiltersViews/TokenLineEdit.h"

#include <functional>
#include <optional>
#include <vector>

namespace vorn {

class FilterValueTokenField : public TokenLineEdit {
    Q_OBJECT

public:
    FilterValueTokenField(QStringList values, std::function<void(const QStringList&)> setValues,
        std::vector<std::optional<QString>> suggestions = {}, QWidget* parent = nullptr);

    void setSuggestions(std::vector<std::optional<QString>> suggestions) { m_suggestions = std::move(suggestions); }

private:
    std::vector<std::optional<QString>> m_suggestions;
};

} // namespace vorn
