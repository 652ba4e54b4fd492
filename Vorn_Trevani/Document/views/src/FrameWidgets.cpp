#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Platform/Logging.h"

#include <QCoreApplication>
#include <QPointer>

namespace vorn {

namespace {

// The document of the views of frames that have none: empty, never shown,
// never saved. It lives as long as the application.
Document& detachedDocument()
{
    static QPointer<Document> document;
    if (!document)
        document = new Document({}, {}, QCoreApplication::instance());
    return *document;
}

// A per-frame widget is only ever made for a frame its document holds. One
// made for a frame without a document is a fault of the caller: it is logged
// and the widget stands over the detached document, where it finds no
// controller and changes nothing of the user's.
Document& documentOf(const DataFrame& frame)
{
    Document* document = frame.document();
    if (!VORN_CHECK(document != nullptr))
        return detachedDocument();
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
    : DocumentWidget(documentOf(frame), parent)
    , m_frame(&frame)
{
}

FrameController* DataFrameWidget::controller() const
{
    return registeredController(*m_frame);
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
    : DocumentViewControllerBase(documentOf(frame), parent)
    , m_frame(&frame)
{
}

FrameController* DataFrameViewController::controller() const
{
    return registeredController(*m_frame);
}

} // namespace vorn
