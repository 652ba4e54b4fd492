#pragma once
// The coloured capsule that stands for one column on a shelf: the column's
// type badge (its symbol in white on the type's tint, which is also the
// pill's colour), its name, then the owner's accessories (a shelf's
// aggregate, granularity or series layout popup; a filter's summary and
// remove button; an attribute's channel badge). Shared by the shelf slots,
// the attribute pills and the filter pills.
//
// It draws its state: half transparent with a dashed white outline while
// the system placed the column (suggested, "Double-click to commit"), gray
// and striped while the chart's source lacks it (missing: a click opens the
// owner's menu, "Replace With"), darker while it has the focus, a white
// ring while its menu is open, an accent border while a column drag hovers
// its slot. It turns gestures into intents: a click, a double-click, Delete
// or Backspace with the focus, a context menu and a drag (the owner gives
// the payload and the menu).
//
// 30 points high. Main thread only; the owner rebuilds the pill when its
// column or accessories change.

#include <VornCore/Types/CastableType.h>

#include <QColor>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QHBoxLayout;
class QLabel;
class QMenu;
class QMimeData;

namespace vorn {

class ExplorationShelfPill : public QWidget {
    Q_OBJECT

public:
    ExplorationShelfPill(const QString& columnName, const std::optional<CastableType>& type, QWidget* parent = nullptr);

    [[nodiscard]] const QString& columnName() const noexcept { return m_columnName; }
    [[nodiscard]] const std::optional<CastableType>& columnType() const noexcept { return m_type; }

    // After the name, in display order, each kept whole at its size hint: a
    // slot's popup reads "Month" or "Grouped", never "Mo…". Where the pill
    // is short of room the name gives way, cut at its end (whole in its
    // tooltip and accessible name).
    void addAccessory(QWidget* accessory);
    // The accessories take their sizes again (one's content changed).
    void refitAccessories();

    // Each setter redraws and sets the tooltip of its own flag when the
    // value changes (the last change wins). The accessible description says
    // both states, for whoever cannot see the stripes or the dashed outline.
    void setSuggested(bool suggested);
    [[nodiscard]] bool isSuggested() const noexcept { return m_suggested; }
    void setMissing(bool missing);
    [[nodiscard]] bool isMissing() const noexcept { return m_missing; }
    void setDragHighlighted(bool highlighted);
    [[nodiscard]] bool isDragHighlighted() const noexcept { return m_dragHighlighted; }
    // While the pill's context menu is open.
    [[nodiscard]] bool isContextHighlighted() const noexcept { return m_contextHighlighted; }

    // The type's tint, none without a type (the accent colour is used).
    [[nodiscard]] const std::optional<QColor>& typeFillColor() const noexcept { return m_typeFill; }
    // The colour the pill is painted in now.
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QLabel* titleLabel() const noexcept { return m_title; }
    // None without a type.
    [[nodiscard]] QWidget* typeIconBox() const noexcept { return m_iconBox; }

    // What a drag of the pill carries (made when the drag starts); without
    // one the pill cannot be dragged.
    void setDragPayload(std::function<QMimeData*()> payload) { m_payload = std::move(payload); }
    // The pill's context menu, made anew each time (parented to the given
    // widget); none shows no menu.
    void setContextMenuProvider(std::function<QMenu*(QWidget* parent)> provider) { m_menuProvider = std::move(provider); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    // A click released inside (a missing column's pill opens its menu instead,
    // when it has one).
    void clicked();
    void doubleClicked();
    // Delete or Backspace with the focus.
    void deleteRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Pops the owner's menu up at the point; false when there is none.
    bool popUpMenu(QPoint globalPosition);
    void describeState();

    QString m_columnName;
    std::optional<CastableType> m_type;
    std::optional<QColor> m_typeFill;
    QHBoxLayout* m_layout = nullptr;
    QWidget* m_iconBox = nullptr;
    QLabel* m_title = nullptr;
    bool m_suggested = false;
    bool m_missing = false;
    bool m_dragHighlighted = false;
    bool m_contextHighlighted = false;
    std::optional<QPoint> m_pressAt;
    std::function<QMimeData*()> m_payload;
    std::function<QMenu*(QWidget*)> m_menuProvider;
};

// The "Replace With" submenu of a missing column's pill: the source's
// columns, each replacing the lost one; then a separator.
void addReplacementMenu(QMenu& menu, const QStringList& columns, const QObject* context,
    const std::function<void(const std::string& column)>& replace);

} // namespace vorn
