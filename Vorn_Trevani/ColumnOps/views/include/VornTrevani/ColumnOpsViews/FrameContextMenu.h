#pragma once
// The menu of one frame as a whole, titled "Frame": the frame's companion
// tabs (change history, dictionary), the frame in a tab or on the canvas,
// and renaming. It acts on the target frame, or on the selected frames when
// the target is among them (targetFrameIds).
//
// Main thread only. Document and frame must outlive the menu.

#include <VornCore/Foundation/Uuid.h>

#include <QMenu>

#include <functional>
#include <set>

namespace vorn {

class DataFrame;
class Document;

class FrameContextMenu : public QMenu {
    Q_OBJECT

public:
    // `rename`: how the host renames the frame (none disables "Rename…").
    // `isCanvas`: the menu of a frame header, where "Open in Canvas" is off.
    FrameContextMenu(Document& document, DataFrame& targetFrame, std::set<Uuid> selectedFrames,
        std::function<void()> rename, bool isCanvas, QWidget* parent = nullptr);

    // The selection when it holds the target, else the target alone.
    [[nodiscard]] std::set<Uuid> targetFrameIds() const;

    [[nodiscard]] QAction* showChangeHistoryAction() const noexcept { return m_changeHistory; }
    [[nodiscard]] QAction* showDictionaryAction() const noexcept { return m_dictionary; }
    [[nodiscard]] QAction* openInTabAction() const noexcept { return m_openInTab; }
    [[nodiscard]] QAction* openInCanvasAction() const noexcept { return m_openInCanvas; }
    [[nodiscard]] QAction* renameAction() const noexcept { return m_rename; }

private:
    DataFrame& m_frame;
    std::set<Uuid> m_selectedFrames;
    QAction* m_changeHistory = nullptr;
    QAction* m_dictionary = nullptr;
    QAction* m_openInTab = nullptr;
    QAction* m_openInCanvas = nullptr;
    QAction* m_rename = nullptr;
};

} // namespace vorn
