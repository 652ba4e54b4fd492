#pragma once
// The list of a frame's steps up to a node, in the bottom panel's left pane
// where the node has no step editor: a heading "Changes (n)" ("Changes"
// while nothing is shown) over one row per step, first step first, each
// with its step's symbol. Selecting a row changes nothing.
//
// Main thread only.

#include <VornCore/Frame/FlowDataFrame.h>

#include <QAbstractListModel>
#include <QWidget>

#include <vector>

class QLabel;
class QListView;

namespace vorn {

class ChangeSummaryListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // The steps of the frame (none: empty).
    void setFrame(const FlowDataFramePtr& frame);
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the step's title; decoration: its symbol in purple.
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<AnyTransform> m_steps;
};

class ChangeSummaryList final : public QWidget {
    Q_OBJECT

public:
    explicit ChangeSummaryList(QWidget* parent = nullptr);

    // The steps of `frame` under "Changes (n)"; none: "Changes" over nothing.
    void showSteps(const FlowDataFramePtr& frame);
    [[nodiscard]] QLabel* heading() const noexcept { return m_heading; }
    [[nodiscard]] QListView* list() const noexcept { return m_list; }
    [[nodiscard]] ChangeSummaryListModel* model() const noexcept { return m_model; }

private:
    QLabel* m_heading;
    QListView* m_list;
    ChangeSummaryListModel* m_model;
};

} // namespace vorn
