#pragma once
// Which modal sheet a document window shows. Every sheet is requested by
// setting one published state here: a flag while it is true, an item while it
// is present (the item is the sheet's input), a file-sheet state while it is
// not `none`. Menus, drops, the canvas and the document actions only set a
// state; the window's sheet presenter shows the sheet and resets the state
// when it closes. Nothing prevents two states from being active at once.
//
// Created with every document and never stored. Observes "ShowAlert" on the
// application's notification centre for its whole life, and shows those whose
// object is its document or an object the document owns (QObject parent
// chain): posters name the document they act for, so that with several
// projects open an alert reaches that project's window only.
// Main thread only; showAlert may be called from any thread and moves to the
// main thread itself.

#include "VornTrevani/Document/SheetRequests.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <cstdint>
#include <optional>

namespace vorn {

class Document;

class DocumentSheetsManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool sheetGoToColumnIsPresented READ sheetGoToColumnIsPresented WRITE setSheetGoToColumnIsPresented NOTIFY sheetGoToColumnIsPresentedChanged)
    Q_PROPERTY(vorn::ImportExportToFileSheetState sheetImportIsPresented READ sheetImportIsPresented WRITE setSheetImportIsPresented NOTIFY sheetImportIsPresentedChanged)
    Q_PROPERTY(bool sheetExportIsPresented READ sheetExportIsPresented WRITE setSheetExportIsPresented NOTIFY sheetExportIsPresentedChanged)
    Q_PROPERTY(vorn::ImportExportToFileSheetState sheetExportToFileIsPresented READ sheetExportToFileIsPresented WRITE setSheetExportToFileIsPresented NOTIFY sheetExportToFileIsPresentedChanged)
    Q_PROPERTY(bool sheetExportToAthenaIsPresented READ sheetExportToAthenaIsPresented WRITE setSheetExportToAthenaIsPresented NOTIFY sheetExportToAthenaIsPresentedChanged)
    Q_PROPERTY(bool sheetExportToBigQueryIsPresented READ sheetExportToBigQueryIsPresented WRITE setSheetExportToBigQueryIsPresented NOTIFY sheetExportToBigQueryIsPresentedChanged)
    Q_PROPERTY(bool sheetExportToClickHouseIsPresented READ sheetExportToClickHouseIsPresented WRITE setSheetExportToClickHouseIsPresented NOTIFY sheetExportToClickHouseIsPresentedChanged)
    Q_PROPERTY(bool sheetExportToMotherDuckIsPresented READ sheetExportToMotherDuckIsPresented WRITE setSheetExportToMotherDuckIsPresented NOTIFY sheetExportToMotherDuckIsPresentedChanged)
    Q_PROPERTY(bool sheetExportToPostgresIsPresented READ sheetExportToPostgresIsPresented WRITE setSheetExportToPostgresIsPresented NOTIFY sheetExportToPostgresIsPresentedChanged)
    Q_PROPERTY(std::optional<vorn::ImportTablesItem> sheetImportTablesItem READ sheetImportTablesItem WRITE setSheetImportTablesItem NOTIFY sheetImportTablesItemChanged)
    Q_PROPERTY(std::optional<vorn::MergeValuesItem> sheetMergeValuesItem READ sheetMergeValuesItem WRITE setSheetMergeValuesItem NOTIFY sheetMergeValuesItemChanged)
    Q_PROPERTY(std::optional<vorn::SortByItem> sheetSortByItem READ sheetSortByItem WRITE setSheetSortByItem NOTIFY sheetSortByItemChanged)
    Q_PROPERTY(std::optional<vorn::GroupByItem> sheetGroupByItem READ sheetGroupByItem WRITE setSheetGroupByItem NOTIFY sheetGroupByItemChanged)
    Q_PROPERTY(std::optional<vorn::MergeFramesItem> sheetUnionItem READ sheetUnionItem WRITE setSheetUnionItem NOTIFY sheetUnionItemChanged)
    Q_PROPERTY(std::optional<vorn::MergeFramesItem> sheetJoinItem READ sheetJoinItem WRITE setSheetJoinItem NOTIFY sheetJoinItemChanged)
    Q_PROPERTY(std::optional<vorn::InsertColumnsItem> sheetInsertColumnsItem READ sheetInsertColumnsItem WRITE setSheetInsertColumnsItem NOTIFY sheetInsertColumnsItemChanged)
    Q_PROPERTY(std::optional<vorn::SheetErrorItem> sheetErrorItem READ sheetErrorItem WRITE setSheetErrorItem NOTIFY sheetErrorItemChanged)
    Q_PROPERTY(std::optional<vorn::SheetAlertItem> sheetAlertItem READ sheetAlertItem WRITE setSheetAlertItem NOTIFY sheetAlertItemChanged)
    Q_PROPERTY(std::optional<vorn::SplitColumnItem> sheetSplitColumnItem READ sheetSplitColumnItem WRITE setSheetSplitColumnItem NOTIFY sheetSplitColumnItemChanged)
    Q_PROPERTY(bool sheetSourceImportIsPresented READ sheetSourceImportIsPresented WRITE setSheetSourceImportIsPresented NOTIFY sheetSourceImportIsPresentedChanged)
    Q_PROPERTY(bool sheetAthenaImportIsPresented READ sheetAthenaImportIsPresented WRITE setSheetAthenaImportIsPresented NOTIFY sheetAthenaImportIsPresentedChanged)
    Q_PROPERTY(bool sheetBigQueryImportIsPresented READ sheetBigQueryImportIsPresented WRITE setSheetBigQueryImportIsPresented NOTIFY sheetBigQueryImportIsPresentedChanged)
    Q_PROPERTY(bool sheetClickHouseImportIsPresented READ sheetClickHouseImportIsPresented WRITE setSheetClickHouseImportIsPresented NOTIFY sheetClickHouseImportIsPresentedChanged)
    Q_PROPERTY(bool sheetMotherDuckImportIsPresented READ sheetMotherDuckImportIsPresented WRITE setSheetMotherDuckImportIsPresented NOTIFY sheetMotherDuckImportIsPresentedChanged)
    Q_PROPERTY(bool sheetPostgresImportIsPresented READ sheetPostgresImportIsPresented WRITE setSheetPostgresImportIsPresented NOTIFY sheetPostgresImportIsPresentedChanged)
    Q_PROPERTY(std::optional<vorn::ImputeNullValuesItem> sheetImputeNullValuesItem READ sheetImputeNullValuesItem WRITE setSheetImputeNullValuesItem NOTIFY sheetImputeNullValuesItemChanged)

