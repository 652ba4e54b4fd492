#pragma once
// What a document window shows in its body while no tab is selected and the
// tab state asks for it: an invitation to drop data files, and "Import Frame",
// which opens the document's source-import sheet (disabled while the window
// has none to show). Dropped files (file URLs
// only; other drags are not accepted) go, in drop order, to the handler the
// window gives, which adds them to the document as frames.
//
// Main thread only.

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace vorn {

class Document;

class EmptyTabPageView : public QWidget {
    Q_OBJECT

public:
    using FileDropHandler = std::function<void(Document& document, const QStringList& paths)>;

    EmptyTabPageView(Document& document, FileDropHandler addLocalFileSources, QWidget* parent = nullptr);

    // The button's action.
    void importFrame();
    // A drop of these URLs: false (refused) when none is a local file.
    bool dropUrls(const QList<QUrl>& urls);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPointer<Document> m_document;
    FileDropHandler m_addLocalFileSources;
};

} // namespace vorn
