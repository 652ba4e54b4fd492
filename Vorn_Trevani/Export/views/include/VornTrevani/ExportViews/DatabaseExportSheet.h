#pragma once
// The sheet that writes a frame into a new table on the database server the
// frame reads from (its first base source: a PostgreSQL or ClickHouse
// table): "Export to Postgres" chooses a database, a schema and a table name,
// "Export to ClickHouse" a database and a table name. The places offered and
// the names already taken come from the accounts' cached listings of that
// server. "Export to MotherDuck" offers the databases and schemas of every
// MotherDuck account (this build's engine then refuses the export with its
// "MotherDuck is not supported in this version"). Under the frame's record
// preview: "Exporting N rows" and, for ClickHouse, that the table will be a
// MergeTree table (the info button explains the engine type). The footer
// shows the first problem (RemoteTableNames); Export, the default button, is
// enabled by isDatabaseExportDisabled. Export closes the sheet and starts
// the export (startFrameExport) with the trimmed name.
//
// Made by the window's sheet presenter for an ExportToDatabaseItem. Main
// thread only.

#include "VornTrevani/Export/ExportSheetRequests.h"
#include "VornTrevani/Export/RemoteTableNames.h"
#include "VornTrevani/ExportViews/DestinationSheetParts.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorn {

class DataFrame;
class Document;

// Every cached table row of one account kind ("Postgres", "ClickHouse");
// none when the store cannot be read.
using CachedTablesReader = std::function<std::optional<std::vector<ExternalTableResult>>(const QString& rawAccountType)>;

class DatabaseExportSheet final : public QDialog {
    Q_OBJECT

public:
    DatabaseExportSheet(const ExportToDatabaseItem& request, Document& document, const CachedTablesReader& readTables,
        QWidget* parent = nullptr);

    [[nodiscard]] QComboBox* databasePicker() const noexcept { return m_database; }
    [[nodiscard]] QComboBox* schemaPicker() const noexcept { return m_schema; }
    [[nodiscard]] QLineEdit* tableNameField() const noexcept { return m_tableName; }
    [[nodiscard]] QPushButton* exportButton() const noexcept { return m_footer.exportButton; }
    // The frame's record preview; none when the frame has no preview yet.
    [[nodiscard]] QWidget* previewTable() const noexcept { return m_preview; }
    // The footer's message; empty when there is none.
    [[nodiscard]] QString problem() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] std::optional<QString> chosen(const QComboBox* picker) const;
    void databaseChanged();
    void validate();
    void exportFrame();

    DatabaseDestination m_destination;
    QPointer<Document> m_document;
    std::shared_ptr<DataFrame> m_frame;
    std::optional<DatabaseServer> m_server;
    std::string m_sslMode;
    bool m_useSsl = false;
    std::vector<ExternalTableResult> m_rows;
    std::map<QString, std::vector<QString>> m_tables;
    QComboBox* m_database = nullptr;
    QComboBox* m_schema = nullptr;
    QLineEdit* m_tableName = nullptr;
    DestinationSheetFooter m_footer;
    QWidget* m_preview = nullptr;
    // MotherDuck's schema to keep while the chosen database lists it: the
    // frame's own at first.
    std::optional<QString> m_keptSchema;
    bool m_shownOnce = false;
};

// The sheet presenter's factory for ExportToDatabaseItem requests.
[[nodiscard]] std::function<QDialog*(const ExportToDatabaseItem&, Document&, QWidget*)> databaseExportSheetFactory(
    CachedTablesReader readTables);

} // namespace vorn