public:
    explicit DocumentSheetsManager(QObject* parent = nullptr);
    ~DocumentSheetsManager() override;

    [[nodiscard]] Document* document() const;
    void setDocument(Document* document);

    [[nodiscard]] bool sheetGoToColumnIsPresented() const { return m_sheetGoToColumnIsPresented; }
    void setSheetGoToColumnIsPresented(bool value);
    [[nodiscard]] ImportExportToFileSheetState sheetImportIsPresented() const { return m_sheetImportIsPresented; }
    void setSheetImportIsPresented(ImportExportToFileSheetState value);
    [[nodiscard]] bool sheetExportIsPresented() const { return m_sheetExportIsPresented; }
    // Closing the export sheet (false) also forgets the frame it was opened for.
    void setSheetExportIsPresented(bool value);
    // The frame the export sheet was opened for (a tab's "Export..."); none:
    // the sheet exports the selected tab's frame, else the single selected
    // canvas item.
    [[nodiscard]] const std::optional<Uuid>& sheetExportFrameId() const { return m_sheetExportFrameId; }
    // Opens the export sheet for one frame.
    void presentExport(const Uuid& frameId);
    [[nodiscard]] ImportExportToFileSheetState sheetExportToFileIsPresented() const { return m_sheetExportToFileIsPresented; }
    void setSheetExportToFileIsPresented(ImportExportToFileSheetState value);
    [[nodiscard]] bool sheetExportToAthenaIsPresented() const { return m_sheetExportToAthenaIsPresented; }
    void setSheetExportToAthenaIsPresented(bool value);
    [[nodiscard]] bool sheetExportToBigQueryIsPresented() const { return m_sheetExportToBigQueryIsPresented; }
    void setSheetExportToBigQueryIsPresented(bool value);
    [[nodiscard]] bool sheetExportToClickHouseIsPresented() const { return m_sheetExportToClickHouseIsPresented; }
    void setSheetExportToClickHouseIsPresented(bool value);
    [[nodiscard]] bool sheetExportToMotherDuckIsPresented() const { return m_sheetExportToMotherDuckIsPresented; }
    void setSheetExportToMotherDuckIsPresented(bool value);
    [[nodiscard]] bool sheetExportToPostgresIsPresented() const { return m_sheetExportToPostgresIsPresented; }
    void setSheetExportToPostgresIsPresented(bool value);
    [[nodiscard]] const std::optional<ImportTablesItem>& sheetImportTablesItem() const { return m_sheetImportTablesItem; }
    void setSheetImportTablesItem(std::optional<ImportTablesItem> value);
    [[nodiscard]] const std::optional<MergeValuesItem>& sheetMergeValuesItem() const { return m_sheetMergeValuesItem; }
    void setSheetMergeValuesItem(std::optional<MergeValuesItem> value);
    [[nodiscard]] const std::optional<SortByItem>& sheetSortByItem() const { return m_sheetSortByItem; }
    void setSheetSortByItem(std::optional<SortByItem> value);
    [[nodiscard]] const std::optional<GroupByItem>& sheetGroupByItem() const { return m_sheetGroupByItem; }
    void setSheetGroupByItem(std::optional<GroupByItem> value);
    [[nodiscard]] const std::optional<MergeFramesItem>& sheetUnionItem() const { return m_sheetUnionItem; }
    void setSheetUnionItem(std::optional<MergeFramesItem> value);
    [[nodiscard]] const std::optional<MergeFramesItem>& sheetJoinItem() const { return m_sheetJoinItem; }
    void setSheetJoinItem(std::optional<MergeFramesItem> value);
    [[nodiscard]] const std::optional<InsertColumnsItem>& sheetInsertColumnsItem() const { return m_sheetInsertColumnsItem; }
    void setSheetInsertColumnsItem(std::optional<InsertColumnsItem> value);
    [[nodiscard]] const std::optional<SheetErrorItem>& sheetErrorItem() const { return m_sheetErrorItem; }
    void setSheetErrorItem(std::optional<SheetErrorItem> value);
    [[nodiscard]] const std::optional<SheetAlertItem>& sheetAlertItem() const { return m_sheetAlertItem; }
    void setSheetAlertItem(std::optional<SheetAlertItem> value);
    [[nodiscard]] const std::optional<SplitColumnItem>& sheetSplitColumnItem() const { return m_sheetSplitColumnItem; }
    void setSheetSplitColumnItem(std::optional<SplitColumnItem> value);
    [[nodiscard]] bool sheetSourceImportIsPresented() const { return m_sheetSourceImportIsPresented; }
    void setSheetSourceImportIsPresented(bool value);
    [[nodiscard]] bool sheetAthenaImportIsPresented() const { return m_sheetAthenaImportIsPresented; }
    void setSheetAthenaImportIsPresented(bool value);
    [[nodiscard]] bool sheetBigQueryImportIsPresented() const { return m_sheetBigQueryImportIsPresented; }
    void setSheetBigQueryImportIsPresented(bool value);
    [[nodiscard]] bool sheetClickHouseImportIsPresented() const { return m_sheetClickHouseImportIsPresented; }
    void setSheetClickHouseImportIsPresented(bool value);
    [[nodiscard]] bool sheetMotherDuckImportIsPresented() const { return m_sheetMotherDuckImportIsPresented; }
    void setSheetMotherDuckImportIsPresented(bool value);
    [[nodiscard]] bool sheetPostgresImportIsPresented() const { return m_sheetPostgresImportIsPresented; }
    void setSheetPostgresImportIsPresented(bool value);
    [[nodiscard]] const std::optional<ImputeNullValuesItem>& sheetImputeNullValuesItem() const { return m_sheetImputeNullValuesItem; }
    void setSheetImputeNullValuesItem(std::optional<ImputeNullValuesItem> value);

    // The open-sheet check: true when any flag is true or any item is
    // present, in declaration order; the two file-sheet states take no part.
    [[nodiscard]] bool isPresentingSheet() const;

