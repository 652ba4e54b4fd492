#pragma once
// The "Document navigator" section of the sidebar: the project outline
// filling the pane, the sources the project used under it (shown while
// there are any), and at the bottom the add bar, whose plus button offers
// "New Frame" (the window's source import sheet, disabled where the window
// has none) and "New Folder" (at the top level, whatever is selected). While
// the project has no visible items, "No Frames or Charts" and an "Import
// Data" link lie over the empty outline.
//
// Main thread only. Made by the sidebar for its document; it owns the
// outline (ProjectOutline) it shows.

#include "VornTrevani/Sidebar/ProjectOutline.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;

namespace vorn {

class Document;
class ProjectOutline;
class ProjectOutlineView;
class UsedSourcesModel;
class UsedSourcesView;

class DocumentNavigatorView final : public QWidget {
    Q_OBJECT

public:
    DocumentNavigatorView(Document& document, ProjectOutline::AddFiles addFiles, QWidget* parent = nullptr);
    ~DocumentNavigatorView() override;

    [[nodiscard]] ProjectOutline* outline() const noexcept { return m_outline; }
    [[nodiscard]] ProjectOutlineView* outlineView() const noexcept { return m_outlineView; }
    [[nodiscard]] UsedSourcesView* usedSourcesView() const noexcept { return m_usedSourcesView; }
    [[nodiscard]] QWidget* emptyState() const noexcept { return m_emptyState; }
    [[nodiscard]] QToolButton* addButton() const noexcept { return m_addButton; }
    [[nodiscard]] QMenu* addMenu() const noexcept { return m_addMenu; }

    // The add bar's entries.
    void newFrame();
    void newFolder();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeEmptyState();
    QToolButton* makeAddButton();
    void updateEmptyState();
    void updateUsedSources();
    void updateImportEnabled();
    void focusCanvas();

    QPointer<Document> m_document;
    ProjectOutline* m_outline = nullptr;
    ProjectOutlineView* m_outlineView = nullptr;
    UsedSourcesModel* m_usedSources = nullptr;
    QLabel* m_usedSourcesTitle = nullptr;
    UsedSourcesView* m_usedSourcesView = nullptr;
    QWidget* m_emptyState = nullptr;
    QWidget* m_importLink = nullptr;
    QToolButton* m_addButton = nullptr;
    QMenu* m_addMenu = nullptr;
    QAction* m_newFrameAction = nullptr;
};

} // namespace vorn
