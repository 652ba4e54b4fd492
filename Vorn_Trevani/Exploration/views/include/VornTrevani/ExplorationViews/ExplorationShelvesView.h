#pragma once
// The exploration's shelves as the inspector pane shows them: one drop zone
// per axis shelf (X: bottom, Y: left), each holding the pill of its bound
// column. A column dropped on a zone, or chosen from its pill's menu, binds
// it; the pill's clear button clears the shelf. The view only asks (intent
// signals); the controller answers by calling setBindings.
//
// Main thread only.

#include "VornTrevani/Charts/ExplorationShelfKey.h"

#include <QWidget>

class QLabel;

#include <map>
#include <optional>
#include <string>

namespace vorn {

class ShelfDropZone;

class ExplorationShelvesView final : public QWidget {
    Q_OBJECT

public:
    explicit ExplorationShelvesView(QWidget* parent = nullptr);

    // What each shelf holds (a shelf left out is empty); the pills' texts
    // show aggregates as the chart names them ("SUM(price)").
    void setBindings(const std::map<ExplorationShelfKey, QString>& texts);
    [[nodiscard]] ShelfDropZone* zone(ExplorationShelfKey shelf) const;

signals:
    void bindRequested(vorn::ExplorationShelfKey shelf, const std::string& column);
    void clearRequested(vorn::ExplorationShelfKey shelf);

private:
    std::map<ExplorationShelfKey, ShelfDropZone*> m_zones;
};

// One shelf: its title, then its pill or the "Drop a column here" prompt.
class ShelfDropZone final : public QWidget {
    Q_OBJECT

public:
    ShelfDropZone(const QString& title, QWidget* parent = nullptr);

    void setPillText(const std::optional<QString>& text);
    [[nodiscard]] std::optional<QString> pillText() const;
    [[nodiscard]] bool isDropTargeted() const noexcept { return m_targeted; }

signals:
    void columnDropped(const std::string& column);
    void clearRequested();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setTargeted(bool targeted);

    QLabel* m_prompt = nullptr;
    QWidget* m_pill = nullptr;
    QLabel* m_pillLabel = nullptr;
    bool m_targeted = false;
};

} // namespace vorn
