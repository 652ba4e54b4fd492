#pragma once
// The data dictionary's section of the sidebar: the document's frames by
// name; choosing one opens its dictionary tab, and the frame whose
// dictionary tab is shown is the selected row.
//
// Main thread only.

#include <QListView>
#include <QPointer>

namespace vorn {

class Document;
class DictionaryFramesModel;

class DictionaryNavigatorView final : public QListView {
    Q_OBJECT

public:
    explicit DictionaryNavigatorView(Document& document, QWidget* parent = nullptr);

    [[nodiscard]] DictionaryFramesModel* framesModel() const noexcept { return m_model; }

private:
    void followSelectedTab();
    void bindTabs();

    QPointer<Document> m_document;
    DictionaryFramesModel* m_model = nullptr;
    QMetaObject::Connection m_tabsConnection;
    bool m_following = false;
};

} // namespace vorn
