#include "VornTrevani/FiltersViews/FilterByEqualTokenField.h"

#include <VornTrevani/Filters/EqualValueSource.h>
#include <VornTrevani/Filters/FilterTokens.h>
#include <VornTrevani/TableGrid/CellValueFormatter.h>

#include <QLineEdit>
#include <QPointer>

namespace vorn {

FilterByEqualTokenField::FilterByEqualTokenField(std::shared_ptr<DistributionReader> reader,
    std::function<void(const std::vector<OptionalDatabaseValue>&)> setSelection, QWidget* parent)
    : FilterByEqualTokenField(std::make_unique<ReaderEqualValueSource>(std::move(reader)), std::move(setSelection), parent)
{
}

FilterByEqualTokenField::FilterByEqualTokenField(std::unique_ptr<EqualValueSource> source,
    std::function<void(const std::vector<OptionalDatabaseValue>&)> setSelection, QWidget* parent)
    : TokenLineEdit(parent)
    , m_source(std::move(source))
    , m_setSelection(std::move(setSelection))
{
    setBordered(true);
    // Nothing to offer before the values come; Return waits for them.
    completions = [this](const QString& typed) { return m_source->isReady() ? m_source->completions(typed) : QStringList(); };
    holdsReturn = [this] { return !m_source->isReady() || m_heldReturns > 0; };
    displayText = [](const QString& token) { return CellValueFormatter::plainString(token); };
    acceptTokens = [this](const QStringList& candidates) -> QStringList {
        if (candidates.isEmpty())
            return {};
        // The list's first entry, whether or not the list had opened: a
        // picked completion is its own first completion.
        const QString picked = resolvedEqualValue(candidates.front(), m_source->completions(candidates.front()));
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
    connect(this, &TokenLineEdit::returnHeld, this, [this] { ++m_heldReturns; });
    if (!m_source->isReady())
        m_source->whenReady([field = QPointer<FilterByEqualTokenField>(this)] {
            if (field)
                field->valuesCame();
        });
}

FilterByEqualTokenField::~FilterByEqualTokenField() = default;

void FilterByEqualTokenField::valuesCame()
{
    if (m_heldReturns == 0) {
        // What the user typed meanwhile is offered now.
        if (const QString typed = editor()->text(); !typed.isEmpty())
            emit editor()->textEdited(typed);
        return;
    }
    // Each held press again, in order: the first resolves the typed text,
    // a later one finds the editor empty (the panel's Apply).
    const QPointer<FilterByEqualTokenField> alive(this);
    for (int pending = std::exchange(m_heldReturns, 0); pending > 0 && alive; --pending)
        pressReturn();
}

} // namespace vorn
