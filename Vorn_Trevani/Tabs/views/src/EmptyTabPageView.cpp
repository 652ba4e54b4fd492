/*
 * Shows the page of an empty tab, which offers two ways to bring data in. Dropped files go through
 * dropUrls, which passes local paths to the handler given at construction; the button goes through
 * importFrame, which requests a SourceImportItem from the document's sheets manager. The button
 * follows what that manager can present, and both ways check m_document before they use it.
 */
#include "VornTrevani/TabsViews/EmptyTabPageView.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Import/ImportSheetRequests.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vorn {

EmptyTabPageView::EmptyTabPageView(Document& document, FileDropHandler addLocalFileSources, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
    , m_addLocalFileSources(std::move(addLocalFileSources))
{
    setObjectName(QStringLiteral("EmptyTabPage"));
    setAcceptDrops(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    auto* invitation = new QLabel(tr("Drag a .parquet, .xlsx, .csv, or .tsv onto this screen"), this);
    auto* alternative = new QLabel(tr("Or"), this);
    for (QLabel* label : {invitation, alternative}) {
        label->setForegroundRole(QPalette::PlaceholderText);
        label->setAlignment(Qt::AlignCenter);
    }
    auto* button = new QPushButton(tr("Import Frame"), this);
    button->setObjectName(QStringLiteral("ImportFrameButton"));
    connect(button, &QPushButton::clicked, this, &EmptyTabPageView::importFrame);
    // The source picker opens only where the window has one.
    const auto enableImport = [this, button] {
        button->setEnabled(m_document && m_document->sheetsManager()->canPresent<SourceImportItem>());
    };
    enableImport();
    // The button is the context object, so the connection ends with the button that the lambda
    // captures as a raw pointer.
    connect(document.sheetsManager(), &DocumentSheetsManager::presentableTypesChanged, button, enableImport);

    auto* stack = new QVBoxLayout;
    stack->setSpacing(8);
    stack->addWidget(invitation, 0, Qt::AlignHCenter);
    stack->addWidget(alternative, 0, Qt::AlignHCenter);
    stack->addWidget(button, 0, Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(stack);
    layout->addStretch(1);
}

void EmptyTabPageView::importFrame()
{
    // Repeats the test behind the button's state, so a call that doesn't come from the enabled
    // button requests nothing the window can't present.
    if (m_document && m_document->sheetsManager()->canPresent<SourceImportItem>())
        m_document->sheetsManager()->request(SourceImportItem());
}

// Returns whether the list held a local file. One file URL and one web URL give one path and true;
// web URLs alone give false, and the handler isn't called.
bool EmptyTabPageView::dropUrls(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        // Only local files: a remote or custom URL is never read as a path.
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return false;
    if (m_document && m_addLocalFileSources)
        m_addLocalFileSources(*m_document, paths);
    return true;
}

void EmptyTabPageView::dragEnterEvent(QDragEnterEvent* event)
{
    // Takes a drag with URLs of whatever scheme; local files are told apart only at the drop.
    if (event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void EmptyTabPageView::dropEvent(QDropEvent* event)
{
    if (dropUrls(event->mimeData()->urls())) {
        // Copy is set before accepting, so a source that proposed a move isn't told to remove its
        // files.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace vorn
