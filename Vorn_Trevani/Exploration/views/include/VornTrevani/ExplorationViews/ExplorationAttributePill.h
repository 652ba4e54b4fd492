#pragma once
// One encoding attribute in the shelves' Attributes section: the column's
// name and a badge naming the channel ("Color"), a × that removes it, a
// context menu ("Replace With" for a column the source lost, "Reveal in
// Columns List", "Remove"), Delete with focus, and a drag of the column out
// of the pill (the same payload as a row of the Columns side). A pill whose
// column the source no longer has is drawn gray and striped, and a click
// opens its menu.
//
// The pill only asks (intent signals); it is rebuilt from each new list of
// attributes. Main thread only.

#include "VornTrevani/Exploration/ExplorationEncodingAttribute.h"

#include <VornCore/Foundation/Uuid.h>

#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QMenu;

namespace vorn {

class ExplorationAttributePill final : public QWidget {
    Q_OBJECT

public:
    ExplorationAttributePill(ExplorationEncodingAttribute attribute, std::optional<Uuid> datasetFrameId, bool isMissing,
        QWidget* parent = nullptr);

    [[nodiscard]] const ExplorationEncodingAttribute& attribute() const noexcept { return m_attribute; }
    [[nodiscard]] bool isMissing() const noexcept { return m_missing; }
    // The columns "Replace With" offers (none: the item is left out).
    void setReplacementColumns(QStringList columns) { m_replacements = std::move(columns); }
    // A new menu each time, as the context menu shows it.
    [[nodiscard]] QMenu* makeContextMenu(QWidget* parent);
    [[nodiscard]] QLabel* badge() const noexcept { return m_badge; }

signals:
    void removeRequested(const vorn::ExplorationEncodingAttribute& attribute);
    void revealRequested(const std::string& column);
    void replaceRequested(const std::string& oldColumn, const std::string& newColumn);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void popUpMenu(QPoint globalPosition);

    ExplorationEncodingAttribute m_attribute;
    std::optional<Uuid> m_frameId;
    bool m_missing = false;
    QStringList m_replacements;
    QLabel* m_badge = nullptr;
    std::optional<QPoint> m_pressAt;
};

} // namespace vorn
