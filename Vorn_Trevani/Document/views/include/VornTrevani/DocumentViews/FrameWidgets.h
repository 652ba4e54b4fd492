#pragma once
// The bases of every widget and view controller that belongs to a document or
// to one frame of it. They give each the same three things: a lifetime for
// its subscriptions to application-wide notifications, a non-owning
// reference to its document (and frame), and the frame's controller, looked
// up when asked and never created. A frame's view follows its frame by
// connecting to that controller's stateChanged signal (FrameController.h).
//
//   WidgetWithSubscriber → DocumentWidget → DataFrameWidget           (QWidget)
//   ViewControllerWithSubscriber → DocumentViewControllerBase
//                                → DataFrameViewController            (QObject)
//
// The document owns its frames and its windows, so none of these outlives
// the document or frame it was made for. The document makes a frame's
// controller when the frame enters it, before any view of the frame exists.
// A frame without a document is a fault of the caller: it is logged (a
// failed check) and the view stands over an empty document of its own, shows
// nothing of a document and changes none, rather than end the process with
// the user's other work.
//
// Main thread only.

#include "VornTrevani/Platform/NotificationCenter.h"

#include <QObject>
#include <QWidget>

#include <functional>

namespace vorn {

class DataFrame;
class Document;
class FrameController;

using NotificationHandler = std::function<void(const Notification&)>;

// Subscriptions end with the object: the object is the notification centre's
// context for each of them, so no handler runs after it is destroyed.
class WidgetWithSubscriber : public QWidget {
public:
    explicit WidgetWithSubscriber(QWidget* parent = nullptr);

    // `handler` for `name` posted by `sender` (every sender when null).
    NotificationCenter::ObserverId subscribe(const NotificationName& name, const QObject* sender,
        NotificationHandler handler);
};

class DocumentWidget : public WidgetWithSubscriber {
public:
    explicit DocumentWidget(Document& document, QWidget* parent = nullptr);

    [[nodiscard]] Document& document() const { return *m_document; }

private:
    Document* m_document;
};

class DataFrameWidget : public DocumentWidget {
public:
    // The frame should belong to a document (see above).
    explicit DataFrameWidget(DataFrame& frame, QWidget* parent = nullptr);

    [[nodiscard]] DataFrame& dataFrame() const { return *m_frame; }
    // The frame's registered controller, or null; never creates one.
    [[nodiscard]] FrameController* controller() const;

private:
    DataFrame* m_frame;
};

class ViewControllerWithSubscriber : public QObject {
public:
    explicit ViewControllerWithSubscriber(QObject* parent = nullptr);

    NotificationCenter::ObserverId subscribe(const NotificationName& name, const QObject* sender,
        NotificationHandler handler);
};

class DocumentViewControllerBase : public ViewControllerWithSubscriber {
public:
    explicit DocumentViewControllerBase(Document& document, QObject* parent = nullptr);

    [[nodiscard]] Document& document() const { return *m_document; }

private:
    Document* m_document;
};

class DataFrameViewController : public DocumentViewControllerBase {
public:
    explicit DataFrameViewController(DataFrame& frame, QObject* parent = nullptr);

    [[nodiscard]] DataFrame& dataFrame() const { return *m_frame; }
    [[nodiscard]] FrameController* controller() const;

private:
    DataFrame* m_frame;
};

} // namespace vorn
