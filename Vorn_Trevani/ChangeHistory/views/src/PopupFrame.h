#pragma once
// The window of a popover of the change history: a framed popup that a
// click outside or Escape closes and that is deleted once closed, holding
// the content the caller adds to its layout.
//
// Main thread only.

#include <QFrame>
#include <QVBoxLayout>

namespace vorn {

inline QFrame* makePopupFrame(QWidget* owner, const QString& objectName)
{
    auto* frame = new QFrame(owner, Qt::Popup);
    frame->setObjectName(objectName);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    return frame;
}

} // namespace vorn
