/*
 * Holds the editable state of a join, or of an insertion of columns carried out as a join, from
 * opening the sheet to confirming it. A successful load comes first: it resolves both frames,
 * fills in names and columns, and starts from an inner join with one suggested key. The setters
 * then edit keys and type and announce it through changed, and confirm hands copies of that state
 * to a posted call that runs the document command. Whether m_insert is set decides which of the
 * two uses load and confirm serve.
 */
#include "VornTrevani/MergeFrames/JoinSheetModel.h"

#include "VornTrevani/MergeFrames/ShowMergedFrame.h"

#include "VornTrevani/Distributions/FrameCommands.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/MergeFrames/JoinKeys.h"
#include "VornTrevani/MergeFrames/MergeFramesLoading.h"
#include "VornTrevani/Platform/MainThread.h"

#include <algorithm>

namespace vorn {

JoinSheetModel::JoinSheetModel(Document& document, const JoinItem& request, QObject* parent)
    : QObject(parent)
    , m_document(&document)
    , m_frame1(request.frameIdA)
    , m_frame2(request.frameIdB)
{
}

// The supplying frame is side 1 and the destination side 2, so a right join is the type that keeps
// each destination row.
JoinSheetModel::JoinSheetModel(Document& document, const InsertColumnsItem& request, QObject* parent)
    : QObject(parent)
    , m_document(&document)
    , m_frame1(request.sourceFrameId)
    , m_frame2(request.destinationFrameId)
    , m_insert(request)
{
}

JoinSheetModel::LoadResult JoinSheetModel::load()
{
    if (!m_document)
        return LoadResult::missingFrame;
    const auto first = findFrame(*m_document, m_frame1);
    const auto second = findFrame(*m_document, m_frame2);
    if (!first || !second)
        return LoadResult::missingFrame;
    if (!m_insert && !sameSourceLocation(*first, *second)) {
        postDocumentAlert(*m_document, tr("Cannot perform join"), tr("Joins from different sources is not supported yet."));
        return LoadResult::differentLocations;
    }
    // Each use reads columns from a different place in the frame's state. Until this check has
    // passed no member is altered, so a refused load leaves the model as it was.
    const auto columns1 = m_insert ? schemaColumns(*first) : previewColumns(*first);
    const auto columns2 = m_insert ? schemaColumns(*second) : previewColumns(*second);
    if (!columns1 || !columns2)
        return LoadResult::notComputed;
    m_name1 = first->flowDataFrame()->name();
    m_name2 = second->flowDataFrame()->name();
    m_columns1 = *columns1;
    m_columns2 = *columns2;
    // The suggestion depends on the keys present, so they are cleared before addKey picks the
    // opening one.
    m_keys.clear();
    m_joinType = FrameJoinType::inner;
    addKey();
    return LoadResult::loaded;
}

void JoinSheetModel::addKey()
{
    if (auto suggested = joinKeys::suggestedKey(m_keys, m_columns1, m_columns2)) {
        m_keys.push_back(std::move(*suggested));
        emit changed();
    }
}

// An unknown id erases nothing and sends no signal.
void JoinSheetModel::removeKey(const Uuid& id)
{
    const auto removed = std::erase_if(m_keys, [&](const FrameJoinComparison& key) { return key.id() == id; });
    if (removed)
        emit changed();
}

// The pointer leads into m_keys, so adding or removing a key can invalidate it. Use it at once and
// do not store it.
FrameJoinComparison* JoinSheetModel::key(const Uuid& id)
{
    const auto found = std::find_if(m_keys.begin(), m_keys.end(), [&](const FrameJoinComparison& k) { return k.id() == id; });
    return found == m_keys.end() ? nullptr : &*found;
}

// A side other than 1 is taken as side 2.
void JoinSheetModel::setColumn(const Uuid& keyId, int side, const std::string& name)
{
    if (FrameJoinComparison* found = key(keyId)) {
        if (side == 1)
            found->setColumn1(name);
        else
            found->setColumn2(name);
        emit changed();
    }
}

void JoinSheetModel::setComparator(const Uuid& keyId, JoinComparator comparator)
{
    if (FrameJoinComparison* found = key(keyId)) {
        found->setComparator(comparator);
        emit changed();
    }
}

void JoinSheetModel::setJoinType(FrameJoinType type)
{
    if (type == m_joinType)
        return;
    m_joinType = type;
    emit changed();
}

void JoinSheetModel::confirm()
{
    if (!m_document || !canConfirm())
        return;
    // The document may be gone when the posted call runs, hence the QPointer that is tested there.
    // showMergedFrame is called here too, so it notes whether a tab is showing at the moment of
    // confirming.
    QPointer<Document> document = m_document;
    // Captured now: the sheet closes before the document changes.
    postToMain(document, [document, first = m_frame1, second = m_frame2, keys = m_keys, type = m_joinType,
                             insert = m_insert, show = showMergedFrame(*m_document)] {
        if (!document)
            return;
        // Without a position, 0 is passed along with the at-end flag, and the flag wins.
        if (insert)
            insertColumns(*document, first, second, insert->atPosition.value_or(0), !insert->atPosition.has_value(),
                keys, type, insert->sourceColumns);
        else
            createJoinFrame(*document, first, second, keys, type, show);
    });
}

} // namespace vorn
