/*
 * Holds what the detail view models share: the frame, the step's index, the document and the
 * editing flag. configure() stores the first three and then loads.
 */
#include "VornTrevani/StepDetails/StepDetailViewModel.h"

#include "VornTrevani/Document/Document.h"

namespace vorn {

StepDetailViewModel::~StepDetailViewModel() = default;

void StepDetailViewModel::configure(const FlowDataFramePtr& dataFrame, std::optional<long> transformIndex,
    Document* document)
{
    m_dataFrame = dataFrame;
    m_transformIndex = transformIndex;
    m_document = document;
    // Must come last, since the load() implementations read the members set above.
    load();
}

Document* StepDetailViewModel::document() const { return m_document.data(); }

void StepDetailViewModel::setEditing(bool editing)
{
    m_isEditing = editing;
    // Runs after the flag is set and before the signal, so listeners see the state it leaves
    // behind.
    editingDidChange();
    emit editingChanged(editing);
}

QString countedTitle(const QString& title, size_t count)
{
    // "Mappings" with a count of 3 gives "Mappings (3)".
    return QStringLiteral("%1 (%2)").arg(title).arg(count);
}

} // namespace vorn
