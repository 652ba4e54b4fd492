#pragma once
// The split-column sheet: the separator (focused), the number of new
// columns, the live preview of the new columns (a spinner while it is
// computed off the main thread), "Trim whitespace after split", and
// "Cancel" and "Split" (disabled without a separator). Its state and
// action are SplitColumnSheetModel's.
//
// Main thread only; the document must outlive the sheet.

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace vorn {

class Document;
class ExportDataFramePreview;
class SplitColumnSheetModel;

class SplitColumnSheet : public QDialog {
    Q_OBJECT

public:
    SplitColumnSheet(Document& document, SplitColumnItem item, QWidget* parent = nullptr);

    [[nodiscard]] SplitColumnSheetModel& model() const noexcept { return *m_model; }
    [[nodiscard]] QLineEdit* separatorField() const noexcept { return m_separator; }
    [[nodiscard]] QSpinBox* countField() const noexcept { return m_count; }
    [[nodiscard]] QCheckBox* trimToggle() const noexcept { return m_trim; }
    [[nodiscard]] QPushButton* splitButton() const noexcept { return m_split; }
    [[nodiscard]] QProgressBar* spinner() const noexcept { return m_spinner; }
    // The new columns over the first rows, and the box shown in its place
    // while there is no preview to show.
    [[nodiscard]] ExportDataFramePreview* previewTable() const noexcept { return m_previewTable; }
    [[nodiscard]] QLabel* noPreviewBox() const noexcept { return m_noPreview; }
    [[nodiscard]] QLabel* previewLabel() const noexcept { return m_previewLabel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPreview();

    QPointer<Document> m_document;
    SplitColumnSheetModel* m_model;
    QLineEdit* m_separator = nullptr;
    QSpinBox* m_count = nullptr;
    QCheckBox* m_trim = nullptr;
    QPushButton* m_split = nullptr;
    QProgressBar* m_spinner = nullptr;
    QLabel* m_noPreview = nullptr;
    QLabel* m_previewLabel = nullptr;
    ExportDataFramePreview* m_previewTable = nullptr;
    bool m_shown = false;
};

} // namespace vorn
