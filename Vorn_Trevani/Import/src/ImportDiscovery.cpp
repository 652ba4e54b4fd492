/*
 * Recovers from a CSV or TSV file that failed to load by searching for read options that work. A
 * free function first decides whether a thrown error deserves the search. The controller then runs
 * a discovery session step by step on a pool thread and posts the steps to the main thread, where
 * they become progress fields or a final state. Once that state is a success, the found option can
 * be put into the frame as a new flow with the old identity. The session and an atomic flag are
 * shared with the worker, so both outlive a controller destroyed in the middle of a run.
 */
#include "VornTrevani/Import/ImportDiscovery.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Pipeline/FramePipeline.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QThreadPool>

#include <array>

namespace vorn {

namespace {

struct DiscoveryTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ImportDiscovery)
};

QStringList texts(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& line : lines)
        out.append(QString::fromStdString(line));
    return out;
}

} // namespace

// Returns the path and error when discovery is worth offering, and nullopt otherwise. The checks
// run from firm exclusions to loose matches: error type, file errors, local source, extension, and
// last the error's code, category or wording.
std::optional<ImportDiscoveryCandidate> importDiscoveryCandidate(const DataFrame& frame, const std::exception& thrown)
{
    const auto* error = dynamic_cast<const VornError*>(&thrown);
    if (!error)
        return std::nullopt;
    // An error without a category passes the next test, since an empty optional equals no
    // category, and is judged by its code or text below.
    const std::optional<VornError::Category> category = error->category();
    if (category == VornError::Category::file)
        return std::nullopt;
    const FlowDataFramePtr& flow = frame.flowDataFrame();
    const LocalFlowSource* source = flow ? flow->source().as<LocalFlowSource>() : nullptr;
    if (!source)
        return std::nullopt;
    const QString path = QString::fromStdString(source->url().path());
    // Only the part after the last dot counts, in lower case: "Data.CSV" passes, while
    // "data.csv.gz" yields "gz" and is refused.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension != QLatin1String("csv") && extension != QLatin1String("tsv"))
        return std::nullopt;
    const std::string& code = error->errorCode();
    bool qualifies = code == "error.materialization.failed" || code == "error.schema.fetch_failed"
        || category == VornError::Category::csv;
    // The wording is searched only when code and category decided nothing. Message and description
    // are joined and lowered, so the words in the list must stay lower case: "Invalid Input Error"
    // matches "invalid input".
    if (!qualifies) {
        const QString text
            = QString::fromStdString(error->message() + " " + error->errorDescription()).toLower();
        static const std::array<const char*, 6> words
            = {"csv", "invalid input", "invalid unicode", "sniff", "delimiter", "encoding"};
        for (const char* word : words)
            if (text.contains(QLatin1String(word)))
                qualifies = true;
    }
    if (!qualifies)
        return std::nullopt;
    return ImportDiscoveryCandidate{path, *error};
}

// The finalizing phase leaves the switch and shares the closing text with any value outside the
// enum, so the result is never empty.
QString phaseText(CSVDiscoveryPhase phase)
{
    switch (phase) {
    case CSVDiscoveryPhase::detectingEncoding: return DiscoveryTexts::tr("Checking text encodings…");
    case CSVDiscoveryPhase::sniffing: return DiscoveryTexts::tr("Detecting the file's format…");
    case CSVDiscoveryPhase::tryingDelimiters: return DiscoveryTexts::tr("Trying column separators…");
    case CSVDiscoveryPhase::tryingQuoting: return DiscoveryTexts::tr("Trying quoting styles…");
    case CSVDiscoveryPhase::tryingHeaderSkip: return DiscoveryTexts::tr("Looking for a header row…");
    case CSVDiscoveryPhase::lenientFallback: return DiscoveryTexts::tr("Attempting a tolerant read…");
    case CSVDiscoveryPhase::finalizing: break;
    }
    return DiscoveryTexts::tr("Finishing up…");
}

// Returns false and changes nothing when the frame has no flow or its source is not a local file.
bool applyDiscoveredOption(DataFrame& frame, const CSVSourceOption& option, Document& document)
{
    // Holds its own pointer to the old flow, because the source and the fields copied below are
    // still read from it while the replacement is built.
    const FlowDataFramePtr flow = frame.flowDataFrame();
    const LocalFlowSource* source = flow ? flow->source().as<LocalFlowSource>() : nullptr;
    if (!source)
        return false;
    LocalFlowSource repaired = *source;
    repaired.setSourceOption(AnySourceOption(option));
    const AnyFlowSource wrapped(repaired);
    // Keeping id, name and transforms means only the source's read option differs from the old
    // flow.
    auto replacement = FlowDataFrame::make(flow->id(), flow->name(), wrapped, flow->transforms());
    // One undoable change; the frame's advisories go and it computes again.
    FramePipeline::applyImportOptions(frame, std::move(replacement), &document.undoManager());
    document.sourcesManager()->addUsedSource(wrapped);
    return true;
}

