#pragma once
// One slot of the shelves panel: a rounded box, 30 points high, showing
// "Drop column here" or the pill of the column placed on it. A column
// dragged from the columns list, another pill, or anything that carries a
// column becomes the slot's column. The owner's flags make it an axis slot
// (its pill carries the aggregate popup: "Raw", AVG, SUM, COUNT, MIN, MAX,
// MEDIAN …), the grouping slot (a date column's granularity popup: Year,
// Quarter, Month …), the series slot (the series layout popup: "Grouped" or
// "Stacked" bars, "Overlaid" or "Stacked" areas; only a column that is no
// number or time splits a chart) or a plain slot (Filters, Attributes).
//
// An occupied axis slot that allows series insertion takes a category
// dropped on its lower half as the chart's series (a line under the slot
// shows it), keeping its own column.
//
// The zone keeps only what it shows: every edit updates its display at once
// and is then reported as an intent signal; the owner writes the resolved
// state back (setContent) after the exploration changed. The pill is made
// anew only for another column, type or kind of popup; otherwise it is
// updated in place, so a choice made from the keyboard keeps the focus.
// The popup and the context menu offer the same choices, checked alike.
//
// Main thread only.

#include "VornTrevani/Exploration/ShelfZoneChoices.h"

#include <ChartSpec/Messages/EncodingMessages.h>
#include <ChartSpec/Values/SeriesEncoding.h>
#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Transforms/AggregationType.h>
#include <VornCore/Transforms/DateGroupGranularity.h>
#include <VornCore/Types/CastableType.h>

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QMenu;
class QMimeData;
class QToolButton;

namespace vorn {

class ExplorationShelfPill;

class ExplorationShelfDropZone final : public QWidget {
    Q_OBJECT

public:
    // What the slot shows; its menus follow from the owner's flags.
    struct Content {
        std::optional<std::string> columnName;
        // None shows as "Raw".
        std::optional<AggregationType> aggregate;
        DateGroupGranularity granularity = DateGroupGranularity::none;
        bool supportsGranularity = false;
        chart::SeriesLayout seriesLayout = chart::SeriesLayout::grouped;
        // The kind of the chart's first mark: which series layouts it offers.
        std::optional<chart::MarkKind> seriesMarkKind;
        bool allowsSeriesInsertion = false;
        bool isSuggested = false;
        bool isMissing = false;
        friend bool operator==(const Content&, const Content&) = default;
    };

    // `label` names the slot ("X-1", "Grouping", "Series", …); it is kept, never shown.
    explicit ExplorationShelfDropZone(QString label, QWidget* parent = nullptr);

    [[nodiscard]] const QString& label() const noexcept { return m_label; }
    void setSupportsAggregate(bool supports);
    void setSeriesZone(bool series);
    [[nodiscard]] bool isSeriesZone() const noexcept { return m_seriesZone; }

    // Shows the content (a column of none also drops its aggregate and
    // granularity).
    void setContent(Content content);
    [[nodiscard]] const Content& content() const noexcept { return m_content; }
    // No column, no aggregate, no granularity.
    void clear();

    // What the slot asks of its owner: a column's type (badge, tint, allowed
    // aggregations, series eligibility), the source's columns ("Replace
    // With"), the dataset frame (the pill's drag payload) and, for the
    // Attributes slot, whether a column may be dropped (none: it may).
    void setColumnTypeProvider(std::function<std::optional<CastableType>(const std::string&)> provider);
    void setAvailableColumns(QStringList columns) { m_availableColumns = std::move(columns); }
    void setDatasetFrameId(std::optional<Uuid> frameId) { m_frameId = frameId; }
    void setAcceptance(std::function<std::optional<bool>(const std::string& column)> accepts) { m_accepts = std::move(accepts); }

    [[nodiscard]] ExplorationShelfPill* pill() const noexcept { return m_pill; }
    [[nodiscard]] QLabel* placeholder() const noexcept { return m_placeholder; }
    // The pill's popup (aggregate, granularity or series layout), if any.
    [[nodiscard]] QToolButton* popup() const noexcept { return m_popup; }
    // The slot's context menu, made anew; none without a column.
    [[nodiscard]] QMenu* makeContextMenu(QWidget* parent);
    [[nodiscard]] bool isDropTargeted() const noexcept { return m_targeted; }
    [[nodiscard]] bool isSeriesInsertActive() const noexcept { return m_seriesInsert; }
    [[nodiscard]] QWidget* insertIndicator() const noexcept { return m_insertIndicator; }

    // The user's choices, as the popups and the menu make them (tags as in
    // ShelfZoneChoices).
    void chooseAggregate(int tag);
    void chooseGranularity(int tag);
    void chooseSeriesLayout(int tag);
    void commitSuggestion();
    void revealColumn();
    void replaceColumn(const std::string& newName);
    void removeColumn();

    // Whether a drag over the point (the zone's coordinates) is the series
    // insertion of `column`.
    [[nodiscard]] bool targetsSeriesInsertion(const std::string& column, QPoint point) const;
    // Whether the slot takes the column at all.
    [[nodiscard]] bool accepts(const std::string& column) const;
    // A column dropped at the point: false when the slot refuses it (the
    // series slot beeps for a number or a time).
    bool dropColumn(const std::string& column, QPoint point);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    // A column dropped on a non-series slot, or the slot's column removed.
    void columnChanged(const std::optional<std::string>& column);
    void aggregateChanged(const std::optional<vorn::AggregationType>& aggregate);
    void granularityChanged(vorn::DateGroupGranularity granularity, const std::string& column);
    // The series slot's column set or removed, or a series insertion.
    void seriesColumnChanged(const std::optional<std::string>& column);
    void seriesLayoutChanged(vorn::chart::SeriesLayout layout);
    void revealColumnRequested(const std::string& column);
    void commitSuggestionRequested();
    void replaceColumnRequested(const std::string& oldColumn, const std::string& newColumn);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The pill's popup: the series layout, the aggregate or the granularity.
    enum class Accessory { none, seriesLayout, aggregate, granularity };

    void refresh();
    [[nodiscard]] std::optional<CastableType> typeOf(const std::string& column) const;
    [[nodiscard]] Accessory accessoryKind() const;
    // The popup's choices from the content.
    void fillAccessory();
    void setHighlight(bool seriesInsert);
    void clearHighlight();
    void placeInsertIndicator();
    [[nodiscard]] QMimeData* pillPayload() const;

    QString m_label;
    Content m_content;
    bool m_supportsAggregate = false;
    bool m_seriesZone = false;
    QLabel* m_placeholder = nullptr;
    ExplorationShelfPill* m_pill = nullptr;
    QToolButton* m_popup = nullptr;
    Accessory m_accessory = Accessory::none;
    QWidget* m_insertIndicator = nullptr;
    bool m_targeted = false;
    bool m_seriesInsert = false;
    std::function<std::optional<CastableType>(const std::string&)> m_typeOf;
    QStringList m_availableColumns;
    std::optional<Uuid> m_frameId;
    std::function<std::optional<bool>(const std::string&)> m_accepts;
};

} // namespace vorn
