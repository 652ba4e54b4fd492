/*
 * Filters a text column by value, through a token field and a list of values that share one
 * m_selection. Picks from either side arrive in setSelection, which stores them, brings the other
 * side into line and emits changed. Both sides also share the reader: typing narrows it, and
 * picking a token or calling reset widens it again. The list model must be told after each such
 * change.
 */
#include "VornTrevani/FiltersViews/StringFilterView.h"

#include "VornTrevani/FiltersViews/FilterByEqualTokenField.h"

#include <VornTrevani/Filters/FilterByValuesListModel.h>
#include <VornTrevani/Filters/TypedFilterRules.h>

#include <VornCore/Analyses/DistributionReader.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

namespace vorn {

StringFilterView::StringFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule, QWidget* parent)
    : BaseFilterView(std::move(reader), std::move(existingRule), parent)
    , m_selection(valueSelectionOf(this->existingRule()))
    , m_equal(new FilterByEqualTokenField(sharedReader(), [this](const std::vector<OptionalDatabaseValue>& values) {
        setSelection({ValueSelection::Kind::include, values});
    }, this))
    , m_matchCountLabel(new QLabel(this))
    , m_listModel(new FilterByValuesListModel(sharedReader(),
          {[this] { return m_selection; }, [this](const ValueSelection& selection) { setSelection(selection); }}, this))
    , m_list(new QListView(this))
{
    m_equal->setObjectName(QStringLiteral("FilterByEqualTokenField"));
    m_equal->setPlaceholderText(tr("Value to match..."));
    m_equal->editor()->setAccessibleName(tr("Value"));
    m_list->setObjectName(QStringLiteral("FilterByValuesList"));
    m_list->setAccessibleName(tr("Values"));
    // The model has to be set before setCompletionsOver below, which connects to the signals of
    // the model it finds at that moment.
    m_list->setModel(m_listModel);
    m_list->setUniformItemSizes(true);
    m_matchCountLabel->setAccessibleName(tr("Matching values"));
    QFont small = m_matchCountLabel->font();
    // Scales the label relative to the inherited font: 13 points become 11.
    small.setPointSizeF(small.pointSizeF() * 11.0 / 13.0);
    m_matchCountLabel->setFont(small);
    m_matchCountLabel->setForegroundRole(QPalette::PlaceholderText);
    // The count reads with the typing: the completions open under it.
    m_equal->setCompletionsBelow(m_matchCountLabel);
    // …and cover whole rows of the list they open over.
    m_equal->setCompletionsOver(m_list);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel* title = caption(tr("Show rows whose value is:"), this);
    title->setBuddy(m_equal->editor());
    layout->addWidget(title);
    layout->addWidget(m_equal);
    layout->addWidget(m_matchCountLabel);
    layout->addWidget(m_list, 1);

    // The field's completions filter the shared reader: the list shows the
    // same values while the user types.
    connect(m_equal, &TokenLineEdit::editTextChanged, this, [this](const QString& typed) {
        // TokenLineEdit asks for completions before it emits this signal, so for non-empty text
        // the reader is already narrowed when the list is refreshed.
        m_listModel->readerChanged();
        m_matchCountLabel->setText(matchCountText(typed, matchingValueCount(this->reader(), typed)));
    });
    // A picked token: the list shows every value again, with it ticked, and
    // the count of the typed text goes with the text.
    connect(m_equal, &TokenLineEdit::tokensChanged, this, [this] {
        // The filter is dropped before the model is told, or the list would refresh with the
        // narrowed values.
        sharedReader()->filter(std::string());
        m_listModel->readerChanged();
        m_matchCountLabel->clear();
    });

    // A stored rule becomes a token when it includes exactly one value that is not null. Several
    // values, or a null, show in the list alone.
    if (m_selection.kind == ValueSelection::Kind::include && m_selection.values.size() == 1 && m_selection.values.front()) {
        const QSignalBlocker blocker(m_equal);
        m_equal->setTokens({QString::fromStdString(m_selection.values.front()->toString())});
    }
}

void StringFilterView::setSelection(const ValueSelection& selection)
{
    // Stored first, because the list model reads the selection back through its callback when
    // selectionChanged is called.
    m_selection = selection;
    // The token field names a value only while that value alone is selected.
    const bool oneValue = selection.kind == ValueSelection::Kind::include && selection.values.size() == 1 && selection.values.front();
    // With "a" as the token and "b" ticked as well, two values are selected and the token goes.
    // Signals are blocked so that emptying the field cannot run the tokensChanged handler.
    if (!oneValue && !m_equal->tokens().isEmpty()) {
        const QSignalBlocker blocker(m_equal);
        m_equal->setTokens({});
    }
    m_listModel->selectionChanged();
    emit changed();
}

std::optional<FilterRule> StringFilterView::currentRule() const
{
    return valueSelectionRule(reader().name(), m_selection);
}

// Clears the field, the selection and the count without emitting changed.
void StringFilterView::reset()
{
    {
        const QSignalBlocker blocker(m_equal);
        m_equal->setTokens({});
        m_equal->editor()->clear();
    }
    // Clearing the editor from code emits no textEdited, so the reader would keep the last typed
    // filter if it were not dropped here. The model is refreshed after both the filter and the
    // selection are empty.
    sharedReader()->filter(std::string());
    m_selection = {};
    m_listModel->readerChanged();
    m_matchCountLabel->clear();
}

QWidget* StringFilterView::preferredFirstResponder() const { return m_equal->editor(); }

} // namespace vorn
