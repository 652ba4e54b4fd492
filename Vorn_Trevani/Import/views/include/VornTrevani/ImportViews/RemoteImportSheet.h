#pragma once
// The import sheet of one remote service (600 × 600): a header with the
// service's logo, "Open from …" and its prompt, "Refresh", and under it the
// table chooser over the cached tables of the service's accounts. The
// listing is read off the main thread when the sheet appears (and again
// after a refresh); nothing asks the service itself. Opening a table makes
// its frame (DocumentItemsManager, with undo), opens it in a tab as the
// user's file-open setting says, and closes the sheet; a row that cannot be
// opened leaves the sheet open.
//
// MotherDuck cannot be reached from this build: its sheet lists the stored
// MotherDuck accounts and says "MotherDuck is not supported in this
// version" where the catalog would be.
//
// Main thread only.

#include "VornTrevani/Import/RemoteTableImport.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QSettings;
class QStackedWidget;

namespace vorn {

class AccountsContext;
class Document;
class ExternalTableMonitor;
class ImportTableSelectionView;

struct RemoteImportServices {
    AccountsContext* context = nullptr;      // the stored accounts (main thread)
    ExternalTableMonitor* monitor = nullptr; // "Refresh" asks it; may be null
    QString storePath;                       // the accounts store the listing is read from
    QSettings* settings = nullptr;           // the remembered tables; the application's when null
    // Opens a new frame of the document as the file-open setting says.
    std::function<void(Document&, const std::shared_ptr<DataFrame>&)> openInTabs;
};

class RemoteImportSheet final : public QDialog {
    Q_OBJECT

public:
    RemoteImportSheet(Document& document, SourceCategory sheet, RemoteImportServices services, QWidget* parent = nullptr);

    [[nodiscard]] SourceCategory sheet() const noexcept { return m_sheet; }
    // The chooser, once the listing was read.
    [[nodiscard]] ImportTableSelectionView* chooserView() const noexcept { return m_chooser; }
    [[nodiscard]] QPushButton* refreshButton() const noexcept { return m_refresh; }
    [[nodiscard]] QLabel* messageLabel() const noexcept { return m_message; }
    [[nodiscard]] QComboBox* motherDuckAccounts() const noexcept { return m_motherDuckAccounts; }
    [[nodiscard]] bool isLoading() const;

    // Reads the listing again (the sheet appeared, or the monitor listed).
    void loadTables();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showListing(const CachedListing& listing);
    void openTable(const ExternalTableResult& row);
    void refresh();

    QPointer<Document> m_document;
    SourceCategory m_sheet;
    RemoteImportServices m_services;
    CachedTablesLoader* m_loader = nullptr;
    std::map<QString, RemoteAccountSnapshot> m_accounts;
    QStackedWidget* m_body = nullptr;
    QWidget* m_chooserHost = nullptr;
    ImportTableSelectionView* m_chooser = nullptr;
    QLabel* m_message = nullptr;
    QComboBox* m_motherDuckAccounts = nullptr;
    QPushButton* m_refresh = nullptr;
    int m_refreshesPending = 0;
    bool m_shownOnce = false;
};

} // namespace vorn
