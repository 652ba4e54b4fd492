#pragma once
// One frame of a video file (a screen recording or a movie the user
// attached), decoded by GStreamer for the attachment's thumbnail.
//
// Any thread but the main one: decoding reads the file and may take a while.

#include <QByteArray>
#include <QSize>
#include <QString>

#include <chrono>
#include <optional>

namespace vorn {

// 32-bit pixels, red, green, blue and an unused byte, `stride` bytes a row.
struct VideoFrame {
    QSize size;
    int stride = 0;
    QByteArray pixels;
};

// The frame at `at` (the first one when the video is shorter); none when the
// file holds no video GStreamer can decode.
[[nodiscard]] std::optional<VideoFrame> decodeVideoFrame(const QString& path,
                                                         std::chrono::milliseconds at = std::chrono::milliseconds(500));

} // namespace vorn
