#pragma once
// The Filter shelf of the shelves: one pill per entry of the exploration's
// filter, top to bottom, then the "Filter" zone new columns are dropped on.
// A pill names its column and what it holds ("Configure…" without a
// condition, nothing for one, "N rules" for more); a click or "Configure…"
// asks for its popover, the ×, Delete or "Remove" take the column off the
// filter, "Reveal in Columns List" shows it in the sidebar. A pill dragged
// elsewhere carries its column as a row of the columns list does, and stays.
// The pill of a column the chart's source lost is drawn missing (grey and
// striped), and its menu, which a click opens, begins with "Replace With".
//
// The shelf keeps no filter of its own: setEntries rebuilds the pills.
// Main thread only.

#include "VornTrevani/Exploration/ExplorationFilterCommands.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfPill.h"

#include <VornCore/Foundation/Uuid.h>

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QVBoxLayout;

namespace vorn {

class ExplorationShelfDropZone;

class ExplorationFilterPill final : public ExplorationShelfPill {
    Q_OBJECT

public:
    ExplorationFilterPill(std::string column, int ruleCount, const std::optional<CastableType>& type,
        std::optional<Uuid> datasetFrameId, QWidget* parent = nullptr);

    // The source's columns a missing column's "Replace With" offers.
    void setReplacementColumns(QStringList columns) { m_replacements = std::move(columns); }

    [[nodiscard]] const std::string& column() const noexcept { return m_column; }
    // The summary after the name (hidden for one rule).
    [[nodiscard]] QLabel* summaryLabel() const noexcept { return m_summary; }
    [[nodiscard]] QMenu* makeContextMenu(QWidget* parent);

signals:
    void configureRequested(const std::string& column, QWidget* anchor);
    void removeRequested(const std::string& column);
    void revealRequested(const std::string& column);
    void replaceRequested(const std::string& oldColumn, const std::string& newColumn);

private:
    std::string m_column;
    QLabel* m_summary = nullptr;
    QStringList m_replacements;
};

class ExplorationFilterShelf final : public QWidget {
    Q_OBJECT

public:
    explicit ExplorationFilterShelf(QWidget* parent = nullptr);

    // `typeOf` gives each pill its type badge (none without it); the pills of
    // `missing` columns are drawn missing and offer `replacements`.
    void setEntries(const std::vector<FilterShelfEntry>& entries, const std::optional<Uuid>& datasetFrameId,
        const std::function<std::optional<CastableType>(const std::string&)>& typeOf = {},
        const std::set<std::string>& missing = {}, const QStringList& replacements = {});
    [[nodiscard]] std::vector<ExplorationFilterPill*> pills() const;
    [[nodiscard]] ExplorationFilterPill* pill(const std::string& column) const;
    [[nodiscard]] ExplorationShelfDropZone* dropZone() const noexcept { return m_dropZone; }

signals:
    void addRequested(const std::string& column);
    void configureRequested(const std::string& column, QWidget* anchor);
    void removeRequested(const std::string& column);
    void revealRequested(const std::string& column);
    void replaceRequested(const std::string& oldColumn, const std::string& newColumn);

private:
    QVBoxLayout* m_pills = nullptr;
    ExplorationShelfDropZone* m_dropZone = nullptr;
};

} // namespace vorn
