#pragma once
// One encoding attribute in the shelves' Attributes section: the column's
// type badge and name and a badge naming the channel ("Color"), a context
// menu ("Replace With" for a column the source lost, "Reveal in Columns
// List", "Remove"), removal with Delete or Backspace while it has the focus,
// and a drag of the column out of the pill (the same payload as a row of the
// Columns side). A pill whose column the source no longer has is drawn gray
// and striped, and a click opens its menu.
//
// The pill only asks (intent signals); it is rebuilt from each new list of
// attributes. Main thread only.

#include "VornTrevani/Exploration/ExplorationEncodingAttribute.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfPill.h"

#include <VornCore/Foundation/Uuid.h>

#include <QStringList>
#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QMenu;

namespace vorn {

class ExplorationAttributePill final : public ExplorationShelfPill {
    Q_OBJECT

public:
    ExplorationAttributePill(ExplorationEncodingAttribute attribute, const std::optional<CastableType>& type,
        std::optional<Uuid> datasetFrameId, bool isMissing, QWidget* parent = nullptr);

    [[nodiscard]] const ExplorationEncodingAttribute& attribute() const noexcept { return m_attribute; }
    // The columns "Replace With" offers (none: the item is left out).
    void setReplacementColumns(QStringList columns) { m_replacements = std::move(columns); }
    [[nodiscard]] QMenu* makeContextMenu(QWidget* parent);
    [[nodiscard]] QLabel* badge() const noexcept { return m_badge; }

signals:
    void removeRequested(const vorn::ExplorationEncodingAttribute& attribute);
    void revealRequested(const std::string& column);
    void replaceRequested(const std::string& oldColumn, const std::string& newColumn);

private:
    ExplorationEncodingAttribute m_attribute;
    QStringList m_replacements;
    QLabel* m_badge = nullptr;
};

} // namespace vorn
