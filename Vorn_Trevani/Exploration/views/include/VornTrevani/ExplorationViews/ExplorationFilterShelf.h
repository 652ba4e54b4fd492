#pragma once
// The Filter shelf of the shelves: one pill per entry of the exploration's
// filter, top to bottom, then the "Filter" zone new columns are dropped on.
// A pill names its column and what it holds ("Configure…" without a
// condition, nothing for one, "N rules" for more); a click or "Configure…"
// asks for its popover, the ×, Delete or "Remove" take the column off the
// filter, "Reveal in Columns List" shows it in the sidebar. A pill dragged
// elsewhere carries its column as a row of the columns list does, and stays.
//
// The shelf keeps no filter of its own: setEntries rebuilds the pills.
// Main thread only.

#include "VornTrevani/Exploration/ExplorationFilterCommands.h"
#include "VornTrevani/ExplorationViews/ExplorationShelfPill.h"

#include <VornCore/Foundation/Uuid.h>

#include <QWidget>

#include <functional>
#include <optional>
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

    [[nodiscard]] const std::string& column() const noexcept { return m_column; }
    // The summary after the name (hidden for one rule).
    [[nodiscard]] QLabel* summaryLabel() const noexcept { return m_summary; }
    [[nodiscard]] QMenu* makeContextMenu(QWidget* parent);

signals:
    void configureRequested(const std::string& column, QWidget* anchor);
    void removeRequested(const std::string& column);
    void revealRequested(const std::string& column);

private:
    std::string m_column;
    QLabel* m_summary = nullptr;
};

class ExplorationFilterShelf final : public QWidget {
    Q_OBJECT

public:
    explicit ExplorationFilterShelf(QWidget* parent = nullptr);

    // `typeOf` gives each pill its type badge (none without it).
    void setEntries(const std::vector<FilterShelfEntry>& entries, const std::optional<Uuid>& datasetFrameId,
        const std::function<std::optional<CastableType>(const std::string&)>& typeOf = {});
    [[nodiscard]] std::vector<ExplorationFilterPill*> pills() const;
    [[nodiscard]] ExplorationFilterPill* pill(const std::string& column) const;
    [[nodiscard]] ExplorationShelfDropZone* dropZone() const noexcept { return m_dropZone; }

signals:
    void addRequested(const std::string& column);
    void configureRequested(const std::string& column, QWidget* anchor);
    void removeRequested(const std::string& column);
    void revealRequested(const std::string& column);

private:
    QVBoxLayout* m_pills = nullptr;
    ExplorationShelfDropZone* m_dropZone = nullptr;
};

} // namespace vorn