public slots:
    // Observer of "ShowAlert": a string "title" (else nothing happens) and an
    // optional string "message" become a new alert item that replaces any
    // previous one. Runs on the main thread on a later turn.
    void showAlert(const QVariantMap& userInfo);

signals:
    void sheetGoToColumnIsPresentedChanged();
    void sheetImportIsPresentedChanged();
    void sheetExportIsPresentedChanged();
    void sheetExportToFileIsPresentedChanged();
    void sheetExportToAthenaIsPresentedChanged();
    void sheetExportToBigQueryIsPresentedChanged();
    void sheetExportToClickHouseIsPresentedChanged();
    void sheetExportToMotherDuckIsPresentedChanged();
    void sheetExportToPostgresIsPresentedChanged();
    void sheetImportTablesItemChanged();
    void sheetMergeValuesItemChanged();
    void sheetSortByItemChanged();
    void sheetGroupByItemChanged();
    void sheetUnionItemChanged();
    void sheetJoinItemChanged();
    void sheetInsertColumnsItemChanged();
    void sheetErrorItemChanged();
    void sheetAlertItemChanged();
    void sheetSplitColumnItemChanged();
    void sheetSourceImportIsPresentedChanged();
    void sheetAthenaImportIsPresentedChanged();
    void sheetBigQueryImportIsPresentedChanged();
    void sheetClickHouseImportIsPresentedChanged();
    void sheetMotherDuckImportIsPresentedChanged();
    void sheetPostgresImportIsPresentedChanged();
    void sheetImputeNullValuesItemChanged();

