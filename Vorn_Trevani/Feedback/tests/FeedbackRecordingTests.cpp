// Screen recordings for feedback: the size they are made at, their private
// folder, and real recordings of a virtual X display of the test's own
// (Xvfb), read back with GStreamer's decoder.

#include "VornTrevani/Feedback/FeedbackRecordingFolder.h"
#include "VornTrevani/Feedback/FeedbackScreenRecorder.h"
#include "VornTrevani/Feedback/FeedbackVideoFrame.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

namespace vorn {
namespace {

// A longer side above 1280 is brought down to it, and the other side is truncated and then made
// even: 801 x 1280 / 3001 is 341.6, so 341, then 340. Smaller content is not enlarged, as 1000 x
// 701 only loses one row. A size with a side of zero or less gives the full 1280 square.
TEST(FitRecordingSize, KeepsTheAspectWithEvenSidesAndAtMost1280)
{
    struct Case {
        QSize content;
        QSize recorded;
    };
    for (const Case& c : {
             Case{{2880, 1800}, {1280, 800}},
             Case{{3024, 1964}, {1280, 830}}, // 831.3 truncated, then even
             Case{{1000, 701}, {1000, 700}},
             Case{{1280, 1280}, {1280, 1280}},
             Case{{801, 3001}, {340, 1280}},  // the longer side may be the height
             Case{{0, 900}, {1280, 1280}},
             Case{{-4, -4}, {1280, 1280}},
         }) {
        EXPECT_EQ(fitRecordingSize(c.content), c.recorded) << c.content.width() << "x" << c.content.height();
    }
}

// The user's runtime folder, private to each test.
class RecordingFolderTest : public ::testing::Test {
protected:
    // The folder's place is derived from XDG_RUNTIME_DIR, so pointing that at a temporary folder
    // keeps the tests away from the user's real recordings. The former value is kept for TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        m_previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_previous); }

