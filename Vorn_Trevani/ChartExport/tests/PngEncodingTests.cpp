// PNG data made in strips on several threads reads back pixel for pixel:
// opaque and clear pictures, premultiplied ones unpremultiplied, sizes from
// one pixel to more strips than threads, rows of noise that take every
// filter, other pixel formats converted; the colour space and resolution go
// with it.

#include "VornTrevani/ChartExport/PngEncoding.h"

#include <QColorSpace>
#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vorn {
namespace {

// Flat areas, a gradient and noise: rows where none, left and up each win.
QImage sample(QSize size, QImage::Format format, bool clear)
{
    QImage image(size, QImage::Format_ARGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = clear ? (x * 255) / std::max(1, size.width() - 1) : 255;
            QRgb pixel;
            if (y % 7 == 3)
                pixel = qRgba(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)), alpha);
            else if (x < size.width() / 2)
                pixel = qRgba(40, 90, 200, alpha);
            else
                pixel = qRgba(x % 256, y % 256, (x + y) % 256, alpha);
            image.setPixel(x, y, pixel);
        }
    }
    return image.convertToFormat(format);
}

struct EncodingCase {
    const char* name;
    QSize size;
    QImage::Format format;
    bool clear;
};

class PngStrips : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(PngStrips, ReadBackPixelForPixel)
{
    const EncodingCase& c = GetParam();
    QImage source = sample(c.size, c.format, c.clear);
    source.setColorSpace(QColorSpace::SRgb);
    source.setDotsPerMeterX(5669);
    source.setDotsPerMeterY(5669);
    const auto data = encodePng(source);
    ASSERT_TRUE(data);
    QImage read;
    ASSERT_TRUE(read.loadFromData(*data, "png"));
    ASSERT_EQ(read.size(), c.size);
    EXPECT_EQ(read.hasAlphaChannel(), c.clear);
    EXPECT_EQ(read.colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_EQ(read.dotsPerMeterX(), 5669);
    // What the file holds is the source's straight colour: exactly, or
    // within the rounding of unpremultiplying.
    const QImage expected = source.convertToFormat(QImage::Format_ARGB32);
    const QImage actual = read.convertToFormat(QImage::Format_ARGB32);
    const int slack = c.format == QImage::Format_ARGB32_Premultiplied ? 1 : 0;
    const auto near = [slack](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= slack && std::abs(qGreen(a) - qGreen(b)) <= slack
            && std::abs(qBlue(a) - qBlue(b)) <= slack && qAlpha(a) == qAlpha(b);
    };
    int wrong = 0;
    for (int y = 0; y < c.size.height() && wrong < 5; ++y)
        for (int x = 0; x < c.size.width() && wrong < 5; ++x)
            if (!near(expected.pixel(x, y), actual.pixel(x, y))) {
                ++wrong;
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << actual.pixel(x, y) << " for "
                              << expected.pixel(x, y);
            }
}

INSTANTIATE_TEST_SUITE_P(Cases, PngStrips,
    ::testing::Values(EncodingCase {"OnePixel", QSize(1, 1), QImage::Format_RGB32, false},
        EncodingCase {"OpaqueInOneStrip", QSize(300, 50), QImage::Format_RGB32, false},
        EncodingCase {"OpaqueInManyStrips", QSize(257, 2100), QImage::Format_RGB32, false},
        EncodingCase {"ClearStraightAlpha", QSize(640, 360), QImage::Format_ARGB32, true},
        EncodingCase {"ClearPremultiplied", QSize(640, 360), QImage::Format_ARGB32_Premultiplied, true},
        EncodingCase {"OtherFormatConverted", QSize(99, 130), QImage::Format_RGB888, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(PngEncoding, GivesNothingForANullImageAndNoColourSpaceItWasNotGiven)
{
    EXPECT_FALSE(encodePng(QImage()));
    QImage plain(20, 10, QImage::Format_RGB32);
    plain.fill(Qt::red);
    const auto data = encodePng(plain);
    ASSERT_TRUE(data);
    QImage read;
    ASSERT_TRUE(read.loadFromData(*data, "png"));
    EXPECT_FALSE(read.colorSpace().isValid());
    EXPECT_EQ(read.pixel(19, 9), qRgb(255, 0, 0));
}

} // namespace
} // namespace vorn
