#pragma once
// The menu of one frame as a whole, titled "Frame": the frame's file in the
// file manager, its pages (the entries their features registered for a
// frame's menu, PageMenuEntries.h: change history, dictionary; its analyses
// such as the profile after "New Chart"), the frame in a tab or on the
// canvas, renaming, duplicating, the frame-level sheets
// (sort by, group by, union, join, export), dropping duplicate rows, and
// deleting. It acts on the target frame, or on the selected frames when the
// target is among them (targetFrameIds); Union and Join need exactly two,
// with the target as frame 1. "Show in File Manager" alone acts on the
// canvas selection as it is (nothing selected: disabled). "Copy" puts the
// frames on the clipboard as the canvas copies them and "New Chart" opens
// the frame's chart, both through the document's services (disabled where
// it has none). "Resize" (the menu of a frame header or card) is the
// canvas's submenu for the frame's card (CanvasResizeMenus, through the
// document's canvas). Entries whose sheet or view the host lacks (a page's
// entry without its page, Resize without a canvas, a sheet no window
// registered) are shown disabled.
//
// Main thread only. Document and frame must outlive the menu.

#include "VornTrevani/Pages/PageMenuEntries.h"

#include <VornCore/Foundation/Uuid.h>

#include <QMenu>

#include <QString>

#include <functional>
#include <map>
#include <set>

namespace vorn {

class DataFrame;
class Document;

class FrameContextMenu : public QMenu {
    Q_OBJECT

public:
    // `rename`: how the host renames the frame (none disables "Rename…").
    // `isCanvas`: the menu of a frame header, where "Open in Canvas" is off
    // and "Resize" is shown.
    FrameContextMenu(Document& document, DataFrame& targetFrame, std::set<Uuid> selectedFrames,
        std::function<void()> rename, bool isCanvas, QWidget* parent = nullptr);

    // The selection when it holds the target, else the target alone.
    [[nodiscard]] std::set<Uuid> targetFrameIds() const;

    [[nodiscard]] QAction* showInFileManagerAction() const noexcept { return m_showInFileManager; }
    // The item of the page entry registered under that name, or none.
    [[nodiscard]] QAction* pageEntryAction(const QString& name) const;
    [[nodiscard]] QAction* newChartAction() const noexcept { return m_newChart; }
    [[nodiscard]] QAction* openInTabAction() const noexcept { return m_openInTab; }
    [[nodiscard]] QAction* openInCanvasAction() const noexcept { return m_openInCanvas; }
    [[nodiscard]] QAction* renameAction() const noexcept { return m_rename; }
    [[nodiscard]] QAction* duplicateAction() const noexcept { return m_duplicate; }
    [[nodiscard]] QAction* sortByAction() const noexcept { return m_sortBy; }
    [[nodiscard]] QAction* groupByAction() const noexcept { return m_groupBy; }
    [[nodiscard]] QAction* unionAction() const noexcept { return m_union; }
    [[nodiscard]] QAction* joinAction() const noexcept { return m_join; }
    [[nodiscard]] QAction* keepOneOccurrenceAction() const noexcept { return m_keepOne; }
    [[nodiscard]] QAction* dropAllOccurrencesAction() const noexcept { return m_dropAll; }
    [[nodiscard]] QAction* exportAction() const noexcept { return m_export; }
    [[nodiscard]] QAction* deleteAction() const noexcept { return m_delete; }
    // How the host copies the target frames in place of the document's
    // services; "Copy" is enabled once given.
    void setCopy(std::function<void(const std::set<Uuid>& frameIds)> copy);
    [[nodiscard]] QAction* copyAction() const noexcept { return m_copy; }
    // A "Resize" submenu for this frame in place of the one the document's
    // canvas gave (or of the disabled entry); the menu takes it.
    void setResizeMenu(QMenu* resize);
    [[nodiscard]] QAction* resizeAction() const noexcept { return m_resize; }

private:
    void addSheetEntries(Document& document);
    void addPageEntries(Document& document, PageMenuSection section);

    DataFrame& m_frame;
    std::set<Uuid> m_selectedFrames;
    QAction* m_showInFileManager = nullptr;
    std::map<QString, QAction*> m_pageEntries;
    QAction* m_newChart = nullptr;
    QAction* m_openInTab = nullptr;
    QAction* m_openInCanvas = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_rename = nullptr;
    QAction* m_duplicate = nullptr;
    QAction* m_sortBy = nullptr;
    QAction* m_groupBy = nullptr;
    QAction* m_union = nullptr;
    QAction* m_join = nullptr;
    QAction* m_keepOne = nullptr;
    QAction* m_dropAll = nullptr;
    QAction* m_export = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_resize = nullptr;
};

} // namespace vorn
