#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameNotifications.h"

namespace vorn {

namespace {

// A per-frame widget is only ever made for a frame its document holds; one
// without a document has nothing to show and no controller to follow, so it
// is a fault of the caller that stops here, with the reason logged.
Document& documentOf(const DataFrame& frame, const char* kind)
{
    Document* document = frame.document();
    if (!document)
        qFatal("%s: the frame's document is gone; a %s cannot be made without a valid document", kind, kind);
    return *document;
}

FrameController* registeredController(const DataFrame& frame)
{
    const Document* document = frame.document();
    return document ? document->existingFrameController(frame.id()).get() : nullptr;
}

} // namespace

WidgetWithSubscriber::WidgetWithSubscriber(QWidget* parent)
    : QWidget(parent)
{
}

NotificationCenter::ObserverId WidgetWithSubscriber::subscribe(const NotificationName& name, const QObject* sender,
    NotificationHandler handler)
{
    return NotificationCenter::shared().addObserver(name, this, std::move(handler), sender);
}

DocumentWidget::DocumentWidget(Document& document, QWidget* parent)
    : WidgetWithSubscriber(parent)
    , m_document(&document)
{
}

DataFrameWidget::DataFrameWidget(DataFrame& frame, QWidget* parent)
    : DocumentWidget(documentOf(frame, "DataFrameWidget"), parent)
    , m_frame(&frame)
{
}

FrameController* DataFrameWidget::controller() const
{
    return registeredController(*m_frame);
}

NotificationCenter::ObserverId DataFrameWidget::subscribeToFrame(const NotificationName& name,
    NotificationHandler handler)
{
    return observeFrameNotification(name, *m_frame, this, std::move(handler));
}

ViewControllerWithSubscriber::ViewControllerWithSubscriber(QObject* parent)
    : QObject(parent)
{
}

NotificationCenter::ObserverId ViewControllerWithSubscriber::subscribe(const NotificationName& name,
    const QObject* sender, NotificationHandler handler)
{
    return NotificationCenter::shared().addObserver(name, this, std::move(handler), sender);
}

DocumentViewControllerBase::DocumentViewControllerBase(Document& document, QObject* parent)
    : ViewControllerWithSubscriber(parent)
    , m_document(&document)
{
}

DataFrameViewController::DataFrameViewController(DataFrame& frame, QObject* parent)
    : DocumentViewControllerBase(documentOf(frame, "DataFrameViewController"), parent)
    , m_frame(&frame)
{
}

FrameController* DataFrameViewController::controller() const
{
    return registeredController(*m_frame);
}

NotificationCenter::ObserverId DataFrameViewController::subscribeToFrame(const NotificationName& name,
    NotificationHandler handler)
{
    return observeFrameNotification(name, *m_frame, this, std::move(handler));
}

} // namespace vorn
