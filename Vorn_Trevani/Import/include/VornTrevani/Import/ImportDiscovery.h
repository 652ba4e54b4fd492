#pragma once
// Import discovery: a local CSV or TSV file that failed to load with the
// engine's default settings, searched for settings that read it.
//
// importDiscoveryCandidate decides whether a frame's failure is one that
// discovery can retry (the frame's error card offers it then, for a fresh
// file as much as for one read with options). ImportDiscoveryController
// runs one discovery session of the document's CSV discovery engine step by
// step on a pool thread, hands each step to the main thread, and ends in
// success (the options found), failure (the engine's explanation) or a
// cancel. Import writes the options into the frame's local source as one
// undoable change and computes the frame again; cancelling leaves the frame
// as it was.
//
// Main thread only; the session's steps run on the pool.

#include <VornCore/Errors/VornError.h>
#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Sources/CSVDiscovery.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vorn {

class DataFrame;
class Document;

struct ImportDiscoveryCandidate {
    QString path; // the frame's local file
    VornError error;
};

// Tested in this order, the first that fails gives none: the error is a
// VornError; its category is not `file`; the frame reads a local file whose
// extension, lower-cased, is "csv" or "tsv"; and the error is the failed
// materialization ("error.materialization.failed"), the failed schema
// ("error.schema.fetch_failed"), of the `csv` category, or its message and
// description mention "csv", "invalid input", "invalid unicode", "sniff",
// "delimiter" or "encoding" (ignoring case).
[[nodiscard]] std::optional<ImportDiscoveryCandidate> importDiscoveryCandidate(
    const DataFrame& frame, const std::exception& error);

// "Checking text encodings…", "Detecting the file's format…", "Trying column
// separators…", "Trying quoting styles…", "Looking for a header row…",
// "Attempting a tolerant read…", "Finishing up…" (translated).
[[nodiscard]] QString phaseText(CSVDiscoveryPhase phase);

struct ImportDiscoverySuccess {
    CSVSourceOption option;
    std::vector<DiscoveredColumn> columns;
    int64_t sampledRows = 0;
    bool isLenient = false;
    int64_t approxDroppedRows = 0;
};

struct ImportDiscoveryFailure {
    QString message;
    QString errorCode;
    QStringList attemptSummaries;
};

struct ImportDiscoveryDiscovering {};

using ImportDiscoveryState = std::variant<ImportDiscoveryDiscovering, ImportDiscoverySuccess, ImportDiscoveryFailure>;

// The frame reads `option` from now on: its local source keeps its id and
// file and takes the CSV options as the engine found them; one undo (on the
// document's undo manager) restores the previous options. The new source is
// recorded as used, the frame's advisories go and it is computed again.
// False, and nothing changed, when the frame does not read a local file.
bool applyDiscoveredOption(DataFrame& frame, const CSVSourceOption& option, Document& document);

class ImportDiscoveryController final : public QObject {
    Q_OBJECT

public:
    ImportDiscoveryController(QString path, DataFrame* frame, Document* document, QObject* parent = nullptr);
    ~ImportDiscoveryController() override;

    [[nodiscard]] const QString& path() const noexcept { return m_path; }
    [[nodiscard]] const ImportDiscoveryState& state() const noexcept { return m_state; }
    [[nodiscard]] bool isDiscovering() const { return std::holds_alternative<ImportDiscoveryDiscovering>(m_state); }
    // The latest step while discovering: its progress (0 to 1), phase and detail.
    [[nodiscard]] double fraction() const noexcept { return m_fraction; }
    [[nodiscard]] QString phase() const { return phaseText(m_phase); }
    [[nodiscard]] const QString& detail() const noexcept { return m_detail; }

    // Begins the session on the pool; with the document gone, failure at
    // once with empty texts.
    void start();
    // Asks the engine to stop (while discovering); the loop then finishes
    // the session.
    void cancel();
    // In success: writes the options into the frame (applyDiscoveredOption).
    // False when the frame or the document is gone.
    bool importDiscoveredOption();

    // The loop of the pool thread has finished its session.
    [[nodiscard]] bool hasSessionEnded() const noexcept { return m_sessionEnded; }

signals:
    void stepApplied();
    void stateChanged();
    void sessionEnded();

private:
    void applyStep(const CSVDiscoveryStep& step);
    void setState(ImportDiscoveryState state);

    QString m_path;
    QPointer<DataFrame> m_frame;
    QPointer<Document> m_document;
    std::shared_ptr<CSVDiscoverySession> m_session;
    ImportDiscoveryState m_state;
    double m_fraction = 0;
    CSVDiscoveryPhase m_phase = CSVDiscoveryPhase::detectingEncoding;
    QString m_detail;
    bool m_sessionEnded = false;
    // Shared with the loop: false once the controller is gone.
    std::shared_ptr<std::atomic<bool>> m_alive;
};

} // namespace vorn
