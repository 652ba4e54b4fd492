#pragma once
// A table whose editable cells are pop-ups of choices, always shown: the
// Athena settings of an AWS account (region, workgroup, S3 output bucket)
// and the BigQuery settings of a Google account (project, output bucket).
// The model gives each editable cell its choices (its role `choicesRole`)
// and its current value (EditRole; none selected when empty); choosing an
// item writes it back with setData, and the model reports the choice to its
// owner. Rows are 28 points high; columns have the widths given. Tab goes
// through the pop-ups row by row (the table itself takes no keyboard).
//
// Main thread only.

#include <QStyledItemDelegate>
#include <QTableView>

class QComboBox;

namespace vorn {

// The pop-up editor of a choice cell. A cell of a choice column that offers
// nothing to choose (a project without buckets) shows its note in the small
// font and the secondary text colour.
class ChoiceDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    ChoiceDelegate(int choicesRole, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_choicesRole;
};

class ChoiceTableView final : public QTableView {
    Q_OBJECT

public:
    ChoiceTableView(QAbstractItemModel& model, int choicesRole, const QList<int>& columnWidths, QWidget* parent = nullptr);

    // The pop-up of a cell; null for a cell without choices.
    [[nodiscard]] QComboBox* popUp(int row, int column) const;

private:
    void openEditors();
};

} // namespace vorn
