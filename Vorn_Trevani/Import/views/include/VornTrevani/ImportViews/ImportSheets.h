#pragma once
// The import's sheets, registered with a document window's sheet
// presenter: the source picker (SourceImportItem), the file panel
// (ImportFileItem), the workbooks' sheet (ImportTablesItem), each remote
// service's table chooser (RemoteTableImportItem) and CSV discovery
// (ImportDiscoveryItem). Once registered, the entries that post them (the
// toolbar's "+", File › New Source and Import…, the empty tab page, the
// empty canvas, the frame's error card) are enabled.
//
// The failure report of discovery: "Report to Vorn Trevani" asks whether
// the data file goes along, then opens the window's feedback form filled in
// with the report (the user reviews and submits it there). A build without
// the feedback service, or a form busy sending, saves a report folder where
// the user chooses instead and says where it is.
//
// Main thread only.

#include "VornTrevani/Import/SourcePicker.h"
#include "VornTrevani/ImportViews/SourceImportSheet.h"

#include <QString>

#include <functional>
#include <optional>

class QSettings;
class QWidget;

namespace vorn {

class AccountsContext;
class ExternalAccountsManager;
class ExternalTableMonitor;
class Document;
class SheetPresenter;

// What the import's sheets need of the application (process-wide, they
// outlive every window).
struct ImportServices {
    AccountsContext* accounts = nullptr;        // the stored accounts; none: no remote accounts
    ExternalAccountsManager* accountsManager = nullptr;
    ExternalTableMonitor* tableMonitor = nullptr;
    QString accountsStorePath;
    // The mounted S3 folder (BuildEnvironment::cloudStorageURL), none while
    // nothing is mounted.
    std::function<std::optional<QString>()> s3Folder;
    // The settings window's External Accounts pane, for "Connect Account...".
    std::function<void(const ConnectAccountRequest&)> showExternalAccounts;
    // Where a report folder goes: a folder the user picks (Qt's folder panel
    // in the application); empty when the user cancels.
    std::function<QString(QWidget* parent, const QString& title)> chooseFolder;
    // Opens the window's feedback form as a bug report with this text and
    // these files attached; false when it cannot (no feedback service, the
    // form busy sending), and the report is saved instead.
    std::function<bool(const QString& message, const QStringList& attachments)> showFeedback;
    // The remembered choices; the application's settings when null.
    QSettings* settings = nullptr;
};

// The source picker's view of the accounts and the S3 folder (the export
// sheet asks the same).
[[nodiscard]] SourcePickerEnvironment sourcePickerEnvironment(const ImportServices& services);
// What the picker's "Connect Account..." opens (the export sheet's too).
[[nodiscard]] ConnectAccountServices connectAccountServices(const ImportServices& services);
void registerImportSheets(SheetPresenter& presenter, const ImportServices& services);

// The failure report of a file discovery could not read, as the discovery
// sheet's "Report to Vorn Trevani" offers it (see the top).
void reportImportFailure(Document& document, const QString& path, const QString& errorCode,
    const QStringList& attemptSummaries, const ImportServices& services, QWidget* parent);

} // namespace vorn
