/*
 * Records a screen or window into a WebM file with GStreamer. start() reserves a private file,
 * builds the chain of elements and has a separate thread set it playing; bus messages come back to
 * the main thread as busEvent(). stop() sends an end of stream and waits for it to return, because
 * only then has the muxer closed the file. A run ends in complete() or abandon(), both of which
 * tear the pipeline down before they tell anyone. The streaming threads touch the frame count and
 * leave the recorder's other state to the main thread.
 */
#include "VornTrevani/Feedback/FeedbackScreenRecorder.h"

#include "FeedbackLogging.h"
#include "GStreamer.h"
#include "VornTrevani/Feedback/FeedbackRecordingFolder.h"

#include <CVornCore/Support/OwnedDescriptor.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <gst/gst.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <thread>

namespace vorn {

namespace {

// The most the file may come near the room left before the recording stops:
// the muxer's closing index still has to fit.
constexpr qint64 closingMargin = 1LL << 20;
// Between two looks the file grows unwatched, and that growth has to fit into closingMargin
// together with the index.
constexpr int sizeWatchMs = 250;
constexpr int stopDeadlineMs = 10000;

// GStreamer must be initialised first, which is why canRecord() asks gstreamerReady() before it
// comes here. The factory found is a reference of ours and is released again.
bool hasElement(const char* name)
{
    GstElementFactory* factory = gst_element_factory_find(name);
    if (!factory)
        return false;
    gst_object_unref(factory);
    return true;
}

QString errorText(GError* error)
{
    return error && error->message ? QString::fromUtf8(error->message) : QString();
}

} // namespace

bool gstreamerReady()
{
    // The first call initialises GStreamer and the answer is kept for the life of the process, so
    // a failure is not tried again.
    static const bool ready = [] {
        GError* error = nullptr;
        const bool initialised = gst_init_check(nullptr, nullptr, &error);
        if (error) {
            qCInfo(lcFeedback, "GStreamer is not usable: %s", error->message);
            g_error_free(error);
        }
        return initialised;
    }();
    return ready;
}

// Shrinks to fit but never enlarges. With a limit of 1500, 3000×2001 has a scale of 0.5 and gives
// 1500×1000; 1367×769 is within the limit and only becomes 1366×768. An unknown size falls back to
// a square of the limit.
QSize fitRecordingSize(QSize pixels, int maxDimension)
{
    const int width = pixels.width();
    const int height = pixels.height();
    if (width <= 0 || height <= 0)
        return {maxDimension, maxDimension};
    const int longer = std::max(width, height);
    // I420 stores its colour planes at half the width and height, so both sides are rounded down
    // to even numbers.
    const auto even = [](int side) { return side - side % 2; };
    if (longer <= maxDimension)
        return {even(width), even(height)};
    const double scale = double(maxDimension) / double(longer);
    return {even(int(width * scale)), even(int(height * scale))};
}

// The GStreamer pipeline of one recording, and what its streaming threads
// count and tell.
struct FeedbackScreenRecorder::Pipeline {
    GstElement* pipeline = nullptr;
    // Raised on a streaming thread and read on the main thread, hence atomic.
    std::atomic<quint64> frames{0};

