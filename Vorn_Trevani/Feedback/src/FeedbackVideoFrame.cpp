/*
 * Takes one picture out of a video file and returns it as rows of four-byte pixels, using a
 * GStreamer pipeline that lives for this one call. The paused pipeline leaves a frame in its sink,
 * a seek replaces it with one near the wanted time, and that frame is copied out. Decoder owns the
 * pipeline, so an early return also stops and frees it, and failures come back as nullopt.
 */
#include "VornTrevani/Feedback/FeedbackVideoFrame.h"

#include "GStreamer.h"

#include <QFile>

#include <gst/gst.h>

namespace vorn {

namespace {

constexpr GstClockTime waitLimit = 5 * GST_SECOND;

// The pipeline of one decode, stopped and freed whatever way it ends.
struct Decoder {
    GstElement* pipeline = nullptr;
    ~Decoder()
    {
        if (pipeline) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
    }
    // A state change can finish on GStreamer's own threads, so this blocks for up to waitLimit, 5
    // seconds. An undecodable file and a timeout both give false.
    [[nodiscard]] bool settled() const
    {
        return gst_element_get_state(pipeline, nullptr, nullptr, waitLimit) == GST_STATE_CHANGE_SUCCESS;
    }
};

} // namespace

std::optional<VideoFrame> decodeVideoFrame(const QString& path, std::chrono::milliseconds at)
{
    if (!gstreamerReady())
        return std::nullopt;
    Decoder decoder;
    GError* error = nullptr;
    // The file's name goes in as a property, never into the description.
    decoder.pipeline = gst_parse_launch(
        "filesrc name=file ! decodebin ! videoconvert ! video/x-raw,format=RGBx ! fakesink name=sink enable-last-sample=true sync=false",
        &error);
    g_clear_error(&error);
    if (!decoder.pipeline)
        return std::nullopt;
    GstElement* file = gst_bin_get_by_name(GST_BIN(decoder.pipeline), "file");
    g_object_set(file, "location", QFile::encodeName(path).constData(), nullptr);
    gst_object_unref(file);
    if (gst_element_set_state(decoder.pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE || !decoder.settled())
        return std::nullopt;
    // A video shorter than `at` keeps its first frame.
    if (gst_element_seek_simple(decoder.pipeline, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
            gint64(at.count()) * GST_MSECOND))
        (void)decoder.settled();

    GstElement* sink = gst_bin_get_by_name(GST_BIN(decoder.pipeline), "sink");
    GstSample* sample = nullptr;
    // The property hands over a reference of its own, so the sample outlives the sink and needs
    // its own unref.
    g_object_get(sink, "last-sample", &sample, nullptr);
    gst_object_unref(sink);
    if (!sample)
        return std::nullopt;
    std::optional<VideoFrame> frame;
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    int width = 0;
    int height = 0;
    if (caps && buffer) {
        const GstStructure* structure = gst_caps_get_structure(caps, 0);
        gst_structure_get_int(structure, "width", &width);
        gst_structure_get_int(structure, "height", &height);
    }
    GstMapInfo map;
    if (width > 0 && height > 0 && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        // Rows are rounded up to four bytes: a width of 1280 gives 5120.
        const int stride = ((width * 4) + 3) & ~3;
        if (map.size >= gsize(stride) * gsize(height)) {
            // QByteArray copies the bytes here, because the mapping ends just below.
            frame = VideoFrame{QSize(width, height), stride,
                QByteArray(reinterpret_cast<const char*>(map.data), qsizetype(stride) * height)};
        }
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return frame;
}

} // namespace vorn
