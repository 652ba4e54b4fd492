/*
 * Carries a union sheet from loading to creation, with the engine calls made in work items and the
 * model updated in the handlers passed to notify. start checks the frames and asks the engine for
 * suggested pairs, which become m_rows. chooseColumn edits those rows, and updateTypes then brings
 * the final types of the touched ones up to date. A worker uses a Snapshot and a shared answer
 * object instead of the model's members, and m_pendingTypes records the latest request of a row so
 * that older answers are dropped.
 */
#include "VornTrevani/MergeFrames/UnionSheetModel.h"

#include "VornTrevani/MergeFrames/ShowMergedFrame.h"

#include "VornTrevani/Distributions/FrameCommands.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/MergeFrames/MergeFramesLoading.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/WorkItem.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <algorithm>
#include <exception>

namespace vorn {

// What one batch of engine calls needs, taken on the main thread.
struct UnionSheetModel::Snapshot {
    // Shared ownership keeps the engine alive for as long as a worker holds the snapshot.
    std::shared_ptr<PreviewEngine> engine;
    std::shared_ptr<SharedCredentials> credentials;
    AnalysisFrame frame1;
    AnalysisFrame frame2;
};

namespace {

// Called from workers too, so it uses no model state.
QString messageOf(const std::exception& error)
{
    if (const auto* vorn = dynamic_cast<const VornError*>(&error))
        return QString::fromStdString(vorn->message());
    return UnionSheetModel::tr("An unknown error occurred: %1").arg(QString::fromUtf8(error.what()));
}

} // namespace

UnionSheetModel::UnionSheetModel(Document& document, const UnionItem& request, QObject* parent)
    : QObject(parent)
    , m_document(&document)
    , m_frame1(request.frameIdA)
    , m_frame2(request.frameIdB)
{
}

UnionSheetModel::~UnionSheetModel() = default;

// A missing frame or engine gives nullptr without an error text; an exception while building the
// snapshot also goes through fail. Neither path emits changed, which is left to the caller.
std::shared_ptr<UnionSheetModel::Snapshot> UnionSheetModel::snapshot()
{
    if (!m_document)
        return nullptr;
    const auto first = findFrame(*m_document, m_frame1);
    const auto second = findFrame(*m_document, m_frame2);
    DocumentEngines* engines = documentEngines(*m_document);
    if (!first || !second || !engines || !engines->engine())
        return nullptr;
    try {
        return std::make_shared<Snapshot>(Snapshot{engines->engine(), engines->sharedCredentials(),
            AnalysisFrame(*first->flowDataFrame()), AnalysisFrame(*second->flowDataFrame())});
    } catch (const std::exception& error) {
        fail(messageOf(error));
        return nullptr;
    }
}

// Stores the message for the sheet and reports it to the document's services. It does not emit
// changed: the handlers that call it do so once they have finished.
void UnionSheetModel::fail(const QString& message)
{
    m_error = message;
    if (m_document)
        m_document->services().capture(QStringLiteral("Union sheet: ") + message);
}

UnionSheetModel::LoadResult UnionSheetModel::start()
{
    if (!m_document)
        return LoadResult::missingFrame;
    const auto first = findFrame(*m_document, m_frame1);
    const auto second = findFrame(*m_document, m_frame2);
    if (!first || !second)
        return LoadResult::missingFrame;
    if (!sameSourceLocation(*first, *second)) {
        postDocumentAlert(*m_document, tr("Cannot perform union"), tr("Unions from different sources is not supported yet."));
        return LoadResult::differentLocations;
    }
    const auto columns1 = previewColumns(*first);
    const auto columns2 = previewColumns(*second);
    if (!columns1 || !columns2)
        return LoadResult::notComputed;
    m_name1 = first->flowDataFrame()->name();
    m_name2 = second->flowDataFrame()->name();
    m_columns1 = *columns1;
    m_columns2 = *columns2;
    // Without a schema m_schemaNames1 is not filled here, and with no names order leaves the rows
    // in the engine's sequence.
    if (const auto schema = schemaColumns(*first)) {
        m_schemaNames1.emplace();
        for (const MergeFramesColumn& column : *schema)
            m_schemaNames1->push_back(column.name);
    }
    m_error.clear();
    const auto taken = snapshot();
    if (!taken) {
        emit changed();
        return LoadResult::loading;
    }
    m_loading = true;
    struct Answer {
        unionMapping::Rows rows;
        std::optional<QString> error;
    };
    // Owned by both lambdas, so it outlives whichever of them goes first. The worker fills it in
    // and the handler reads it afterwards.
    auto answer = std::make_shared<Answer>();
    auto work = WorkItem::create([taken, answer](const WorkItem&) {
        try {
            answer->rows = taken->engine->getUnionColumnMappingSuggestions(
                taken->frame1, taken->frame2, taken->credentials->reload());
        } catch (const std::exception& error) {
            answer->error = messageOf(error);
        }
    });
    work->notify(this, [this, answer] {
        m_loading = false;
        if (answer->error) {
            fail(*answer->error);
        } else {
            m_rows = std::move(answer->rows);
            unionMapping::order(m_rows, m_schemaNames1);
            m_loaded = true;
        }
        emit changed();
    });
    work->start();
    emit changed();
    return LoadResult::loading;
}

// An empty list means nothing changed, so there is no signal and no engine call. Otherwise the new
// pairs are announced at once, still with their earlier types, and updateTypes corrects those.
void UnionSheetModel::chooseColumn(const Uuid& rowId, int side, const std::optional<std::string>& column)
{
    const std::vector<Uuid> touched = unionMapping::chooseColumn(m_rows, rowId, side, column);
    if (touched.empty())
        return;
    emit changed();
    updateTypes(touched);
}

// A row with both columns needs the engine to find the common type, while a row with one column
// takes that column's own type right away. Clearing side 1 of (id, id) leaves (none, id) and (id,
// none), and both are settled here without a request.
void UnionSheetModel::updateTypes(const std::vector<Uuid>& ids)
{
    m_error.clear();
    const auto typeOf = [](const std::vector<MergeFramesColumn>& columns, const std::string& name) {
        const auto found = std::find_if(columns.begin(), columns.end(), [&](const MergeFramesColumn& c) { return c.name == name; });
        return found == columns.end() ? std::nullopt : std::optional<CastableType>(found->castableType);
    };
    // One question to the engine and its answer: the worker fills in type or error, and the other
    // fields are set before it starts.
    struct Pair {
        Uuid row;
        uint64_t request;
        std::string column1;
        std::string column2;
        std::optional<CastableType> type;
        std::optional<QString> error;
    };
    auto pairs = std::make_shared<std::vector<Pair>>();
    bool changedNow = false;
    for (const Uuid& id : ids) {
        const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const UnionColumnMatchSuggestion& r) { return r.id() == id; });
        // The edit may have erased a touched row.
        if (row == m_rows.end())
            continue;
        if (row->column1 && row->column2) {
            // The new number replaces the row's previous one. If a row asks as 4 and again as 5,
            // answer 4 no longer matches and is ignored.
            const uint64_t request = m_nextRequest++;
            m_pendingTypes[id] = request;
            pairs->push_back({id, request, *row->column1, *row->column2, std::nullopt, std::nullopt});
            continue;
        }
        m_pendingTypes.erase(id); // an older engine answer no longer applies
        std::optional<CastableType> own;
        if (row->column1)
            own = typeOf(m_columns1, *row->column1);
        else if (row->column2)
            own = typeOf(m_columns2, *row->column2);
        if (own) {
            row->finalType = *own;
            changedNow = true;
        }
    }
    if (changedNow)
        emit changed();
    if (pairs->empty())
        return;
    const auto taken = snapshot();
    // No handler will run for these requests, so their entries have to be withdrawn here.
    if (!taken) {
        for (const Pair& pair : *pairs)
            m_pendingTypes.erase(pair.row);
        emit changed();
        return;
    }
    auto work = WorkItem::create([taken, pairs](const WorkItem&) {
        const ExternalCredentials credentials = taken->credentials->reload();
        for (Pair& pair : *pairs) {
            // Caught for each pair, so that one failure does not cost the other rows their types.
            try {
                pair.type = taken->engine->getFinalUnionType(taken->frame1, taken->frame2, pair.column1, pair.column2, credentials);
            } catch (const std::exception& error) {
                pair.error = messageOf(error);
            }
        }
    });
    work->notify(this, [this, pairs] {
        for (const Pair& pair : *pairs) {
            const auto pending = m_pendingTypes.find(pair.row);
            if (pending == m_pendingTypes.end() || pending->second != pair.request)
                continue; // superseded by a newer request for this row
            m_pendingTypes.erase(pending);
            if (pair.error) {
                fail(*pair.error);
                continue;
            }
            // The row is searched for again because m_rows may have changed during the call. The
            // type is applied if the row still holds the very pair that was asked about.
            const auto row = std::find_if(m_rows.begin(), m_rows.end(),
                [&](const UnionColumnMatchSuggestion& r) { return r.id() == pair.row; });
            if (row != m_rows.end() && row->column1 == pair.column1 && row->column2 == pair.column2 && pair.type)
                row->finalType = *pair.type;
        }
        emit changed();
    });
    work->start();
    emit changed();
}

void UnionSheetModel::create()
{
    if (!m_document || !canCreate())
        return;
    // Unlike the join's confirm, this calls the command directly instead of posting it.
    createUnionFrame(*m_document, m_frame1, m_frame2, m_rows, showMergedFrame(*m_document));
}

} // namespace vorn
