#pragma once
// A searchable item that is only its text, for the tests of what the search
// panels list and of the panels themselves.

#include "VornTrevani/Search/SearchPanelResults.h"

#include <QString>

namespace vorn::test {

struct TextItem final : SearchableItem {
    explicit TextItem(QString text)
        : text(std::move(text))
    {
    }
    QString identifier() const override { return text; }
    QString searchableText() const override { return text; }
    QString text;
};

} // namespace vorn::test
