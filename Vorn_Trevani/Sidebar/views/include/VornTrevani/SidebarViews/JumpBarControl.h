#pragma once
// The path bar that names where a frame's data comes from: a row of
// segments, one per level a data source gives (JumpBarItems.h: the volume,
// folders and file of a local file; a service and the levels of a table; one
// level of a derived frame), each with its icon, a chevron between
// neighbours, every title in the secondary text colour. Where the line is too short the leading segments give way
// whole; every segment shown is shown in full but the last, which alone may
// be elided in the middle. The bar is 22 points high.
//
// Each segment is a button: a click (or Space) opens, over the segment, the
// menu of that level's siblings (a local folder's contents, folders first;
// the current level ticked), when it has any. A right click, the Menu key or Shift+F10
// opens the menu of every level, deepest first, ending with this computer's
// name (disabled). What a choice does is the delegate's; without one, a
// choice that names a file or folder shows it in the desktop's file manager
// (revealInFileManager, which says so when none can) and anything else does
// nothing. The bar never changes the frame.
//
// The data source is shared with the host; setting one shows its levels at
// the next reloadItems().
//
// Main thread only.

#include "VornTrevani/Sidebar/JumpBarItems.h"

#include <QIcon>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QFontMetricsF;
class QMenu;
class QToolButton;

namespace vorn {

// One segment as the bar places it: its index, the text shown (the whole
// title, or the last one elided) and where it stands.
struct JumpBarPlacement {
    qsizetype index = 0;
    QString shown;
    int x = 0;
    int width = 0;

    friend bool operator==(const JumpBarPlacement&, const JumpBarPlacement&) = default;
};

// The segments that fit in `width` with `chevronWidth` between neighbours,
// left to right; `leading` is the room each segment takes besides its text
// (its icon), none by default. Widths are rounded up, so no segment that
// fits is elided.
[[nodiscard]] std::vector<JumpBarPlacement> placeJumpBarSegments(const QStringList& segments,
    const QFontMetricsF& metrics, int width, int chevronWidth, const std::vector<int>& leading = {});

// Told what the user chose; the bar itself does nothing more then.
class JumpBarControlDelegate {
public:
    virtual ~JumpBarControlDelegate() = default;
    virtual void jumpBarDidSelectSibling(const JumpBarItem& sibling, int level) = 0;
    virtual void jumpBarRevealItem(const JumpBarItem& item) = 0;
};

class JumpBarControl : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 22;

    explicit JumpBarControl(std::shared_ptr<JumpBarDataSource> dataSource, QWidget* parent = nullptr);

    // Replaces the data source; the segments change at the next reloadItems().
    void setDataSource(std::shared_ptr<JumpBarDataSource> dataSource);
    // Reads the levels again from the data source.
    void reloadItems();
    // Not owned; none: choices go to revealInFileManager.
    JumpBarControlDelegate* delegate = nullptr;
    // Shows a file or folder in the desktop's file manager.
    std::function<void(const QString& path)> revealInFileManager;

    [[nodiscard]] const std::vector<JumpBarItem>& items() const noexcept { return m_items; }
    // The titles of the levels, in order.
    [[nodiscard]] QStringList segments() const;
    // The segments as placed at the bar's current width and font.
    [[nodiscard]] std::vector<JumpBarPlacement> placements() const;
    // The button of each level (hidden while its segment gives way).
    [[nodiscard]] const std::vector<QToolButton*>& segmentButtons() const noexcept { return m_buttons; }

    // The menus as a click would open them (the caller owns them); none when
    // there is nothing to offer.
    [[nodiscard]] QMenu* makeSiblingMenu(int level);
    [[nodiscard]] QMenu* makeContextMenu();

    // The picture of an item's icon.
    [[nodiscard]] static QIcon iconOf(const JumpBarItem& item, const QColor& symbolColor);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void layoutSegments();
    void segmentClicked(int level);
    void choose(const JumpBarItem& item, std::optional<int> siblingLevel);
    [[nodiscard]] std::vector<int> iconWidths() const;

    std::shared_ptr<JumpBarDataSource> m_dataSource;
    std::vector<JumpBarItem> m_items;
    std::vector<QToolButton*> m_buttons;
};

} // namespace vorn
