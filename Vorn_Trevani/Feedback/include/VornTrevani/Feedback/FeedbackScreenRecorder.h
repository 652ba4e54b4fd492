#pragma once
// Records what the user chose to share (the whole screen or one window) into
// a WebM file (VP8) for a feedback entry. The capture is GStreamer's: an X11
// screen or window read by ximagesrc, or a PipeWire stream the desktop's
// screen-cast portal handed over (the portal's dialog is the user's choice and
// consent; see ScreenCastPortal). The longer side is at most 1280 pixels, at
// most 30 frames a second; frames the encoder can't take at once are dropped,
// never queued.
//
// Recordings are written to the private recording folder (see
// FeedbackRecordingFolder.h). A recording stops by itself before it would
// outgrow the room the entry's attachments leave; one that holds no picture
// or whose file could not be completed ends as cancelled, with the reason,
// and its file is removed.
//
// Main thread only; the signals come on the main thread.

#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

// GStreamer's own, kept out of the header.
typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

namespace vorn {

// The size a recording of `pixels` is made at: each side even, the longer at
// most `maxDimension`, the aspect kept; a side of 0 or less records square.
[[nodiscard]] QSize fitRecordingSize(QSize pixels, int maxDimension = 1280);

// What is captured.
struct ScreenCaptureSource {
    enum class Kind { x11, pipeWire };
    Kind kind = Kind::x11;
    QSize pixels;           // the content's size in pixels
    // X11: the display ("" for $DISPLAY) and a window (0: the whole screen).
    QString display;
    quint64 window = 0;
    // PipeWire: the remote's descriptor (the recorder takes its own copy) and the stream's node.
    int pipeWireFd = -1;
    quint32 pipeWireNode = 0;
};

class FeedbackScreenRecorder final : public QObject {
    Q_OBJECT

public:
    explicit FeedbackScreenRecorder(QObject* parent = nullptr);
    ~FeedbackScreenRecorder() override;

    // Whether GStreamer and the elements a recording needs are here
    // (`kind`'s source among them).
    [[nodiscard]] static bool canRecord(ScreenCaptureSource::Kind kind);

    // Starts recording `source` into a new file of the recording folder,
    // stopping by itself before the file reaches `roomBytes`. Ends in
    // started() or cancelled(reason). A recording still running is stopped
    // and its file dropped.
    void start(const ScreenCaptureSource& source, qint64 roomBytes);
    // Ends the recording: finished(path) once the file is complete. Does
    // nothing unless recording; a second call does nothing.
    void stop();

    [[nodiscard]] bool isRecording() const noexcept { return m_isRecording; }
    [[nodiscard]] QString outputPath() const { return m_outputPath; }
    [[nodiscard]] QSize outputSize() const noexcept { return m_outputSize; }
    static constexpr int maxOutputDimension = 1280;

signals:
    void started();
    void finished(const QString& path);
    // The capture could not be set up or started, or the recording holds
    // nothing usable; `reason` is for the user.
    void cancelled(const QString& reason);

private:
    struct Pipeline;
    enum class BusEvent { playing, endOfStream, error };
    // Why a recording could not be set up: the text the person reads and
    // the log's detail.
    struct SetupFailure {
        QString reason;
        QString detail;
    };
    // The checks before a recording, then its file, made empty and private.
    std::optional<SetupFailure> prepareOutputFile(ScreenCaptureSource::Kind kind, qint64 roomBytes);
    // The pipeline from the capture to the file, linked (kept in
    // m_pipeline, to be torn down, as soon as it is made).
    std::optional<SetupFailure> buildPipeline(const ScreenCaptureSource& source);
    void relayBusMessages();
    // The bus message's event for the recording, if any (an error's text in `detail`).
    static std::optional<BusEvent> busEventOf(GstMessage* message, GstElement* pipeline, QString& detail);
    void startPlaying();
    void busEvent(BusEvent event, const QString& detail);
    void watchSize();
    void complete();
    void abandon(const QString& reason, const QString& logDetail);
    void tearDown();

    std::unique_ptr<Pipeline> m_pipeline;
    // Cleared when this object goes, read on the main thread by the bus's relays.
    std::shared_ptr<std::atomic<bool>> m_alive;
    QTimer m_sizeWatch;
    QTimer m_stopDeadline;
    QString m_outputPath;
    QSize m_outputSize;
    qint64 m_roomBytes = 0;
    bool m_isRecording = false;
    bool m_stopping = false;
};

} // namespace vorn
