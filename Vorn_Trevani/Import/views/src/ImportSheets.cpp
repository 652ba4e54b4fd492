/*
 * Connects the import sheets to the services they need and handles the report of a failed import.
 * registerImportSheets() gives the presenter one factory per sheet request; when a request comes
 * in, its factory builds the widget from the request, the document and a copy of the services. Two
 * helpers turn those services into the narrower callbacks that the source sheet takes. A failure
 * found in the discovery sheet comes back through a callback to reportImportFailure(), which asks
 * the user, tries the feedback channel and otherwise saves the report to a folder.
 */
#include "VornTrevani/ImportViews/ImportSheets.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Accounts/ExternalAccountsManager.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/DocumentActions/ItemTabs.h"
#include "VornTrevani/Import/ImportFailureReport.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/ImportViews/ImportDiscoverySheet.h"
#include "VornTrevani/ImportViews/ImportFileDialog.h"
#include "VornTrevani/ImportViews/ImportTablesSheet.h"
#include "VornTrevani/ImportViews/RemoteImportSheet.h"
#include "VornTrevani/ImportViews/SourceImportSheet.h"
#include "VornTrevani/Platform/AlertPresenter.h"
#include "VornTrevani/SheetsViews/SheetPresenter.h"

#include <QCoreApplication>
#include <QPointer>

namespace vorn {

namespace {

// Holds nothing but tr(), so that the free function below can translate its texts under the
// context vorn::ImportFailureReport.
struct ReportTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ImportFailureReport)
};

void openFrames(Document& document, const std::vector<std::shared_ptr<DataFrame>>& frames, bool placedOnCanvas)
{
    // The range constructor converts the frame pointers to item pointers; a vector of one pointer
    // type does not convert to a vector of the other by itself.
    std::vector<DocumentItemPtr> items(frames.begin(), frames.end());
    openItemsInTabs(document, items, placedOnCanvas);
}

} // namespace

// The callbacks can run long after this function returns, so the manager is held through a
// QPointer and checked at each call. The accounts are reloaded before they are listed, so the ids
// reflect the store at the time of the call.
ConnectAccountServices connectAccountServices(const ImportServices& services)
{
    ConnectAccountServices out;
    QPointer<ExternalAccountsManager> manager = services.accountsManager;
    out.accountsOfType = [manager](AccountType type) {
        QStringList ids;
        // A manager that has been destroyed gives an empty list, the same answer as having no
        // account of that type.
        if (!manager)
            return ids;
        manager->reloadAccounts();
        for (const ExternalAccount* account : manager->accountsOfType(type))
            ids.append(account->objectId());
        return ids;
    };
    out.showExternalAccounts = services.showExternalAccounts;
    return out;
}

// Builds the callbacks through which the picker asks for its state when it needs it, instead of
// taking a snapshot here.
SourcePickerEnvironment sourcePickerEnvironment(const ImportServices& services)
{
    SourcePickerEnvironment environment;
    QPointer<AccountsContext> context = services.accounts;
    environment.fetchAccounts = [context]() -> std::optional<QList<PickerAccount>> {
        // No context gives nullopt, which the picker can tell apart from an empty list, meaning a
        // context without accounts.
        if (!context)
            return std::nullopt;
        // The accounts as the context holds them: the settings window's
        // changes are there already, and nothing reads the keyring here.
        QList<PickerAccount> accounts;
        for (const ExternalAccount* account : context->accounts())
            accounts.append({account->objectId(), account->rawAccountType(), account->status()});
        return accounts;
    };
    const auto s3Folder = services.s3Folder;
    // Counts as mounted when the callback is set and returns a folder; an unset callback is tested
    // first because calling it would throw.
    environment.isS3FolderMounted = [s3Folder] { return s3Folder && s3Folder().has_value(); };
    environment.settings = services.settings;
    return environment;
}

