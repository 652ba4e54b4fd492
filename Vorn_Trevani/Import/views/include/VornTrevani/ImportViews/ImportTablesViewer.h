#pragma once
// The detail pane of the import-tables sheet for the highlighted table: its
// first rows (at most 1000) read through the document's engine with the
// table's read options, off the main thread; a footer with the table's size
// and the options button; a notice over the rows while it is read and when
// it has no rows or could not be read, on the popover material (BlurView).
//
// ImportTablesFooter: the 28-point bar, the options button ("switch.2",
// only for a workbook's sheet) that opens ImportExcelTableOptions, beside it
// the header option in plain sight ("First row is the header", the same
// option as the popover's "Header"), the size text, and a warning mark when
// nothing could be read. The bar stays while a sheet is read again, so the
// header box keeps the focus it was clicked or toggled with.
// ImportExcelTableOptions: "Sheet options" and six checkboxes; every click
// hands the complete new options on at once.
//
// Main thread only.

#include "VornTrevani/Import/ImportTablePreview.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QTableView;
class QToolButton;

namespace vorn {

class BlurView;
class Document;
class MaterializedFrameModel;

class ImportExcelTableOptions final : public QFrame {
    Q_OBJECT

public:
    explicit ImportExcelTableOptions(QWidget* parent = nullptr);

    void setOptions(const ExcelSourceOption& options);
    [[nodiscard]] const std::optional<ExcelSourceOption>& options() const noexcept { return m_options; }
    // Header, All Varchar, Ignore Errors, Stop At Empty, Empty As Varchar,
    // Normalize Names.
    [[nodiscard]] QCheckBox* checkBox(int index) const { return m_boxes.at(index); }

signals:
    void optionsChanged(const vorn::ExcelSourceOption& options);

private:
    std::optional<ExcelSourceOption> m_options;
    QList<QCheckBox*> m_boxes;
};

class ImportTablesFooter final : public QWidget {
    Q_OBJECT

public:
    explicit ImportTablesFooter(QWidget* parent = nullptr);

    void setTable(const TableToImport& table);
    void setText(const QString& text, bool noResults);
    [[nodiscard]] QToolButton* optionsButton() const noexcept { return m_options; }
    [[nodiscard]] QCheckBox* headerBox() const noexcept { return m_header; }
    [[nodiscard]] QLabel* textLabel() const noexcept { return m_text; }
    [[nodiscard]] QLabel* warningMark() const noexcept { return m_warning; }
    [[nodiscard]] ImportExcelTableOptions* optionsPopover() const noexcept { return m_popover; }
    [[nodiscard]] bool isPopoverShown() const;
    void setPopoverShown(bool shown);

signals:
    void optionsChanged(const std::optional<vorn::AnySourceOption>& options);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateButtonTint();

    QToolButton* m_options = nullptr;
    QCheckBox* m_header = nullptr;
    QLabel* m_warning = nullptr;
    QLabel* m_text = nullptr;
    ImportExcelTableOptions* m_popover = nullptr;
};

class ImportTablesViewer final : public QWidget {
    Q_OBJECT

public:
    explicit ImportTablesViewer(Document& document, QWidget* parent = nullptr);

    // Shows `table` and reads it (again, whenever the value differs).
    void setTable(const TableToImport& table);
    [[nodiscard]] const std::optional<TableToImport>& table() const noexcept { return m_table; }
    [[nodiscard]] ImportTablePreviewLoader& loader() const noexcept { return *m_loader; }
    [[nodiscard]] QTableView* tableView() const noexcept { return m_view; }
    [[nodiscard]] ImportTablesFooter* footer() const noexcept { return m_footer; }
    // The notice over the rows ("Loading...", "Sheet is empty", …) and its text.
    [[nodiscard]] QWidget* overlay() const noexcept { return m_overlay; }
    [[nodiscard]] QLabel* overlayLabel() const noexcept { return m_overlayText; }

signals:
    // The user changed the table's read options in the footer's popover.
    void optionsChanged(const vorn::Uuid& tableId, const std::optional<vorn::AnySourceOption>& options);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPreview();
    void placeOverlay();

    std::optional<TableToImport> m_table;
    ImportTablePreviewLoader* m_loader = nullptr;
    MaterializedFrameModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    ImportTablesFooter* m_footer = nullptr;
    QWidget* m_overlay = nullptr;
    BlurView* m_overlayMaterial = nullptr;
    QLabel* m_overlayIcon = nullptr;
    QLabel* m_overlayText = nullptr;
};

} // namespace vorn
