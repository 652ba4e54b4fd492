#pragma once
// The strip at the top of a frame view. On the canvas its title line shows
// the frame's source icon and its name, renamed in place, tinted by the
// document selection and canvas focus. Every container but the change-
// history detail has a tool line, from the right: open the frame in a tab or
// on the canvas, its change history and dictionary, the view picker
// (preview / distributions), the filters switch and the path of the frame's
// source. The change-history detail shows the source path only. A right
// click opens the frame's context menu; Return stops here.
//
// Main thread only. The frame (owned by the document) must outlive it.

#include "VornTrevani/DocumentViews/FrameWidgets.h"
#include "VornTrevani/Document/SelectionData.h"
#include "VornTrevani/FrameView/ContainerType.h"

#include <QMetaObject>

#include <functional>
#include <memory>

class QMenu;

namespace vorn {

class AccessoryBarIconButton;
class AccessoryBarSwitchButton;
class DataFrameHeaderViewPicker;
class DataFrameIcon;
class EditableLabel;
class FlowSourceJumpBarDataSource;
class JumpBarControl;

// The header's colours, read from a palette (the platform's named colours
// have no Qt equivalent of their own).
namespace HeaderColors {
[[nodiscard]] QColor textBackground(const QPalette& palette);
[[nodiscard]] QColor selectedContentBackground(const QPalette& palette);
[[nodiscard]] QColor unemphasizedSelectedContentBackground(const QPalette& palette);
[[nodiscard]] QColor text(const QPalette& palette);
[[nodiscard]] QColor alternateSelectedControlText(const QPalette& palette);
} // namespace HeaderColors

class DataFrameHeaderView : public DataFrameWidget {
    Q_OBJECT

public:
    DataFrameHeaderView(DataFrame& frame, ContainerType containerType, QWidget* parent = nullptr);

    [[nodiscard]] ContainerType containerType() const noexcept { return m_containerType; }
    [[nodiscard]] bool isCanvasFirstResponder() const noexcept { return m_isCanvasFirstResponder; }
    [[nodiscard]] DataFrameSelectionType selectionType() const noexcept { return m_selectionType; }

    [[nodiscard]] QWidget* headerLine1() const noexcept { return m_headerLine1; }
    [[nodiscard]] QWidget* headerLine2() const noexcept { return m_headerLine2; }
    [[nodiscard]] DataFrameIcon* frameIcon() const noexcept { return m_frameIcon; }
    [[nodiscard]] EditableLabel* frameNameLabel() const noexcept { return m_frameNameLabel; }
    [[nodiscard]] JumpBarControl* jumpBar() const noexcept { return m_jumpBar; }
    [[nodiscard]] AccessoryBarIconButton* openInButton() const noexcept { return m_openInButton; }
    [[nodiscard]] AccessoryBarIconButton* openChangeHistoryButton() const noexcept { return m_openChangeHistoryButton; }
    [[nodiscard]] AccessoryBarIconButton* openDictionaryButton() const noexcept { return m_openDictionaryButton; }
    [[nodiscard]] DataFrameHeaderViewPicker* viewPicker() const noexcept { return m_viewPicker; }
    [[nodiscard]] AccessoryBarSwitchButton* filtersButton() const noexcept { return m_filtersButton; }

    // How the context menu's "Rename…" renames the frame (the window's
    // rename prompt); none: in place on the canvas, else the item is off.
    std::function<void()> renameAction;

    void updateColors();
    // The frame's context menu (owned by `parent`).
    [[nodiscard]] QMenu* makeContextMenu(QWidget* parent);
    // The name label's commit: renames the frame through the document's
    // items manager; a refusal becomes an alert and the name comes back.
    void rename(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildDetailHeader();
    void buildTitleLine();
    void buildToolLine();
    [[nodiscard]] JumpBarControl* makeJumpBar(QWidget* parent);
    // The jump bar names the frame's current source (a located file, an
    // undone relocation): a data source of it replaces the old one.
    void updateJumpBar();
    void followLayoutManager();
    void openIn();
    void openPage(bool changeHistory);

    ContainerType m_containerType;
    bool m_isCanvasFirstResponder = false;
    DataFrameSelectionType m_selectionType = DataFrameSelectionType::NoSelected;
    QWidget* m_headerLine1 = nullptr;
    QWidget* m_headerLine2 = nullptr;
    DataFrameIcon* m_frameIcon = nullptr;
    EditableLabel* m_frameNameLabel = nullptr;
    JumpBarControl* m_jumpBar = nullptr;
    std::shared_ptr<FlowSourceJumpBarDataSource> m_jumpBarDataSource;
    AccessoryBarIconButton* m_openInButton = nullptr;
    AccessoryBarIconButton* m_openChangeHistoryButton = nullptr;
    AccessoryBarIconButton* m_openDictionaryButton = nullptr;
    DataFrameHeaderViewPicker* m_viewPicker = nullptr;
    AccessoryBarSwitchButton* m_filtersButton = nullptr;
    QMetaObject::Connection m_layoutConnection;
};

} // namespace vorn
