#pragma once
// The exploration's shelf-based chart builder, as the inspector pane shows
// it: a scrolling column of the sections "X Axis", "Y Axis", "Filters",
// "Grouping" and "Attributes". The axis slots hold the columns on the
// bottom and left shelves (the top and right slots are kept in step but not
// shown: the chart's drop strips bind them), each pill with its aggregate
// popup; the Grouping slot holds the first grouping column, a date with its
// granularity popup; a series column hangs in a row under the axis of the
// category it splits, with its layout popup and a connector that shows it
// nested there. The Filters section holds the filter pills, the Attributes
// section the attribute pills; a column dropped on their zones goes to the
// filter or the channel choice.
//
// The view only asks (intent signals); the page writes the exploration's
// resolved state back after every change (updateShelves, updateFilters,
// updateAttributes, in that order).
//
// Main thread only.

#include "VornTrevani/Exploration/ExplorationEncodingAttribute.h"
#include "VornTrevani/Exploration/ExplorationFilterCommands.h"
#include "VornTrevani/Exploration/ShelvesDisplay.h"

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Types/CastableType.h>

#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace vorn {

class ExplorationAttributePill;
class ExplorationFilterShelf;
class ExplorationShelfDropZone;

// The row that carries the series slot: indented under the axis slot, with
// a small connector drawn to it.
class SeriesNestingRow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int indent = 22;

    explicit SeriesNestingRow(ExplorationShelfDropZone* zone, QWidget* parent = nullptr);
    void setShowsConnector(bool shows);
    [[nodiscard]] bool showsConnector() const noexcept { return m_showsConnector; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_showsConnector = false;
};

class ExplorationShelvesView final : public QWidget {
    Q_OBJECT

public:
    explicit ExplorationShelvesView(QWidget* parent = nullptr);

    // What the slots ask: a column's type, the dataset frame (drag payloads),
    // whether the Attributes slot takes a column (none: it may).
    void setColumnTypeProvider(std::function<std::optional<CastableType>(const std::string&)> provider);
    void setDatasetFrameId(const std::optional<Uuid>& frameId);
    void setAttributeAcceptance(std::function<std::optional<bool>(const std::string&)> accepts);
    // The source's columns, the "Replace With" choices; set before each update.
    void setAvailableSourceColumns(QStringList columns);

    void updateShelves(const ShelvesDisplay& display);
    // The pills of `missing` columns are drawn missing.
    void updateFilters(const std::vector<FilterShelfEntry>& entries, const std::set<std::string>& missing = {});
    // One pill per attribute (those whose column the source lacks drawn as
    // missing), then the zone new attributes are dropped on.
    void updateAttributes(const std::vector<ExplorationEncodingAttribute>& attributes, const std::set<std::string>& missing);
    // All of it after a change: the source's columns, the slots, the
    // filters and the attributes, each drawing the presentation's lost
    // columns as missing.
    void showPresentation(const ShelvesPresentation& presentation);

    // bottom, top, left, right and group; none for another shelf.
    [[nodiscard]] ExplorationShelfDropZone* zone(ExplorationShelfKey shelf) const;
    [[nodiscard]] ExplorationShelfDropZone* seriesZone() const noexcept { return m_seriesZone; }
    [[nodiscard]] SeriesNestingRow* seriesRow() const noexcept { return m_seriesRow; }
    [[nodiscard]] ExplorationShelfDropZone* attributeZone() const noexcept { return m_attributeZone; }
    [[nodiscard]] ExplorationFilterShelf* filterShelf() const noexcept { return m_filterShelf; }
    [[nodiscard]] std::vector<ExplorationAttributePill*> attributePills() const;
    // The shelf a slot stands for; none for the series and attribute slots.
    [[nodiscard]] std::optional<ExplorationShelfKey> shelfKey(const ExplorationShelfDropZone* zone) const;

signals:
    // A column dropped on a shelf's slot, or none when its pill was removed.
    void columnChangeRequested(vorn::ExplorationShelfKey shelf, const std::optional<std::string>& column);
    void aggregateRequested(vorn::ExplorationShelfKey shelf, const std::optional<vorn::AggregationType>& aggregate);
    void granularityRequested(vorn::DateGroupGranularity granularity, const std::string& column);
    void seriesColumnRequested(const std::optional<std::string>& column);
    void seriesLayoutRequested(vorn::chart::SeriesLayout layout);
    void makePermanentRequested(vorn::ExplorationShelfKey shelf);
    void revealColumnRequested(const std::string& column);
    void replaceColumnRequested(const std::string& oldColumn, const std::string& newColumn);
    // A column dropped on the Attributes zone (the zone anchors the choice).
    void attributeDropped(const std::string& column, QWidget* zone);
    void removeAttributeRequested(const vorn::ExplorationEncodingAttribute& attribute);

private:
    ExplorationShelfDropZone* makeZone(const QString& label, const QString& accessibleName);
    QVBoxLayout* addSection(const QString& title, const std::vector<QWidget*>& content);
    void wireShelfZone(ExplorationShelfDropZone* zone);
    void placeSeriesRow(const ShelvesDisplay& display);

    QVBoxLayout* m_sections = nullptr;
    std::map<ExplorationShelfKey, ExplorationShelfDropZone*> m_zones;
    ExplorationShelfDropZone* m_seriesZone = nullptr;
    SeriesNestingRow* m_seriesRow = nullptr;
    QVBoxLayout* m_xAxisStack = nullptr;
    QVBoxLayout* m_yAxisStack = nullptr;
    ExplorationFilterShelf* m_filterShelf = nullptr;
    QVBoxLayout* m_attributes = nullptr;
    ExplorationShelfDropZone* m_attributeZone = nullptr;
    std::function<std::optional<CastableType>(const std::string&)> m_typeOf;
    std::optional<Uuid> m_frameId;
    QStringList m_availableColumns;
};

} // namespace vorn
