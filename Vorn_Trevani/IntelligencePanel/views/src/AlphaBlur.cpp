/*
 * Copies the image's alpha into a plane of ints, blurs that along rows and columns in turn with a
 * running sum, and writes it back over every pixel, so the source colours are lost.
 */
#include "AlphaBlur.h"

#include <algorithm>
#include <vector>

namespace vorn {

void blurAlpha(QImage& image, int radius)
{
    // On this return the image keeps its format and colours.
    if (radius <= 0 || image.isNull())
        return;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    std::vector<int> alpha(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[static_cast<size_t>(y) * w + x] = qAlpha(line[x]);
    }
    // The window spans 2 * box + 1 samples: radius 8 gives box 4 and 9 samples, radius 1 still 3.
    const int box = std::max(1, radius / 2);
    std::vector<int> scratch(alpha.size());
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto at = [&](int i) -> int& {
                return horizontal ? alpha[static_cast<size_t>(o) * w + i] : alpha[static_cast<size_t>(i) * w + o];
            };
            auto out = [&](int i) -> int& {
                return horizontal ? scratch[static_cast<size_t>(o) * w + i] : scratch[static_cast<size_t>(i) * w + o];
            };
            int sum = 0;
            // Samples past the edge count as 0 while the divisor stays full, so a shape touching
            // the border fades there.
            for (int i = -box; i <= box; ++i)
                sum += (i >= 0 && i < inner) ? at(i) : 0;
            for (int i = 0; i < inner; ++i) {
                // Goes to scratch because the sum must later subtract the unblurred value at i -
                // box.
                out(i) = sum / (2 * box + 1);
                const int leaving = i - box;
                const int entering = i + box + 1;
                if (leaving >= 0)
                    sum -= at(leaving);
                if (entering < inner)
                    sum += at(entering);
            }
        }
        alpha.swap(scratch);
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = std::clamp(alpha[static_cast<size_t>(y) * w + x], 0, 255);
            // Premultiplied channels may not exceed alpha; all equal to it means white.
            line[x] = qRgba(a, a, a, a);
        }
    }
}

} // namespace vorn
