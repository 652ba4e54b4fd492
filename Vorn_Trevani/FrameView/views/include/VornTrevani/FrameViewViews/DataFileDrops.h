#pragma once
// A frame's body and its table both take data files dropped on them: each
// file becomes a new frame of the document. A drag is welcome as soon as it
// carries links; it is offered a copy only over a frame while one of its
// files is of a kind the application reads (compared lower-cased).

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

namespace vorn {

class Document;

void enterDataFileDrag(QDragEnterEvent& event);
void moveDataFileDrag(QDragMoveEvent& event);
// Files of other kinds among the dropped ones are reported by the adding.
void dropDataFiles(QDropEvent& event, Document& document);

} // namespace vorn
