#pragma once
// The sheet in which the sheets of one or more workbooks are chosen and
// imported as frames (800 × 600): a header naming the source, the tree of
// workbooks and their sheets with their checkboxes (every workbook expanded,
// the tree focused; Space ticks the highlighted row) beside the detail pane
// (the highlighted sheet's preview, a workbook's page with Select All, or
// "Select a table"), and Cancel with "Import N Frames".
//
// Import checks the workbooks off the main thread before it adds anything
// (ImportTablesSheetModel); a workbook that vanished or changed is said in
// the sheet in red and the sheet stays open.
//
// Main thread only.

#include "VornTrevani/Import/ImportTablesSheetModel.h"

#include <QDialog>
#include <QTreeView>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace vorn {

class Document;
class ImportTablesViewer;

// The tree of the sheet: Space ticks the highlighted row as the sheet's rule
// says (a group only when it allows it).
class ImportTablesPicker final : public QTreeView {
    Q_OBJECT

public:
    ImportTablesPicker(ImportTablesSheetModel& sheet, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ImportTablesSheetModel& m_sheet;
};

class ImportTablesSheet final : public QDialog {
    Q_OBJECT

public:
    ImportTablesSheet(Document& document, const ImportTablesItem& item,
        ImportTablesSheetModel::OpenInTabs openInTabs, QWidget* parent = nullptr);

    [[nodiscard]] ImportTablesSheetModel& model() const noexcept { return *m_model; }
    [[nodiscard]] ImportTablesPicker* picker() const noexcept { return m_picker; }
    [[nodiscard]] ImportTablesViewer* viewer() const noexcept { return m_viewer; }
    [[nodiscard]] QPushButton* importButton() const noexcept { return m_import; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }
    [[nodiscard]] QPushButton* groupSelectButton() const noexcept { return m_groupSelect; }
    [[nodiscard]] QLabel* groupLabel() const noexcept { return m_groupLabel; }
    [[nodiscard]] QLabel* errorLabel() const noexcept { return m_error; }
    // The detail pane's page now shown: "none", "viewer" or "group".
    [[nodiscard]] QString detailPage() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The constructor's sections, in the order the sheet is made.
    [[nodiscard]] QHBoxLayout* buildHeader(ImportTablesItemSource source);
    void buildBody(Document& document);
    [[nodiscard]] QHBoxLayout* buildFooter();
    void wireModel();
    void updateDetail();
    void updateButtons();

    ImportTablesSheetModel* m_model = nullptr;
    ImportTablesPicker* m_picker = nullptr;
    QStackedWidget* m_body = nullptr;
    QStackedWidget* m_detail = nullptr;
    ImportTablesViewer* m_viewer = nullptr;
    QLabel* m_groupLabel = nullptr;
    QPushButton* m_groupSelect = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_import = nullptr;
    bool m_shownOnce = false;
    bool m_syncingSelection = false;
};

} // namespace vorn
