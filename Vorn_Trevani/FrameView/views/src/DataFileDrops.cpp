/*
 * Handles the three stages of dragging files onto a view: entering needs only URLs, moving needs
 * at least one supported local file, and dropping hands the local paths to addLocalFileSources.
 */
#include "VornTrevani/FrameViewViews/DataFileDrops.h"

#include "VornTrevani/DocumentActions/LocalFileSources.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace vorn {

void enterDataFileDrag(QDragEnterEvent& event)
{
    if (event.mimeData()->hasUrls())
        event.acceptProposedAction();
    else
        event.ignore();
}

void moveDataFileDrag(QDragMoveEvent& event)
{
    const QList<QUrl> urls = event.mimeData()->urls();
    // One match is enough: a CSV dragged together with a web link is still accepted.
    if (std::any_of(urls.begin(), urls.end(),
            [](const QUrl& url) { return url.isLocalFile() && isSupportedDataFile(url.toLocalFile()); }))
        event.acceptProposedAction();
    else
        event.ignore();
}

void dropDataFiles(QDropEvent& event, Document& document)
{
    QStringList paths;
    for (const QUrl& url : event.mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    // Only non-local URLs leave the list empty; the document is then untouched.
    if (paths.isEmpty()) {
        event.ignore();
        return;
    }
    addLocalFileSources(document, paths);
    event.acceptProposedAction();
}

} // namespace vorn
