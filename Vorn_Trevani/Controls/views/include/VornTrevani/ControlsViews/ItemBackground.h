#pragma once
// For delegates that draw a row's text and pictures themselves: the row's
// selection, hover and focus drawn as the style draws them, without the
// text or icon the option carries.
//
// Main thread only.

#include <QStyleOptionViewItem>

class QPainter;

namespace vorn {

// `option` as the delegate's initStyleOption left it.
void drawItemBackground(QPainter* painter, QStyleOptionViewItem option);

} // namespace vorn