    ~Pipeline()
    {
        if (!pipeline)
            return;
        // Stopping joins the streaming threads; only then may the bus forget its handler.
        gst_element_set_state(pipeline, GST_STATE_NULL);
        // Clearing the handler also runs its destroy function, which deletes the Relay set in
        // relayBusMessages().
        GstBus* bus = gst_element_get_bus(pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(pipeline);
    }
};

FeedbackScreenRecorder::FeedbackScreenRecorder(QObject* parent)
    : QObject(parent)
    , m_alive(std::make_shared<std::atomic<bool>>(true))
{
    m_sizeWatch.setInterval(sizeWatchMs);
    connect(&m_sizeWatch, &QTimer::timeout, this, &FeedbackScreenRecorder::watchSize);
    m_stopDeadline.setSingleShot(true);
    m_stopDeadline.setInterval(stopDeadlineMs);
    // Runs when the end of stream has not come back within 10 seconds of stop(). Without it a
    // stuck pipeline would leave the recorder stopping for good.
    connect(&m_stopDeadline, &QTimer::timeout, this, [this] {
        abandon(tr("The recording could not be completed."), QStringLiteral("the file was not finished in time"));
    });
}

FeedbackScreenRecorder::~FeedbackScreenRecorder()
{
    // Events may still be queued in the application object; they read this flag before they touch
    // the recorder, so it is cleared first.
    m_alive->store(false);
    // complete() drops the pipeline, so a pipeline still here means an unfinished file. A finished
    // one is left alone, as it may already be attached.
    const bool unfinished = bool(m_pipeline);
    m_pipeline.reset();
    if (unfinished)
        removeFeedbackRecording(m_outputPath);
}

bool FeedbackScreenRecorder::canRecord(ScreenCaptureSource::Kind kind)
{
    if (!gstreamerReady())
        return false;
    // The list has to match what RecordingElements::make() creates, or a recording passes here and
    // fails later in buildPipeline().
    const char* source = kind == ScreenCaptureSource::Kind::x11 ? "ximagesrc" : "pipewiresrc";
    for (const char* name : {source, "videorate", "videoconvert", "videoscale", "capsfilter", "queue", "vp8enc", "webmmux", "filesink"})
        if (!hasElement(name))
            return false;
    return true;
}

namespace {

// The recording's elements, from the capture to the file, in the order
// they are linked.
struct RecordingElements {
    // Plain pointers without ownership: unrefMade() releases the elements if one is missing, and
    // once they are in the pipeline the pipeline owns them.
    GstElement* capture;
    GstElement* sourceCaps;
    GstElement* rate;
    GstElement* convert;
    GstElement* scale;
    GstElement* outputCaps;
    GstElement* queue;
    GstElement* encoder;
    GstElement* muxer;
    GstElement* sink;