private:
    [[nodiscard]] bool isAboutThisDocument(const QObject* poster) const;

    QPointer<QObject> m_document;
    uint64_t m_showAlertObserver = 0;
    bool m_sheetGoToColumnIsPresented = false;
    ImportExportToFileSheetState m_sheetImportIsPresented = ImportExportToFileSheetState::none;
    bool m_sheetExportIsPresented = false;
    std::optional<Uuid> m_sheetExportFrameId;
    ImportExportToFileSheetState m_sheetExportToFileIsPresented = ImportExportToFileSheetState::none;
    bool m_sheetExportToAthenaIsPresented = false;
    bool m_sheetExportToBigQueryIsPresented = false;
    bool m_sheetExportToClickHouseIsPresented = false;
    bool m_sheetExportToMotherDuckIsPresented = false;
    bool m_sheetExportToPostgresIsPresented = false;
    std::optional<ImportTablesItem> m_sheetImportTablesItem;
    std::optional<MergeValuesItem> m_sheetMergeValuesItem;
    std::optional<SortByItem> m_sheetSortByItem;
    std::optional<GroupByItem> m_sheetGroupByItem;
    std::optional<MergeFramesItem> m_sheetUnionItem;
    std::optional<MergeFramesItem> m_sheetJoinItem;
    std::optional<InsertColumnsItem> m_sheetInsertColumnsItem;
    std::optional<SheetErrorItem> m_sheetErrorItem;
    std::optional<SheetAlertItem> m_sheetAlertItem;
    std::optional<SplitColumnItem> m_sheetSplitColumnItem;
    bool m_sheetSourceImportIsPresented = false;
    bool m_sheetAthenaImportIsPresented = false;
    bool m_sheetBigQueryImportIsPresented = false;
    bool m_sheetClickHouseImportIsPresented = false;
    bool m_sheetMotherDuckImportIsPresented = false;
    bool m_sheetPostgresImportIsPresented = false;
    std::optional<ImputeNullValuesItem> m_sheetImputeNullValuesItem;
};

} // namespace vorn
