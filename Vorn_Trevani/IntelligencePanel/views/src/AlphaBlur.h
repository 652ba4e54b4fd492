#pragma once
// Three passes of a box blur on an image's alpha channel (close to a
// Gaussian of the same radius), leaving premultiplied white of that alpha:
// the glows' pre-blurred ring and shadow, the cards' shadow.

#include <QImage>

namespace vorn {

void blurAlpha(QImage& image, int radius);

} // namespace vorn
