/*
 * Gathers column names and short cell texts from a frame, computes a grounding from them on a
 * background thread and publishes it on the main thread. requestForFrame skips a frame whose
 * inputs have not changed, and request starts the job. Each request and each clear raises
 * m_generation, so only the latest request can publish its result.
 */
#include "VornTrevani/IntelligencePanel/IntelligenceRouteGrounder.h"

#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Preview/Schema.h>

#include <VornTrevani/Document/FrameState.h>
#include <VornTrevani/Platform/BackgroundPool.h>
#include <VornTrevani/Platform/MainThread.h>

#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace vorn {

namespace {

// Characters, not bytes: a cell in an accented language counts as it reads.
size_t characterCount(const std::string& text)
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. "é" is C3 A9: C3
        // counts, A9 masked with C0 gives 80 and does not, so the result is 1.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool isShortCell(const std::optional<std::string>& text)
{
    // Absent and empty cells are refused; a cell of exactly longestCellText characters still
    // passes.
    return text && !text->empty() && characterCount(*text) <= IntelligenceRouteGrounder::longestCellText;
}

template <class Shared>
bool sameObject(const std::weak_ptr<const void>& held, const Shared& current)
{
    // An expired reference locks to null, so it never matches a live object, even one at the same
    // address. Holding weak references also keeps old previews from being kept alive just for this
    // comparison.
    const std::shared_ptr<const void> locked = held.lock();
    return locked.get() == static_cast<const void*>(current.get()) && (locked != nullptr) == (current != nullptr);
}

} // namespace

std::vector<std::string> IntelligenceRouteGrounder::groundingTexts(
    const Schema* schema, ArrowPreviewData* streamed, const AnyMaterializedFrame* materialized)
{
    std::vector<std::string> texts;
    // The limit covers names and cells together. Schema names go in first, so a table with
    // maxTexts or more columns yields names only.
    const auto full = [&texts] { return texts.size() >= maxTexts; };
    if (schema)
        for (const SchemaItem& column : schema->columns) {
            if (full())
                return texts;
            texts.push_back(column.name);
        }
    if (streamed) {
        // Rows already read only: a row beyond them would pull the next
        // batch from the engine here, on the main thread.
        const int64_t rows = std::min({streamed->nRows(), streamed->consumedRows(), maxPreviewRows});
        const std::vector<ArrowPreviewData::Column>& columns = streamed->columns();
        for (size_t c = 0; c < columns.size(); ++c) {
            // "u" and "U" are the Arrow formats for UTF-8 strings with 32-bit and 64-bit offsets;
            // columns of other formats add neither name nor cells here.
            if (columns[c].format != "u" && columns[c].format != "U")
                continue;
            if (full())
                return texts;
            // A name already taken from the schema is added again, and both copies count towards
            // maxTexts.
            texts.push_back(columns[c].name);
            for (int64_t row = 0; row < rows && !full(); ++row)
                if (std::optional<std::string> cell = streamed->stringValue(static_cast<int64_t>(c), row); isShortCell(cell))
                    texts.push_back(std::move(*cell));
        }
        return texts;
    }
    // Reached only without a streamed preview, which returns above even if it gave no cells.
    if (materialized) {
        const int64_t rows = std::min(materialized->nRows(), maxPreviewRows);
        // Goes column by column, so when the limit is hit the later columns are the ones left out.
        for (int64_t c = 0; c < materialized->nColumns(); ++c)
            for (int64_t row = 0; row < rows; ++row) {
                if (full())
                    return texts;
                if (CellText cell = materialized->getStringAt(c, row); cell.first && isShortCell(cell.second))
                    texts.push_back(std::move(*cell.second));
            }
    }
    return texts;
}

std::vector<std::string> IntelligenceRouteGrounder::groundingTexts(const FrameState& state)
{
    return groundingTexts(state.schema.get(), state.arrowPreview.get(), state.preview.get());
}

IntelligenceRouteGrounder::IntelligenceRouteGrounder(Compute compute, QObject* parent)
    : QObject(parent)
    , m_compute(std::move(compute))
{
}

// Without a classifier the grounding is empty, but groundingReady is still emitted. The lambda
// shares ownership, so the classifier lives as long as any copy of the compute function.
IntelligenceRouteGrounder::IntelligenceRouteGrounder(std::shared_ptr<const IntelligenceRouteClassifier> classifier, QObject* parent)
    : IntelligenceRouteGrounder(
          [classifier = std::move(classifier)](const std::vector<std::string>& texts) {
              return classifier ? classifier->grounding(texts) : IntelligenceRouteGrounding{};
          },
          parent)
{
}

IntelligenceRouteGrounder::~IntelligenceRouteGrounder() = default;

void IntelligenceRouteGrounder::request(std::vector<std::string> texts)
{
    if (texts.size() > maxTexts)
        texts.resize(maxTexts);
    const uint64_t generation = ++m_generation;
    const QPointer<IntelligenceRouteGrounder> self(this);
    // The job gets its own copy of m_compute and never touches the grounder on the worker thread;
    // self is examined only back on the main thread.
    backgroundPool().start([compute = m_compute, texts = std::move(texts), generation, self] {
        auto grounding = std::make_shared<const IntelligenceRouteGrounding>(compute(texts));
        postToMain([self, generation, grounding = std::move(grounding)]() mutable {
            // If request 6 starts while 5 is still computing, the result of 5 finds m_generation
            // at 6 and is dropped, whichever finishes first.
            if (!self || self->m_generation != generation)
                return; // a newer request, or cleared
            self->m_grounding = std::move(grounding);
            emit self->groundingReady();
        });
    });
}

void IntelligenceRouteGrounder::requestForFrame(const Uuid& frameId, const FrameState& state)
{
    const int64_t streamedRows = state.arrowPreview ? state.arrowPreview->consumedRows() : 0;
    // The row count is compared after capping at maxPreviewRows, because rows beyond it are never
    // read. If the cap were 50, going from 20 to 40 rows would ask again, but from 60 to 80 would
    // compare 50 with 50 and return.
    if (m_grounded && m_grounded->frameId == frameId && sameObject(m_grounded->schema, state.schema) &&
        sameObject(m_grounded->streamed, state.arrowPreview) && sameObject(m_grounded->materialized, state.preview) &&
        m_grounded->streamedRows == std::min(streamedRows, maxPreviewRows))
        return;
    // Recorded before the result exists, so a repeated call with the same inputs does not start a
    // second job while the first runs.
    m_grounded = Grounded{frameId, state.schema, state.arrowPreview, state.preview, std::min(streamedRows, maxPreviewRows)};
    request(groundingTexts(state));
}

void IntelligenceRouteGrounder::clear()
{
    // Makes the result of a job still running arrive as outdated. Resetting m_grounded as well
    // lets the same unchanged frame be requested again.
    ++m_generation;
    m_grounding.reset();
    m_grounded.reset();
}

} // namespace vorn
