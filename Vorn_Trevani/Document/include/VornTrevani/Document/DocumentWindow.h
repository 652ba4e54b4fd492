#pragma once
// The window a document is shown in, as the document's features reach it
// (to parent a prompt or a panel) without knowing the window's classes: the
// window's controller implements it and registers itself with its document
// while it exists (Document::setWindow). The document core only hands it on;
// it never looks inside the widget.
//
// Main thread only.

#include <QObject>

class QWidget;

namespace vorn {

class DocumentWindow : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The window's top-level widget, the parent of its window-modal prompts;
    // none while it has none.
    [[nodiscard]] virtual QWidget* windowWidget() const = 0;
};

} // namespace vorn