    [[nodiscard]] QString runtime() const { return m_runtime.path(); }
    // Lists whatever files the folder holds, not only those named as recordings, so a stray
    // leftover is noticed too. A refused folder counts as empty.
    [[nodiscard]] static QStringList recordings()
    {
        const std::optional<QString> folder = feedbackRecordingFolder();
        return folder ? QDir(*folder).entryList(QDir::Files) : QStringList{};
    }

private:
    QTemporaryDir m_runtime;
    QByteArray m_previous;
};

TEST_F(RecordingFolderTest, IsPrivateAndOnlyItsRecordingsAreEverRemoved)
{
    const std::optional<QString> folder = feedbackRecordingFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, runtime() + "/feedback-recordings");
    struct stat status {};
    // Looks at the entry itself: stat would follow a link and report its target's mode. The mask
    // below drops the file type, which st_mode also carries.
    ASSERT_EQ(::lstat(QFile::encodeName(*folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    const std::optional<QString> recording = newFeedbackRecordingPath();
    ASSERT_TRUE(recording);
    EXPECT_TRUE(QFileInfo(*recording).fileName().startsWith("feedback-recording-"));
    EXPECT_TRUE(recording->endsWith(".webm"));
    EXPECT_NE(*recording, *newFeedbackRecordingPath());

    const auto write = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    };
    // Each of these two files breaks one rule only: the notes lie in the folder under a foreign
    // name, and the other has a recording's name but lies beside the folder.
    const QString notes = *folder + "/notes.txt";
    const QString outside = runtime() + "/feedback-recording-OUTSIDE.webm";
    for (const QString& path : {*recording, notes, outside})
        write(path);
    EXPECT_TRUE(isFeedbackRecording(*recording));
    EXPECT_FALSE(isFeedbackRecording(notes));
    EXPECT_FALSE(isFeedbackRecording(outside));
    // This path begins with the folder's own text yet leads out of it, so comparing prefixes alone
    // would accept it.
    EXPECT_FALSE(isFeedbackRecording(*folder + "/../feedback-recording-OUTSIDE.webm"));

    removeFeedbackRecording(outside);
    removeFeedbackRecording(notes);
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(notes));
    // A second recording has to be left over, as the first is removed singly and the emptying
    // needs something to remove.
    const QString another = *newFeedbackRecordingPath();
    write(another);
    removeFeedbackRecording(*recording);
    EXPECT_FALSE(QFileInfo::exists(*recording));
    emptyFeedbackRecordingFolder();
    EXPECT_FALSE(QFileInfo::exists(another));
    EXPECT_TRUE(QFileInfo::exists(notes));
}

TEST_F(RecordingFolderTest, IsRefusedWhenItsPlaceHoldsALinkOrAnOpenFolder)
{
    // The link's target is a valid folder that QTemporaryDir made private, so being a link is the
    // only ground for refusing it.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), runtime() + "/feedback-recordings"));
    EXPECT_FALSE(feedbackRecordingFolder());
    EXPECT_FALSE(newFeedbackRecordingPath());
    ASSERT_TRUE(QFile::remove(runtime() + "/feedback-recordings"));

    // The umask can take bits away from mkdir's mode, so the chmod that follows makes sure of
    // 0755.
    ASSERT_EQ(::mkdir(QFile::encodeName(runtime() + "/feedback-recordings").constData(), 0755), 0);
    ::chmod(QFile::encodeName(runtime() + "/feedback-recordings").constData(), 0755);
    EXPECT_FALSE(feedbackRecordingFolder()) << "others may read it";
}

// A virtual X display of the test's own, 1600 x 1000.
class PrivateDisplay {
public:
    // With -displayfd Xvfb picks a free display number itself and writes it to the given
    // descriptor, here its standard output. Test runs side by side therefore don't clash over a
    // fixed number.
    PrivateDisplay()
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // The kernel sends the server SIGTERM when the thread that started it ends, so a crashed
        // test leaves no Xvfb behind.
        m_server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_server.start();
        QByteArray number;
        // The number may arrive in pieces and is complete only with its newline: "42\n" becomes
        // ":42". With no output for 10 seconds, or a server that did not start, the name stays
        // empty, which the tests check before recording.
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (!number.trimmed().isEmpty())
            m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~PrivateDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    [[nodiscard]] const QString& name() const noexcept { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// What decode() saw: the size comes from the latest frame and stays invalid when none arrived. An
// empty error means that the stream was played to its end.
struct Decoded {
    QSize size;
    int frames = 0;
    QString error;
};

// Plays the file through GStreamer's WebM demuxer and VP8 decoder.
Decoded decode(const QString& path)
{
    Decoded decoded;
    GError* error = nullptr;
    // Naming the demuxer and the decoder, rather than using decodebin, also checks the format: a
    // file that isn't VP8 in a Matroska or WebM container fails. Without sync the frames run
    // through as fast as they decode.
    GstElement* pipeline = gst_parse_launch("filesrc name=file ! matroskademux ! vp8dec ! fakesink name=sink sync=false", &error);
    if (!pipeline) {
        decoded.error = QString::fromUtf8(error ? error->message : "no pipeline");
        g_clear_error(&error);
        return decoded;
    }
    GstElement* file = gst_bin_get_by_name(GST_BIN(pipeline), "file");
    g_object_set(file, "location", QFile::encodeName(path).constData(), nullptr);
    gst_object_unref(file);
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    GstPad* input = gst_element_get_static_pad(sink, "sink");
    // The probe runs on a streaming thread and writes to a local of this function. The pipeline
    // must therefore reach the NULL state, which ends that thread, before the result is returned.
    gst_pad_add_probe(input, GST_PAD_PROBE_TYPE_BUFFER,
        [](GstPad* pad, GstPadProbeInfo*, gpointer data) -> GstPadProbeReturn {
            auto* result = static_cast<Decoded*>(data);
            ++result->frames;
            if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
                const GstStructure* structure = gst_caps_get_structure(caps, 0);
                int width = 0;
                int height = 0;
                gst_structure_get_int(structure, "width", &width);
                gst_structure_get_int(structure, "height", &height);
                result->size = QSize(width, height);
                gst_caps_unref(caps);
            }
            return GST_PAD_PROBE_OK;
        },
        &decoded, nullptr);
    gst_object_unref(input);
    gst_object_unref(sink);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // Blocks until the end of the stream or the first error, whichever comes first, for at most 20
    // seconds.
    GstMessage* message = gst_bus_timed_pop_filtered(bus, 20 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (!message) {
        decoded.error = QStringLiteral("no end in 20 s");
    } else {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
            gst_message_parse_error(message, &error, nullptr);
            decoded.error = QString::fromUtf8(error->message);
            g_clear_error(&error);
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return decoded;
}

// Adds the recorder's needs to the private runtime folder. A machine without the GStreamer plugins
// fails these tests rather than skipping them.
class ScreenRecorderTest : public RecordingFolderTest {
protected:
    void SetUp() override
    {
        RecordingFolderTest::SetUp();
        ASSERT_TRUE(FeedbackScreenRecorder::canRecord(ScreenCaptureSource::Kind::x11)) << "GStreamer's X11 capture or VP8 encoder is missing";
    }

    struct Events {
        bool started = false;
        QString finished;
        // Optional, so that a cancel with an empty reason can be told from no cancel at all.
        std::optional<QString> cancelled;
    };
    // The slots keep references to events, so it has to stay alive while the recorder can still
    // emit.
    static void listen(FeedbackScreenRecorder& recorder, Events& events)
    {
        QObject::connect(&recorder, &FeedbackScreenRecorder::started, &recorder, [&] { events.started = true; });
        QObject::connect(&recorder, &FeedbackScreenRecorder::finished, &recorder, [&](const QString& path) { events.finished = path; });
        QObject::connect(&recorder, &FeedbackScreenRecorder::cancelled, &recorder, [&](const QString& why) { events.cancelled = why; });
    }
    // The size has to match the screen Xvfb is started with. Fitted to 1280 it gives 1000 x 1280 /
    // 1600 = 800 rows, the size expected of the recording.
    [[nodiscard]] ScreenCaptureSource screenOf(const PrivateDisplay& display) const
    {
        ScreenCaptureSource source;
        source.display = display.name();
        source.pixels = QSize(1600, 1000);
        return source;
    }
};

TEST_F(ScreenRecorderTest, RecordsTheScreenAtItsFittedSizeIntoAPrivateFile)
{
    PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    FeedbackScreenRecorder recorder;
    Events events;
    listen(recorder, events);
    // Room of 1 GiB, far more than this short recording takes, so that only stop() ends it.
    recorder.start(screenOf(display), 1LL << 30);
    // Waiting for a cancel as well ends the wait at once when the capture fails, and the next
    // check can then print the reason.
    ASSERT_TRUE(test::processEventsUntil([&] { return events.started || events.cancelled; }, 15000));
    ASSERT_TRUE(events.started) << events.cancelled.value_or(QString()).toStdString();
    EXPECT_TRUE(recorder.isRecording());
    // The condition is never met, so events are processed for the whole 1.5 seconds.
    test::processEventsUntil([] { return false; }, 1500); // a second and a half of screen
    recorder.stop();
    recorder.stop(); // a second stop does nothing
    ASSERT_TRUE(test::processEventsUntil([&] { return !events.finished.isEmpty() || events.cancelled; }, 15000));
    ASSERT_FALSE(events.finished.isEmpty()) << events.cancelled.value_or(QString()).toStdString();
    EXPECT_TRUE(isFeedbackRecording(events.finished));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(events.finished).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 077, 0u) << "others may read the recording";

    const Decoded decoded = decode(events.finished);
    EXPECT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
    EXPECT_EQ(decoded.size, QSize(1280, 800));
    // At 30 frames a second, 1.5 seconds give about 45 frames. The bounds of 10 and 31 x 4 = 124
    // leave room for a slow machine and a late stop.
    EXPECT_GE(decoded.frames, 10);
    EXPECT_LE(decoded.frames, 31 * 4) << "more than 30 frames a second";

    // Its thumbnail's frame.
    const std::optional<VideoFrame> frame = decodeVideoFrame(events.finished);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size, QSize(1280, 800));
    // Four bytes for each of 1280 pixels make a stride of 5120, so at least 4096000 bytes are due.
    EXPECT_GE(frame->pixels.size(), qsizetype(frame->stride) * 800);
    // The name ends like a video's, but the decoder goes by the content and finds nothing to
    // decode.
    const QString notAVideo = runtime() + "/notes.webm";
    QFile text(notAVideo);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a video at all");
    text.close();
    EXPECT_FALSE(decodeVideoFrame(notAVideo));
}

// Nothing here calls stop(): the recorder has to end by itself, and with a finished file rather
// than a cancel.
TEST_F(ScreenRecorderTest, StopsByItselfBeforeItOutgrowsTheRoomLeft)
{
    PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    FeedbackScreenRecorder recorder;
    Events events;
    listen(recorder, events);
    // 1 MiB and 2048 bytes, 1050624 in all. The finished file may not exceed this, including
    // whatever is written while the recording is closed.
    const qint64 room = (1LL << 20) + 2048;
    recorder.start(screenOf(display), room);
    ASSERT_TRUE(test::processEventsUntil([&] { return !events.finished.isEmpty() || events.cancelled; }, 20000));
    ASSERT_FALSE(events.finished.isEmpty()) << events.cancelled.value_or(QString()).toStdString();
    EXPECT_LE(QFileInfo(events.finished).size(), room);
}

TEST_F(ScreenRecorderTest, WhatCantBeCapturedEndsAsCancelledAndLeavesNoFile)
{
    // A valid open descriptor with no PipeWire behind it, so the failure has to come from the
    // capture and not from a bad number.
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    struct Case {
        const char* name;
        ScreenCaptureSource source;
        qint64 room;
    };
    ScreenCaptureSource noDisplay;
    noDisplay.display = QStringLiteral(":987");
    noDisplay.pixels = QSize(800, 600);
    ScreenCaptureSource noPipeWire;
    noPipeWire.kind = ScreenCaptureSource::Kind::pipeWire;
    noPipeWire.pipeWireFd = nothing;
    noPipeWire.pipeWireNode = 7;
    noPipeWire.pixels = QSize(800, 600);
    for (const Case& c : {Case{"a display that isn't there", noDisplay, 1LL << 30},
             Case{"a PipeWire descriptor that is no PipeWire", noPipeWire, 1LL << 30},
             Case{"no room left", noDisplay, 1000}}) {
        SCOPED_TRACE(c.name);
        FeedbackScreenRecorder recorder;
        Events events;
        listen(recorder, events);
        // The main thread keeps running while a capture fails to open (a
        // PipeWire remote that never answers takes half a minute).
        QElapsedTimer elapsed;
        elapsed.start();
        int ticks = 0;
        QTimer ticking;
        QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
        ticking.start(50);
        recorder.start(c.source, c.room);
        // Opening the capture must go on in the background; start() itself has to return within a
        // second, even for a source that never answers.
        EXPECT_LT(elapsed.elapsed(), 1000) << "start waited for the capture";
        // The limit lies above the half minute that a silent PipeWire remote can take.
        ASSERT_TRUE(test::processEventsUntil([&] { return events.cancelled.has_value(); }, 45000));
        // A tick is due every 50 ms and a quarter of them is enough: after 30 seconds 600 are due
        // and 150 pass.
        EXPECT_GE(ticks, elapsed.elapsed() / 200) << "the event loop stalled";
        EXPECT_FALSE(events.cancelled->isEmpty()) << "a reason for the user";
        EXPECT_FALSE(events.started);
        EXPECT_TRUE(events.finished.isEmpty());
        EXPECT_TRUE(recordings().isEmpty()) << recordings().join(", ").toStdString();
    }
    ::close(nothing);
}

// The inner scope destroys the recorder in the middle of a recording. No events are processed
// between that and the last check, so the file has to be gone when the destructor returns.
TEST_F(ScreenRecorderTest, ARecorderThatGoesTakesItsUnfinishedFileWithIt)
{
    PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty());
    {
        FeedbackScreenRecorder recorder;
        Events events;
        listen(recorder, events);
        recorder.start(screenOf(display), 1LL << 30);
        ASSERT_TRUE(test::processEventsUntil([&] { return events.started || events.cancelled; }, 15000));
        ASSERT_TRUE(events.started);
        // Shows that a file did exist, without which the empty folder below would prove nothing.
        EXPECT_EQ(recordings().size(), 1);
    }
    EXPECT_TRUE(recordings().isEmpty());
}

} // namespace
} // namespace vorn
