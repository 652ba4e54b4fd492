#pragma once
// The advisory section of the sidebar: the advisories of the document's
// visible frames as a tree (all frames, a group per frame, a group per
// column, a row per advisory) over a filter bar (a "Filter" field that
// applies from its fourth character, and a switch per category).
//
// - A double-click or Space on an advisory row shows it: an error takes the
//   user to its frame's tab; the missing-descriptions advisory opens its
//   sheet; any other its advisory sheet, whose fix resolves it.
// - Return on an advisory row, or "Resolve" in a row's context menu,
//   resolves what the row stands for (a group: all of its advisories,
//   filtered out or not) through the document's advisory centre manager.
// - "No Advisories to Show" while there are none, "No Filter Results" while
//   the filters hide them all.
//
// The filter and switches are this view's state, not the project's. Main
// thread only.

#include "VornTrevani/Dictionary/AdvisoryTree.h"
#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeView;

namespace vorn {

class AdvisoryListModel;
class Document;
class DocumentAdvisoryCenterManager;

class AdvisoryCenterView final : public WidgetWithSubscriber {
    Q_OBJECT

public:
    explicit AdvisoryCenterView(Document& document, QWidget* parent = nullptr);

    [[nodiscard]] QTreeView* list() const noexcept { return m_list; }
    [[nodiscard]] AdvisoryListModel* model() const noexcept { return m_model; }
    [[nodiscard]] QLineEdit* filterField() const noexcept { return m_filterField; }
    [[nodiscard]] QLabel* emptyLabel() const noexcept { return m_emptyLabel; }
    // errors, warnings, suggestions, optimisations
    [[nodiscard]] QToolButton* categorySwitch(AdvisoryCategory category) const;

    // What a row does (the view's keys, clicks and menu call these).
    void showRow(const QModelIndex& index);
    void resolveRow(const QModelIndex& index);
    // The row's context menu, not shown; the caller owns it. None outside rows.
    [[nodiscard]] QMenu* makeContextMenu(const QModelIndex& index);

    // Rebuilds the tree now (it follows the document by itself, on a later
    // turn after a burst of changes).
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRefresh();
    // The tree of the list already read, under the filter as it is now.
    void showFiltered();
    void showEmptyState(bool anyFrame);
    // Opens the group at `index` and the groups inside it.
    void openGroups(const QModelIndex& index);
    [[nodiscard]] DocumentAdvisoryCenterManager* centre() const;
    // Listens to the document's current centre (a read replaces it).
    void followCentre();
    void updateSwitches();

    QPointer<Document> m_document;
    AdvisoryFilter m_filter;
    AdvisoryFilterIndex m_index;
    std::vector<const Advisory*> m_shown; // of m_index, as the tree shows them
    AdvisoryFilter m_shownFilter;         // the filter m_shown passed
    QTreeView* m_list = nullptr;
    AdvisoryListModel* m_model = nullptr;
    QLabel* m_emptyLabel = nullptr;
    QLineEdit* m_filterField = nullptr;
    std::array<QToolButton*, 4> m_switches{};
    QTimer m_refreshTimer;
    QMetaObject::Connection m_centreConnection;
};

} // namespace vorn
