#pragma once
// The impute-null-values sheet: "Replace all null values with a specific
// value.", the typed value input for the column's type, and "Cancel" and
// "Impute" (enabled while the value is usable).
//
// Main thread only; the document must outlive the sheet.

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace vorn {

class DatabaseValueInput;
class Document;

class ImputeNullValuesSheet : public QDialog {
    Q_OBJECT

public:
    ImputeNullValuesSheet(Document& document, ImputeNullValuesItem item, QWidget* parent = nullptr);

    [[nodiscard]] DatabaseValueInput* valueInput() const noexcept { return m_input; }
    [[nodiscard]] QPushButton* imputeButton() const noexcept { return m_impute; }

private:
    QPointer<Document> m_document;
    ImputeNullValuesItem m_item;
    DatabaseValueInput* m_input = nullptr;
    QPushButton* m_impute = nullptr;
};

} // namespace vorn
