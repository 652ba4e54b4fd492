#pragma once
// The exploration's shelves as the inspector pane shows them: one drop zone
// per axis shelf (X: bottom, Y: left), each holding the pill of its bound
// column. A column dropped on a zone, or chosen from its pill's menu, binds
// it; the pill's clear button clears the shelf. The view only asks (intent
// signals); the controller answers by calling setBindings.
//
// Main thread only.

#include "VornTrevani/Charts/ExplorationShelfKey.h"
#include "VornTrevani/Exploration/ExplorationEncodingAttribute.h"

#include <VornCore/Foundation/Uuid.h>

#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn {

class ExplorationAttributePill;
class ExplorationFilterShelf;
class ShelfDropZone;

class ExplorationShelvesView final : public QWidget {
    Q_OBJECT

public:
    explicit ExplorationShelvesView(QWidget* parent = nullptr);

    // What each shelf holds (a shelf left out is empty); the pills' texts
    // show aggregates as the chart names them ("SUM(price)").
    void setBindings(const std::map<ExplorationShelfKey, QString>& texts);
    // The columns the source lost (their pills are drawn striped and offer
    // "Replace With" one of `replacements`).
    void setMissingColumns(const std::map<ExplorationShelfKey, std::string>& missing, const QStringList& replacements);
    [[nodiscard]] ShelfDropZone* zone(ExplorationShelfKey shelf) const;

    // The Attributes section: one pill per encoding attribute (those whose
    // column the source lacks drawn as missing, with `replacements` to
    // choose from), then the zone new attributes are dropped on.
    void setAttributes(const std::vector<ExplorationEncodingAttribute>& attributes, const std::set<std::string>& missing,
        const QStringList& replacements, const std::optional<Uuid>& frameId);
    [[nodiscard]] std::vector<ExplorationAttributePill*> attributePills() const;
    [[nodiscard]] ShelfDropZone* attributeZone() const noexcept { return m_attributeZone; }
    // The Filters section: the exploration's filter pills and their zone.
    [[nodiscard]] ExplorationFilterShelf* filterShelf() const noexcept { return m_filterShelf; }

signals:
    void bindRequested(vorn::ExplorationShelfKey shelf, const std::string& column);
    void clearRequested(vorn::ExplorationShelfKey shelf);
    // A column dropped on the Attributes zone (the zone anchors the choice).
    void attributeDropped(const std::string& column, QWidget* zone);
    void removeAttributeRequested(const vorn::ExplorationEncodingAttribute& attribute);
    void revealColumnRequested(const std::string& column);
    void replaceColumnRequested(const std::string& oldColumn, const std::string& newColumn);

private:
    void addAttributesSection(QVBoxLayout* layout);

    std::map<ExplorationShelfKey, ShelfDropZone*> m_zones;
    QVBoxLayout* m_attributes = nullptr;
    ShelfDropZone* m_attributeZone = nullptr;
    ExplorationFilterShelf* m_filterShelf = nullptr;
};

// One shelf: its title, then its pill or the "Drop a column here" prompt.
class ShelfDropZone final : public QWidget {
    Q_OBJECT

public:
    ShelfDropZone(const QString& title, QWidget* parent = nullptr);

    void setPillText(const std::optional<QString>& text);
    // The pill's column is gone from the source: striped, and its menu (a
    // click or the context menu) offers the replacements.
    void setMissingColumn(const std::optional<std::string>& column, const QStringList& replacements);
    [[nodiscard]] bool isPillMissing() const noexcept { return m_missingColumn.has_value(); }
    [[nodiscard]] std::optional<QString> pillText() const;
    [[nodiscard]] bool isDropTargeted() const noexcept { return m_targeted; }
    // Whether a dragged column may be dropped here (unset or no answer yet:
    // it may).
    void setAcceptance(std::function<std::optional<bool>(const std::string& column)> accepts)
    {
        m_accepts = std::move(accepts);
    }

signals:
    void columnDropped(const std::string& column);
    void clearRequested();
    void replaceRequested(const std::string& oldColumn, const std::string& newColumn);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTargeted(bool targeted);
    void popUpReplaceMenu(QPoint globalPosition);

    QLabel* m_prompt = nullptr;
    QWidget* m_pill = nullptr;
    QLabel* m_pillLabel = nullptr;
    std::function<std::optional<bool>(const std::string&)> m_accepts;
    std::optional<std::string> m_missingColumn;
    QStringList m_replacements;
    bool m_targeted = false;
};

} // namespace vorn
