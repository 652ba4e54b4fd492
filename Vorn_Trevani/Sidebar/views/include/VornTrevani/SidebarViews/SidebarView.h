#pragma once
// The project sidebar of a document window. Until the sidebar's navigator
// comes, it lists the document's visible items by name (read-only).
//
// Main thread only.

#include <QPointer>
#include <QWidget>

class QListWidget;

namespace vorn {

class Document;

class SidebarView : public QWidget {
    Q_OBJECT

public:
    explicit SidebarView(Document& document, QWidget* parent = nullptr);

private:
    void refresh();

    QPointer<Document> m_document;
    QListWidget* m_list = nullptr;
};

} // namespace vorn