ImportDiscoveryController::ImportDiscoveryController(QString path, DataFrame* frame, Document* document, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_frame(frame)
    , m_document(document)
    , m_alive(std::make_shared<std::atomic<bool>>(true))
{
}

ImportDiscoveryController::~ImportDiscoveryController()
{
    *m_alive = false;
    // The engine stops the step it runs; the loop then finishes the session.
    if (m_session && !m_sessionEnded)
        m_session->cancel();
}

// Without a document or engine the run ends at once in a failure with no message, code or
// attempts, and no worker starts.
void ImportDiscoveryController::start()
{
    const DocumentCoreEngineManager* engines = m_document ? coreEngineManager(*m_document) : nullptr;
    if (!engines || !engines->csvDiscoveryEngine()) {
        setState(ImportDiscoveryFailure{});
        return;
    }
    m_session = engines->csvDiscoveryEngine()->makeDiscoverySession(
        FileUrl(QFileInfo(m_path).absoluteFilePath().toStdString()));
    // The worker carries this pointer but tests it only inside the posted calls, on the main
    // thread. Off that thread it relies on the shared flag instead.
    QPointer<ImportDiscoveryController> self(this);
    backgroundPool().start([session = m_session, alive = m_alive, self] {
        // Each step goes to the main thread before `done` is tested, so the
        // step with the result reaches a controller that is still there.
        while (*alive) {
            CSVDiscoveryStep step = session->step();
            // Read before the step is moved into the posted call; afterwards its content belongs
            // to that call.
            const bool done = step.done;
            postToMain([self, step = std::move(step)] {
                if (self)
                    self->applyStep(step);
            });
            if (done)
                break;
        }
        // Reached both after a finished step and after the controller has gone, so the session is
        // finished in either case.
        session->finish();
        postToMain([self] {
            if (!self)
                return;
            // From here on the destructor no longer cancels the session.
            self->m_sessionEnded = true;
            emit self->sessionEnded();
        });
    });
}

// Only asks the session to stop. The state is left alone here, and the worker's loop ends when a
// step reports done.
void ImportDiscoveryController::cancel()
{
    if (isDiscovering() && m_session)
        m_session->cancel();
}

void ImportDiscoveryController::applyStep(const CSVDiscoveryStep& step)
{
    if (!step.result) {
        // Progress that arrives after a final state is dropped, so it cannot overwrite the phase
        // and detail.
        if (!isDiscovering())
            return;
        m_fraction = step.fraction;
        m_phase = step.phase;
        m_detail = QString::fromStdString(step.detail);
        emit stepApplied();
        return;
    }
    std::visit(
        [this](const auto& result) {
            using Result = std::decay_t<decltype(result)>;
            // The last two values mark a strict read: not lenient, and zero rows dropped. The
            // lenient branch passes true and the approximate count.
            if constexpr (std::is_same_v<Result, CSVDiscoveryResult::Success>)
                setState(ImportDiscoverySuccess{result.option, result.columns, result.sampledRows, false, 0});
            else if constexpr (std::is_same_v<Result, CSVDiscoveryResult::Lenient>)
                setState(ImportDiscoverySuccess{
                    result.option, result.columns, result.sampledRows, true, result.approxDroppedRows});
            else if constexpr (std::is_same_v<Result, CSVDiscoveryResult::Failure>)
                setState(ImportDiscoveryFailure{QString::fromStdString(result.message),
                    QString::fromStdString(result.errorCode), texts(result.attemptSummaries)});
            // A cancelled run changes nothing: the sheet has ended already.
        },
        step.result->value);
}

void ImportDiscoveryController::setState(ImportDiscoveryState state)
{
    m_state = std::move(state);
    emit stateChanged();
}

// Works only from a success state while frame and document both still exist; otherwise returns
// false without touching either.
bool ImportDiscoveryController::importDiscoveredOption()
{
    const auto* success = std::get_if<ImportDiscoverySuccess>(&m_state);
    if (!success || !m_frame || !m_document)
        return false;
    return applyDiscoveredOption(*m_frame, success->option, *m_document);
}

} // namespace vorn
