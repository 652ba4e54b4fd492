#pragma once
// The merge-values sheet: its title (how many values, or the range), the new
// value's field (a date field with suggestions for temporal columns), for a
// list of values the list to pick from (its "NULL" row merges into NULL),
// the reason "Merge" is disabled when the text does not read as the column's
// type, and "Cancel" and "Merge". Its state and action are
// MergeValuesSheetModel's.
//
// Main thread only; the document must outlive the sheet.

#include "VornTrevani/TransformSheets/MergeValuesSheetModel.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vorn {

class Document;
class TemporalValueTextField;

class MergeValuesSheet : public QDialog {
    Q_OBJECT

public:
    MergeValuesSheet(Document& document, MergeValuesItem item, QWidget* parent = nullptr);

    [[nodiscard]] const MergeValuesSheetModel& model() const noexcept { return m_model; }
    // One of the two fields, by the column's type.
    [[nodiscard]] QLineEdit* valueField() const noexcept { return m_line; }
    [[nodiscard]] TemporalValueTextField* temporalField() const noexcept { return m_temporal; }
    [[nodiscard]] QListWidget* valueList() const noexcept { return m_list; }
    [[nodiscard]] QLabel* refusalLabel() const noexcept { return m_refusal; }
    [[nodiscard]] QPushButton* mergeButton() const noexcept { return m_merge; }

private:
    void textChanged(const QString& text);
    void showState();

    QPointer<Document> m_document;
    MergeValuesSheetModel m_model;
    QLineEdit* m_line = nullptr;
    TemporalValueTextField* m_temporal = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_refusal = nullptr;
    QPushButton* m_merge = nullptr;
};

} // namespace vorn
