#pragma once
// The tab bar of a document window, placed above its content: the back and
// forward history controls and the canvas button, then the scrolling strip of
// tabs (overflow shadows at a hidden edge, the selected tab kept in view, tabs
// reordered by dragging), then a separator line. 28 points of tabs plus the
// line.
//
// Built for one document; it follows the document's tab bar manager (also
// when a read replaces it). The rename handler opens the window's rename
// prompt for an item id.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vorn {

class Document;
class EditorTabs;
class EditorTabBarLeadingAccessories;

class TabBarContainer : public QWidget {
    Q_OBJECT

public:
    static constexpr int tabBarHeight = 28;
    using RenameHandler = std::function<void(const Uuid& itemId)>;

    TabBarContainer(Document& document, RenameHandler rename, QWidget* parent = nullptr);
    ~TabBarContainer() override;

    [[nodiscard]] EditorTabs* tabStrip() const noexcept { return m_tabs; }
    [[nodiscard]] EditorTabBarLeadingAccessories* leadingAccessories() const noexcept { return m_accessories; }

private:
    void rebind();

    QPointer<Document> m_document;
    RenameHandler m_rename;
    EditorTabBarLeadingAccessories* m_accessories = nullptr;
    EditorTabs* m_tabs = nullptr;
};

} // namespace vorn