    static RecordingElements make(ScreenCaptureSource::Kind kind)
    {
        // Gives null when the plugin is missing; allMade() has to be asked before any element is
        // used.
        const auto make = [](const char* factory) { return gst_element_factory_make(factory, nullptr); };
        return {make(kind == ScreenCaptureSource::Kind::x11 ? "ximagesrc" : "pipewiresrc"), make("capsfilter"),
            make("videorate"), make("videoconvert"), make("videoscale"), make("capsfilter"), make("queue"),
            make("vp8enc"), make("webmmux"), make("filesink")};
    }
    [[nodiscard]] std::array<GstElement*, 10> all() const
    {
        return {capture, sourceCaps, rate, convert, scale, outputCaps, queue, encoder, muxer, sink};
    }
    [[nodiscard]] bool allMade() const
    {
        const auto elements = all();
        return std::none_of(elements.begin(), elements.end(), [](GstElement* element) { return element == nullptr; });
    }
    void unrefMade() const
    {
        for (GstElement* element : all())
            if (element)
                gst_object_unref(element);
    }
    // The elements must already be in the same bin, and the closing nullptr ends the argument
    // list.
    [[nodiscard]] bool link() const
    {
        return gst_element_link_many(
            capture, sourceCaps, rate, convert, scale, outputCaps, queue, encoder, muxer, sink, nullptr);
    }
};

void configureCapture(GstElement* capture, const ScreenCaptureSource& source)
{
    if (source.kind == ScreenCaptureSource::Kind::x11) {
        // With no display name given, ximagesrc uses its default display.
        if (!source.display.isEmpty())
            g_object_set(capture, "display-name", source.display.toUtf8().constData(), nullptr);
        // A window of 0 leaves "xid" unset, and ximagesrc then captures the root window.
        if (source.window != 0)
            g_object_set(capture, "xid", guint64(source.window), nullptr);
        g_object_set(capture, "use-damage", FALSE, "show-pointer", TRUE, nullptr);
    } else {
        // The element owns the descriptor it is given.
        const int fd = ::fcntl(source.pipeWireFd, F_DUPFD_CLOEXEC, 0);
        // The element gets a duplicate, so the descriptor in `source` stays with its owner and is
        // not closed along with the pipeline. The node number is passed as text because "path" is
        // a string property.
        g_object_set(capture, "fd", fd, "path", QByteArray::number(source.pipeWireNode).constData(), "do-timestamp", TRUE, nullptr);
    }
}

// Frames at most 30 a second, scaled to `size`, encoded as they come (a
// frame the encoder is still busy for is dropped) into the file at `path`.
void configureEncoding(const RecordingElements& elements, ScreenCaptureSource::Kind kind, QSize size, const QString& path)
{
    // X11 captures only as often as asked; a PipeWire stream's extra frames are dropped.
    GstCaps* rateCaps = gst_caps_from_string(kind == ScreenCaptureSource::Kind::x11 ? "video/x-raw,framerate=30/1" : "video/x-raw");
    // The property takes its own reference to the caps, so ours is released right after.
    g_object_set(elements.sourceCaps, "caps", rateCaps, nullptr);
    gst_caps_unref(rateCaps);
    // drop-only means no frame is ever repeated to fill a gap: a still screen may yield fewer than
    // 30 frames a second.
    g_object_set(elements.rate, "drop-only", TRUE, "max-rate", 30, nullptr);
    // videoconvert and videoscale work towards these caps: the format suits the encoder and the
    // size comes from fitRecordingSize().
    GstCaps* sized = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", "width", G_TYPE_INT, size.width(),
        "height", G_TYPE_INT, size.height(), "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
    g_object_set(elements.outputCaps, "caps", sized, nullptr);
    gst_caps_unref(sized);
    // The queue holds two frames; when a third comes, the oldest is dropped, so a slow encoder
    // does not hold up the capture. Zero switches the byte and time limits off. g_object_set takes
    // variable arguments, so each value must have the exact width of its property, hence the
    // casts.
    g_object_set(elements.queue, "leaky", 2, "max-size-buffers", 2u, "max-size-bytes", 0u, "max-size-time", guint64(0), nullptr);
    // Tuned for speed over compression, since encoding has to keep pace with the screen. At 30
    // frames a second, 60 frames put a keyframe at least every two seconds.
    g_object_set(elements.encoder, "deadline", gint64(1), "cpu-used", 8, "keyframe-max-dist", 60, nullptr);
    g_object_set(elements.sink, "location", QFile::encodeName(path).constData(), nullptr);
}

// Frames that reach the encoder: a recording without one holds nothing.
void countEncodedFrames(GstElement* encoder, std::atomic<quint64>* frames)
{
    GstPad* encoderInput = gst_element_get_static_pad(encoder, "sink");
    gst_pad_add_probe(encoderInput, GST_PAD_PROBE_TYPE_BUFFER,
        [](GstPad*, GstPadProbeInfo*, gpointer counted) -> GstPadProbeReturn {
            // Runs on a streaming thread for each buffer. Relaxed order is enough, as no other
            // data depends on the count.
            static_cast<std::atomic<quint64>*>(counted)->fetch_add(1, std::memory_order_relaxed);
            return GST_PAD_PROBE_OK;
        },
        frames, nullptr);
    gst_object_unref(encoderInput);
}

} // namespace

// Ends in started() or cancelled(), and cancelled() can be emitted before this returns.
// `roomBytes` is what the file may take up at most.
void FeedbackScreenRecorder::start(const ScreenCaptureSource& source, qint64 roomBytes)
{
    // Ends a run still under way without a signal, as the reason is empty. This has to come before
    // m_outputPath is cleared, because abandon() removes the file by that path.
    if (m_pipeline)
        abandon({}, {});
    m_isRecording = false;
    m_stopping = false;
    m_roomBytes = roomBytes;
    m_outputPath.clear(); // a finished recording may be on the form: never touched again
    m_outputSize = fitRecordingSize(source.pixels, maxOutputDimension);

    // Both steps share one failure path. The file comes first because the sink is configured with
    // its path.
    std::optional<SetupFailure> failure = prepareOutputFile(source.kind, roomBytes);
    if (!failure)
        failure = buildPipeline(source);
    if (failure) {
        qCInfo(lcFeedback) << "FeedbackScreenRecorder: Failed to set up the capture —" << failure->detail;
        tearDown();
        // If the failure came before a path was chosen, the path is empty and nothing is removed.
        removeFeedbackRecording(m_outputPath);
        emit cancelled(failure->reason);
        return;
    }
    // The handler has to be in place before playing starts, or early messages would go unheard.
    relayBusMessages();
    startPlaying();
}

std::optional<FeedbackScreenRecorder::SetupFailure> FeedbackScreenRecorder::prepareOutputFile(
    ScreenCaptureSource::Kind kind, qint64 roomBytes)
{
    if (!canRecord(kind))
        return SetupFailure{tr("Screen recording is not available on this system."), QStringLiteral("missing GStreamer elements")};
    // With 1 MiB or less left, watchSize() would stop the recording at its first look.
    if (roomBytes <= closingMargin)
        return SetupFailure{tr("The attachments leave no room for a recording."), QStringLiteral("no room")};
    const std::optional<QString> path = newFeedbackRecordingPath();
    if (!path)
        return SetupFailure{tr("The recording's folder can't be made private."), QStringLiteral("no private folder")};
    // Set before the file is opened, so that start() knows what to remove after a later failure.
    m_outputPath = *path;
    // Made here, only the user's, before the muxer writes into it.
    const cvorn::OwnedDescriptor fd(
        ::open(QFile::encodeName(m_outputPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.isOpen())
        return SetupFailure{tr("The recording's file can't be made."), QStringLiteral("open failed")};
    return std::nullopt;
}

std::optional<FeedbackScreenRecorder::SetupFailure> FeedbackScreenRecorder::buildPipeline(const ScreenCaptureSource& source)
{
    auto pipeline = std::make_unique<Pipeline>();
    pipeline->pipeline = gst_pipeline_new("feedback-recording");
    const RecordingElements elements = RecordingElements::make(source.kind);
    // None of the elements is in the bin yet, so the ones that were made are released by hand. The
    // empty pipeline still goes to m_pipeline, where tearDown() frees it.
    if (!elements.allMade()) {
        elements.unrefMade();
        m_pipeline = std::move(pipeline);
        return SetupFailure{tr("Screen recording is not available on this system."), QStringLiteral("an element could not be made")};
    }
    configureCapture(elements.capture, source);
    configureEncoding(elements, source.kind, m_outputSize, m_outputPath);
    // From here the bin owns the elements: a failed link needs no release of its own, as dropping
    // the pipeline frees them.
    for (GstElement* element : elements.all())
        gst_bin_add(GST_BIN(pipeline->pipeline), element);
    const bool linked = elements.link();
    m_pipeline = std::move(pipeline);
    if (!linked)
        return SetupFailure{tr("Screen recording is not available on this system."), QStringLiteral("the pipeline could not be linked")};
    // The counter lives in the heap object that m_pipeline now owns, so its address holds for as
    // long as the pipeline can run.
    countEncodedFrames(elements.encoder, &m_pipeline->frames);
    return std::nullopt;
}

void FeedbackScreenRecorder::relayBusMessages()
{
    // The bus speaks on the streaming threads; what matters is handed to
    // the main thread, where this object may have gone meanwhile.
    struct Relay {
        FeedbackScreenRecorder* recorder;
        std::shared_ptr<std::atomic<bool>> alive;
        GstElement* pipeline;
    };
    GstBus* bus = gst_element_get_bus(m_pipeline->pipeline);
    gst_bus_set_sync_handler(bus,
        [](GstBus*, GstMessage* message, gpointer data) -> GstBusSyncReply {
            const auto* relay = static_cast<const Relay*>(data);
            QString detail;
            if (const std::optional<BusEvent> event = busEventOf(message, relay->pipeline, detail)) {
                // Posted to the application object, not the recorder, since the recorder may be
                // deleted while the call waits. The lambda carries copies and checks `alive` on
                // the main thread before it uses the pointer.
                QMetaObject::invokeMethod(QCoreApplication::instance(),
                    [recorder = relay->recorder, alive = relay->alive, event = *event, detail] {
                        if (alive->load())
                            recorder->busEvent(event, detail);
                    },
                    Qt::QueuedConnection);
            }
            // A handler that answers GST_BUS_DROP has to release the message itself. Nothing reads
            // the bus queue, so messages passed on would pile up there.
            gst_message_unref(message);
            return GST_BUS_DROP;
        },
        new Relay{this, m_alive, m_pipeline->pipeline}, [](gpointer data) { delete static_cast<Relay*>(data); });
    gst_object_unref(bus);
}

// Picks out the messages that matter to busEvent(); `detail` is filled for an error only. Called
// on the thread that posted the message, so it must not touch the recorder.
std::optional<FeedbackScreenRecorder::BusEvent> FeedbackScreenRecorder::busEventOf(
    GstMessage* message, GstElement* pipeline, QString& detail)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        return BusEvent::endOfStream;
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        detail = errorText(error);
        g_clear_error(&error);
        return BusEvent::error;
    }
    case GST_MESSAGE_STATE_CHANGED:
        // Each element reports its own state changes; only the pipeline's says that the whole
        // chain is playing.
        if (GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline)) {
            GstState state = GST_STATE_NULL;
            gst_message_parse_state_changed(message, nullptr, &state, nullptr);
            if (state == GST_STATE_PLAYING)
                return BusEvent::playing;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void FeedbackScreenRecorder::startPlaying()
{
    // A capture may take its time to open (PipeWire waits up to half a
    // minute for a remote that never answers): it starts off the main thread.
    std::thread([pipeline = GST_ELEMENT(gst_object_ref(m_pipeline->pipeline)), recorder = this, alive = m_alive] {
        // Any result but failure counts as under way, and the bus tells the rest. The reference
        // taken for this thread keeps the pipeline valid even if the recorder drops its own.
        if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [recorder, alive, pipeline] {
                // A newer run may have replaced the pipeline by now. Comparing addresses is
                // reliable because the reference is released only afterwards, so the address can't
                // have been reused.
                if (alive->load() && recorder->m_pipeline && recorder->m_pipeline->pipeline == pipeline)
                    recorder->busEvent(BusEvent::error, QStringLiteral("the capture did not start"));
                gst_object_unref(pipeline);
            }, Qt::QueuedConnection);
            return;
        }
        gst_object_unref(pipeline);
    }).detach();
}

void FeedbackScreenRecorder::busEvent(BusEvent event, const QString& detail)
{
    // A failed start can be told twice, by the bus and by the starting thread. The first report
    // drops the pipeline and the second ends here.
    if (!m_pipeline)
        return;
    switch (event) {
    case BusEvent::playing:
        // The flags keep started() to one emission per run, even if the pipeline reports playing
        // again.
        if (!m_isRecording && !m_stopping) {
            m_isRecording = true;
            m_sizeWatch.start();
            emit started();
        }
        return;
    case BusEvent::endOfStream:
        if (m_stopping)
            complete();
        return;
    case BusEvent::error:
        // An error while stopping also discards the file, since its index may be incomplete. Only
        // the wording depends on whether the recording had begun.
        if (m_isRecording || m_stopping)
            abandon(tr("The recording stopped: %1").arg(detail), detail);
        else
            abandon(tr("The screen can't be captured: %1").arg(detail), detail);
        return;
    }
}

// Only asks for the end; finished() or cancelled() follows later. Before started(), or on a second
// call, it does nothing.
void FeedbackScreenRecorder::stop()
{
    if (!m_isRecording)
        return;
    m_isRecording = false;
    m_stopping = true;
    m_sizeWatch.stop();
    // The end of the stream lets the muxer write its index: the file is
    // complete once it has passed the sink.
    gst_element_send_event(m_pipeline->pipeline, gst_event_new_eos());
    m_stopDeadline.start();
}

void FeedbackScreenRecorder::watchSize()
{
    if (!m_isRecording)
        return;
    // With 10 MiB of room the recording stops once the file reaches 9 MiB. It ends through stop(),
    // so what was recorded so far is kept.
    if (QFileInfo(m_outputPath).size() + closingMargin >= m_roomBytes)
        stop();
}

void FeedbackScreenRecorder::complete()
{
    m_stopDeadline.stop();
    // Read before tearDown(), which destroys the counter together with the pipeline.
    const quint64 frames = m_pipeline ? m_pipeline->frames.load() : 0;
    tearDown();
    // Size alone does not prove a picture, since the container's own data takes room as well.
    if (frames == 0 || QFileInfo(m_outputPath).size() == 0) {
        removeFeedbackRecording(m_outputPath);
        emit cancelled(tr("The recording holds no picture."));
        return;
    }
    // From here the file belongs to whoever receives the path; the pipeline is gone, so the
    // destructor leaves the file in place.
    emit finished(m_outputPath);
}

// Ends a run and discards its file. An empty `reason` keeps it silent towards listeners, an empty
// `logDetail` towards the log.
void FeedbackScreenRecorder::abandon(const QString& reason, const QString& logDetail)
{
    if (!logDetail.isEmpty())
        qCInfo(lcFeedback) << "FeedbackScreenRecorder: The recording ended —" << logDetail;
    m_stopDeadline.stop();
    // The pipeline goes first, so that nothing writes to the file any more when it is removed.
    tearDown();
    removeFeedbackRecording(m_outputPath);
    if (!reason.isEmpty())
        emit cancelled(reason);
}

// Leaves m_stopDeadline alone: complete() and abandon() stop it themselves before they call this.
void FeedbackScreenRecorder::tearDown()
{
    m_sizeWatch.stop();
    m_isRecording = false;
    m_stopping = false;
    m_pipeline.reset();
}

} // namespace vorn