void registerImportSheets(SheetPresenter& presenter, const ImportServices& services)
{
    // The factories capture services by value, so the caller's struct may go away once
    // registration is done.
    presenter.registerSheet<SourceImportItem>([services](const SourceImportItem&, Document& document, QWidget* window) {
        return new SourceImportSheet(document, sourcePickerEnvironment(services), connectAccountServices(services), window);
    });
    presenter.registerSheet<ImportFileItem>([services](const ImportFileItem& item, Document& document, QWidget* window) {
        std::optional<QString> start;
        // The start folder is set for the S3 location alone. Otherwise, or when no S3 folder is
        // available, it stays empty and the dialog keeps its default.
        if (item.location == ImportExportToFileSheetState::s3 && services.s3Folder)
            start = services.s3Folder();
        return new ImportFileDialog(document, start, window);
    });
    presenter.registerSheet<ImportTablesItem>([](const ImportTablesItem& item, Document& document, QWidget* window) {
        // A request that carries a location means its frames are placed on the canvas. The flag is
        // worked out now and copied, because the callback runs after the request is out of reach.
        const bool placed = item.location.has_value();
        return new ImportTablesSheet(document, item,
            [placed](Document& into, const std::vector<std::shared_ptr<DataFrame>>& frames) {
                openFrames(into, frames, placed);
            },
            window);
    });
    presenter.registerSheet<RemoteTableImportItem>(
        [services](const RemoteTableImportItem& item, Document& document, QWidget* window) {
            RemoteImportServices remote;
            remote.context = services.accounts;
            remote.monitor = services.tableMonitor;
            remote.storePath = services.accountsStorePath;
            remote.settings = services.settings;
            // A remote import yields one frame at a time and is opened as not placed on the
            // canvas.
            remote.openInTabs = [](Document& into, const std::shared_ptr<DataFrame>& frame) {
                openFrames(into, {frame}, false);
            };
            return new RemoteImportSheet(document, item.category, std::move(remote), window);
        });
    presenter.registerSheet<ImportDiscoveryItem>([services](const ImportDiscoveryItem& item, Document& document, QWidget* window) {
        // The cast gives null when the item is not a DataFrame, so the sheet can be handed a null
        // frame.
        const auto frame = std::dynamic_pointer_cast<DataFrame>(document.item(item.frameId));
        // The report may be asked for after the window has closed; the QPointer then passes null
        // as the parent instead of a dangling pointer.
        QPointer<QWidget> parent(window);
        return new ImportDiscoverySheet(document, frame.get(), item.path,
            [services, parent](Document& of, const QString& path, const QString& code, const QStringList& attempts) {
                reportImportFailure(of, path, code, attempts, services, parent);
            },
            window);
    });
}

void reportImportFailure(Document& document, const QString& path, const QString& errorCode,
    const QStringList& attemptSummaries, const ImportServices& services, QWidget* parent)
{
    AlertPresenter* alerts = document.services().alertPresenter;
    if (!alerts)
        return;
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.message = ReportTexts::tr("Report import failure");
    alert.informativeText = ReportTexts::tr("For the best debugging, you can choose to include your dataset with your report.");
    alert.buttons = {ReportTexts::tr("Report without Data"), ReportTexts::tr("Report with Data"), ReportTexts::tr("Cancel")};
    const int answer = alerts->runModal(alert);
    // The answer is the index in alert.buttons: 0 reports without data, 1 with data. Cancel is 2
    // and ends here, as does any other value, so the button order must stay in step with these
    // tests.
    if (answer != 0 && answer != 1)
        return;
    const QString text = importFailureReportText(path, errorCode, attemptSummaries);
    // The data file's path is attached for answer 1 only. A callback that is unset or returns
    // false leads on to saving the report.
    if (services.showFeedback && services.showFeedback(text, answer == 1 ? QStringList{path} : QStringList{}))
        return;
    // No feedback channel: the report is saved where the user says.
    const QString folder = services.chooseFolder
        ? services.chooseFolder(parent, ReportTexts::tr("Choose where to save the report"))
        : QString();
    // No chooser or a cancelled choice both give an empty folder, and the report is dropped
    // without a message.
    if (folder.isEmpty())
        return;
    QString problem;
    const std::optional<QString> saved = saveImportFailureReport(folder, text, answer == 1 ? std::optional<QString>(path) : std::nullopt,
        &problem);
    // The reason written to problem is shown to the user, so a failed save does not pass
    // unnoticed.
    if (!saved) {
        document.sheetsManager()->request(
            SheetAlertItem(ReportTexts::tr("The report could not be saved").toStdString(), problem.toStdString()));
        return;
    }
    document.sheetsManager()->request(SheetAlertItem(ReportTexts::tr("The report was saved").toStdString(),
        ReportTexts::tr("It is in \u201C%1\u201D. This version cannot send it itself: please send the folder to the "
                        "makers of Vorn Trevani.")
            .arg(*saved)
            .toStdString()));
}

} // namespace vorn
