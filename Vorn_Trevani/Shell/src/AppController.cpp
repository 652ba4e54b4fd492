/*
 * Keeps the list of open projects and carries out what is asked of them: opening, saving,
 * renaming, reverting and closing. Opening checks the path first, then shows a project that is
 * already open, reads a new one, or turns a data file into frames of an untitled project; the
 * outcome goes to a completion that runs before the call returns. A document joins the list
 * through addDocument and leaves it through finishClosing, which asks nothing, so unsaved work has
 * to be settled before that. Windows, alerts, file dialogs and the recent list are reached through
 * optional services, and most steps do without one that is not set.
 */
#include "VornTrevani/Shell/AppController.h"

#include "ShellLogging.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/ItemTabs.h"
#include "VornTrevani/DocumentActions/LocalFileCheck.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"
#include "VornTrevani/Shell/DocumentWindows.h"
#include "VornTrevani/Shell/RecentDocuments.h"
#include "VornTrevani/Shell/SaveLocationChooser.h"

#include <VornCore/Foundation/Json.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <set>

namespace vorn {

namespace {

OpenFailure failureOf(const DocumentError& error)
{
    return {QString::fromStdString(error.domain()), error.code(), QString::fromUtf8(error.what()), error.isUserCancelled()};
}

// A project whose content does not read: the file's name and what is wrong.
OpenFailure unreadableProject(const QString& path, const std::exception& error)
{
    // The cancelled flag is false, so presentError shows this failure instead of passing over it.
    return {QString::fromUtf8(DocumentError::frameworkDomain), 259,
        AppController::tr("The file \u201C%1\u201D couldn\u2019t be opened because it isn\u2019t in the correct format. %2")
            .arg(QFileInfo(path).fileName(), QString::fromUtf8(error.what())),
        false};
}

// What the user answered one of the controller's questions: the role of
// the button chosen, wherever the alert shows it. An alert dismissed
// without a choice answers as its cancelling button does.
enum class Answer { save, revert, dontSave, cancel };

struct AlertButton {
    QString title;
    Answer answer;
};

// Shows `alert` with `buttons` (in order, the first the default one) and
// answers the role of the one chosen.
Answer ask(const DocumentServices& services, Alert alert, const std::vector<AlertButton>& buttons)
{
    alert.buttons.clear();
    for (const AlertButton& button : buttons)
        alert.buttons.append(button.title);
    // The alert answers with a button's position, and the same position can mean different things.
    // With Save..., Don't Save and Cancel, 1 is dontSave; when Save... is left out, 1 is cancel.
    // Callers therefore compare roles and not positions.
    const int chosen = services.alert(alert);
    return chosen >= 0 && chosen < int(buttons.size()) ? buttons[size_t(chosen)].answer : Answer::cancel;
}

// Two paths are the same file when they resolve to one target, so a project opened through a
// symbolic link matches the one opened directly.
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo left(a);
    const QFileInfo right(b);
    const QString canonicalLeft = left.canonicalFilePath();
    // A canonical path is empty when the file does not exist. Without the emptiness test, two
    // different missing files would both give an empty text and count as the same; they are
    // compared by absolute path instead.
    if (!canonicalLeft.isEmpty() && canonicalLeft == right.canonicalFilePath())
        return true;
    return left.absoluteFilePath() == right.absoluteFilePath();
}

} // namespace

OpenFailure OpenFailure::unsupportedFileType()
{
    return {QString::fromUtf8(applicationDomain), -1, AppController::tr("Unsupported file type"), false};
}

AppController::AppController(AppControllerServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

AppController::~AppController() = default;

std::vector<Document*> AppController::documents() const
{
    // The list holds weak pointers, so a document destroyed elsewhere leaves a null entry, which
    // is skipped here and swept out by finishClosing. The result is a copy, so callers can close
    // documents while they walk it.
    std::vector<Document*> out;
    for (const QPointer<Document>& document : m_documents)
        if (document)
            out.push_back(document.data());
    return out;
}

Document* AppController::currentDocument() const
{
    return m_currentDocument.data();
}

void AppController::setCurrentDocument(Document* document)
{
    // Setting the same document again sends no signal.
    if (m_currentDocument == document)
        return;
    m_currentDocument = document;
    emit currentDocumentChanged();
}

Document* AppController::documentForFile(const QString& path) const
{
    // Untitled projects have no file and are passed over.
    for (Document* document : documents())
        if (!document->fileName().isEmpty() && sameFile(document->fileName(), path))
            return document;
    return nullptr;
}

QString AppController::displayName(const Document& document)
{
    return document.displayName();
}

// --- Opening

Document* AppController::makeDocument(QObject* parent)
{
    DocumentFeatures features = m_services.documentFeatures ? m_services.documentFeatures() : DocumentFeatures{};
    // With a null parent the caller owns the document and has to parent or delete it.
    return new Document(m_services.documentServices, std::move(features), parent);
}

void AppController::addDocument(Document* document, bool display)
{
    // An untitled project gets the smallest number that no open untitled project uses: with 1 and
    // 3 open, the new one is 2. The number is chosen before the document joins the list, so its
    // own initial number does not count as taken.
    if (document->fileName().isEmpty()) {
        std::set<int> taken;
        for (const Document* open : documents())
            if (open->fileName().isEmpty())
                taken.insert(open->untitledNumber());
        int number = 1;
        while (taken.count(number))
            ++number;
        document->setUntitledNumber(number);
    }
    m_documents.emplace_back(document);
    // Items a read queued open as soon as the window exists (see display()).
    connect(document, &Document::pendingOpenItemsReady, document, [this, document] {
        // Without a window the items stay queued, and display() opens them once it has made one.
        // The document is also the context of this connection, so the connection ends with it and
        // the captured pointer is not used afterwards.
        if (m_windows && m_windows->hasWindow(*document))
            openPendingItems(*document);
    });
    // Listeners learn of the document before its window is made.
    emit documentAdded(document);
    if (display)
        this->display(*document);
}

void AppController::display(Document& document)
{
    if (!m_windows)
        return;
    // Window making and the opening of queued items happen only when the document has no window; a
    // later call just shows the existing one.
    if (!m_windows->hasWindow(document)) {
        m_windows->makeWindowControllers(document);
        openPendingItems(document);
    }
    m_windows->showWindows(document);
}

Document* AppController::newDocument()
{
    Document* document = makeDocument(this);
    addDocument(document, true);
    return document;
}

// Every path runs the completion exactly once, before this returns; revertDocumentToSaved relies
// on that.
void AppController::openDocument(const QString& path, bool display, const OpenCompletion& completion)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const LocalFileCheck check = checkLocalFile(absolute);
    switch (check.kind) {
    case OpenableFileKind::connectionFile:
        if (m_services.showExternalAccounts)
            m_services.showExternalAccounts();
        else
            qCInfo(lcShell) << "A connection file was opened; external accounts are not available in this build.";
        // Neither a document nor a failure: nothing was opened, but there is no error to show
        // either.
        completion(nullptr, false, std::nullopt);
        return;
    case OpenableFileKind::unsupported:
        completion(nullptr, false, OpenFailure::unsupportedFileType());
        return;
    case OpenableFileKind::project:
    case OpenableFileKind::dataFile:
    case OpenableFileKind::excel:
        break;
    }
    // The kind is known but the check still refused the file. This comes before the split below,
    // so it holds for projects and data files alike.
    if (check.refusal) {
        completion(nullptr, false,
            OpenFailure{QString::fromUtf8(OpenFailure::applicationDomain), -1,
                tr("\u201C%1\u201D could not be opened. %2").arg(QFileInfo(absolute).fileName(), *check.refusal),
                false});
        return;
    }
    // newDocument shows its window itself, so `display` plays no part for data files.
    if (check.kind != OpenableFileKind::project) {
        openDataFile(absolute, completion);
        return;
    }

    // A second document for the same file is not made: the two would save over each other. The
    // open one is handed back with its unsaved changes, not read again.
    if (Document* open = documentForFile(absolute)) {
        if (display)
            this->display(*open);
        completion(open, true, std::nullopt);
        return;
    }
    // Not the controller's until it has read: a project that fails to read
    // goes before the completion runs.
    std::unique_ptr<Document> opening(makeDocument(nullptr));
    std::optional<OpenFailure> failure;
    try {
        opening->readURL(absolute, fileTypes::vornProject);
    } catch (const DocumentError& error) {
        // A DocumentError keeps its own domain, code and cancelled flag; the other exceptions are
        // wrapped as an unreadable project. The general handler stands last because the first one
        // that matches takes the exception.
        failure = failureOf(error);
    } catch (const DecodingError& error) {
        failure = unreadableProject(absolute, error);
    } catch (const std::exception& error) {
        failure = unreadableProject(absolute, error);
    }
    if (failure) {
        opening.reset();
        completion(nullptr, false, failure);
        return;
    }
    Document* document = opening.release();
    document->setParent(this);
    // The name is set before addDocument, which would otherwise treat the project as untitled and
    // number it, and before the recent list is told, which ignores a document without a path.
    document->setFileName(absolute);
    addDocument(document, display);
    noteNewRecentDocument(*document);
    completion(document, false, std::nullopt);
}

void AppController::openDataFile(const QString& path, const OpenCompletion& completion)
{
    completion(newDocumentForDataFiles({path}), true, std::nullopt);
}

Document* AppController::newDocumentForDataFiles(const QStringList& paths)
{
    // Runs before the document exists, so whoever listens hears of the files ahead of
    // documentAdded and the window.
    if (m_services.willMakeDocumentForDataFiles)
        m_services.willMakeDocumentForDataFiles(paths);
    Document* document = newDocument();
    addDataFiles(*document, paths);
    return document;
}

void AppController::addDataFiles(Document& document, const QStringList& paths)
{
    // The files become the project's frames as dropped files do: a
    // workbook's sheets are listed on a worker (a large workbook takes a
    // while), then the table-import sheet asks which to import.
    auto add = [document = QPointer<Document>(&document), paths] {
        // The call may come after the document has been destroyed; the weak pointer is then null
        // and the files are dropped.
        if (document)
            addLocalFileSources(*document, paths);
    };
    if (m_services.whenDataFileReady)
        m_services.whenDataFileReady(paths, std::move(add));
    else
        add();
}

bool AppController::isUntouched(const Document& document)
{
    // All three are needed: a new project that the user has already changed or given items must
    // not be taken over or closed in favour of another file.
    return document.fileName().isEmpty() && !document.isEdited() && document.items().empty();
}

void AppController::openDocument(const QString& path, Document* replaceable, const OpenCompletion& completion)
{
    // Weak, because the empty document may be gone by the time the completion or the timer below
    // runs.
    const QPointer<Document> untouched = replaceable && isUntouched(*replaceable) ? replaceable : nullptr;
    if (!untouched) {
        openDocument(path, true, completion);
        return;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const LocalFileCheck check = checkLocalFile(absolute);
    // Data files go straight into the empty project instead of making a second one. Refused files
    // fall through to the general path, which reports the refusal.
    if ((check.kind == OpenableFileKind::dataFile || check.kind == OpenableFileKind::excel) && !check.refusal) {
        addDataFiles(*untouched, {absolute});
        display(*untouched);
        completion(untouched, true, std::nullopt);
        return;
    }
    openDocument(path, true, [this, untouched, completion](Document* document, bool alreadyOpen, std::optional<OpenFailure> failure) {
        // The project opened in its own window: the empty one goes, once the
        // command that asked (maybe from that window's menu) has returned.
        if (document && untouched && document != untouched.data())
            QTimer::singleShot(0, this, [this, untouched] {
                // Checked again, because the user may have started to work in the empty project or
                // closed it since the timer was set.
                if (untouched && isUntouched(*untouched))
                    closeDocument(*untouched);
            });
        completion(document, alreadyOpen, std::move(failure));
    });
}

void AppController::presentError(const OpenFailure& failure) const
{
    // A cancelled opening is the user's own doing and stays silent.
    if (!failure.userCancelled)
        inform(failure.message);
}

// --- Recent projects

QStringList AppController::recentDocumentURLs() const
{
    return m_services.recentDocuments ? m_services.recentDocuments->paths() : QStringList();
}

void AppController::noteNewRecentDocument(const Document& document)
{
    // The suffix is what follows the last dot, compared with its case: "sales.2024.vornproj" is
    // listed, "sales.VORNPROJ" is not.
    const QString path = document.fileName();
    // Exactly "vornproj": the list holds projects saved under their own extension.
    if (path.isEmpty() || QFileInfo(path).suffix() != QLatin1String(Document::projectExtension))
        return;
    if (m_services.recentDocuments)
        m_services.recentDocuments->note(path);
    emit recentDocumentsChanged();
}

void AppController::clearRecentDocuments()
{
    if (m_services.recentDocuments)
        m_services.recentDocuments->clear();
    emit recentDocumentsChanged();
}

// --- Saving

bool AppController::writeProject(Document& document, const QString& path)
{
    // save() takes no path of its own, so the document gets the new name first and the old one
    // back on failure. An untitled project thus stays untitled, and its next save asks for a place
    // again. The name goes back before the alert, which then names the project as it was.
    const QString previous = document.fileName();
    document.setFileName(QFileInfo(path).absoluteFilePath());
    QString reason;
    if (!document.save(&reason)) {
        document.setFileName(previous);
        tellSaveFailed(document, reason);
        return false;
    }
    noteNewRecentDocument(document);
    return true;
}

void AppController::tellSaveFailed(const Document& document, const QString& reason) const
{
    inform(tr("The project \u201C%1\u201D could not be saved.").arg(displayName(document)), reason);
}

void AppController::inform(const QString& message, const QString& details) const
{
    Alert alert;
    alert.style = Alert::Style::critical;
    alert.message = message;
    alert.informativeText = details;
    alert.buttons = {Alert::okTitle()};
    static_cast<void>(services().alert(alert)); // informs only: there is nothing to choose
}

// An untitled project asks for a place, others save to their own file. A failed write has already
// been told to the user when this returns false; a cancelled dialog, or having no chooser, returns
// false without a word.
bool AppController::saveDocument(Document& document)
{
    if (document.fileName().isEmpty()) {
        if (!m_services.saveLocationChooser)
            return false;
        const std::optional<QString> path =
            m_services.saveLocationChooser->chooseLocation(document, SaveLocationChooser::Purpose::save);
        return path && writeProject(document, *path);
    }
    QString reason;
    if (document.save(&reason))
        return true;
    tellSaveFailed(document, reason);
    return false;
}

bool AppController::saveDocumentAs(Document& document)
{
    if (!m_services.saveLocationChooser)
        return false;
    const std::optional<QString> path =
        m_services.saveLocationChooser->chooseLocation(document, SaveLocationChooser::Purpose::saveAs);
    // The document carries on under the new path; the file at the old one is left where it is.
    return path && writeProject(document, *path);
}

bool AppController::renameDocument(Document& document)
{
    // Without a file there is nothing to rename, so this becomes the first save, which asks for a
    // name anyway.
    if (document.fileName().isEmpty())
        return saveDocument(document);
    if (!m_services.saveLocationChooser)
        return false;
    const std::optional<QString> chosen =
        m_services.saveLocationChooser->chooseLocation(document, SaveLocationChooser::Purpose::rename);
    if (!chosen)
        return false;
    // Only the name changes: the file stays in its folder.
    QString name = QFileInfo(*chosen).fileName();
    // The extension is added, not swapped: "Plan" becomes "Plan.vornproj", and "sales.2024", whose
    // suffix is "2024", becomes "sales.2024.vornproj".
    if (QFileInfo(name).suffix() != QLatin1String(Document::projectExtension))
        name += u'.' + QLatin1String(Document::projectExtension);
    // The folder comes from the current file, so choosing "/b/Plan" for a project in "/a" gives
    // "/a/Plan.vornproj".
    return relocate(document, QFileInfo(document.fileName()).dir().filePath(name),
        tr("The project could not be renamed to \u201C%1\u201D.").arg(name));
}

bool AppController::moveDocument(Document& document)
{
    if (document.fileName().isEmpty())
        return saveDocument(document);
    if (!m_services.saveLocationChooser)
        return false;
    const std::optional<QString> folder =
        m_services.saveLocationChooser->chooseLocation(document, SaveLocationChooser::Purpose::moveTo);
    if (!folder)
        return false;
    return relocate(document, QDir(*folder).filePath(QFileInfo(document.fileName()).fileName()),
        tr("The project could not be moved to \u201C%1\u201D.").arg(QDir(*folder).dirName()));
}

bool AppController::relocate(Document& document, const QString& target, const QString& failure)
{
    // The file is already there: success, with nothing saved or moved.
    if (sameFile(target, document.fileName()))
        return true;
    // Saved first, so the file that moves holds the current state. If that fails the file stays
    // put, and saveDocument has already told the user.
    if (!saveDocument(document))
        return false;
    // Looked up beforehand so the alert can tell a name already in use from a move that failed; an
    // existing file is not overwritten.
    const bool taken = QFileInfo::exists(target);
    // QFile::rename copies and removes when the folder is on another disk.
    if (taken || !QFile::rename(document.fileName(), target)) {
        inform(failure, taken ? tr("A file with that name exists there already.")
                              : tr("The file could not be moved."));
        return false;
    }
    // Only after the move, so that a failed one leaves the document pointing at the file it still
    // has.
    document.setFileName(target);
    noteNewRecentDocument(document);
    return true;
}

bool AppController::revertDocumentToSaved(Document& document)
{
    const QString path = document.fileName();
    if (path.isEmpty())
        return false;
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = tr("Revert \u201C%1\u201D to the last saved version?").arg(displayName(document));
    alert.informativeText = tr("The changes made since it was last saved will be lost.");
    if (ask(services(), alert, {{tr("Revert"), Answer::revert}, {Alert::cancelTitle(), Answer::cancel}}) != Answer::revert)
        return false;
    // finishClosing and not closeDocument, which would save the changes in place and so overwrite
    // the very version to go back to. It also takes the document off the list; otherwise
    // openDocument would find it open and merely show it again.
    finishClosing(document);
    bool reopened = false;
    // `reopened` is captured by reference, which works only because openDocument runs its
    // completion before it returns.
    openDocument(path, true, [this, &reopened](Document* opened, bool, std::optional<OpenFailure> failure) {
        reopened = opened != nullptr;
        if (failure)
            presentError(*failure);
    });
    return reopened;
}

// --- Closing

bool AppController::settleUnsavedWork(Document& document)
{
    // True means the document may close, not that it was saved: after Don't Save it is still
    // edited. The loop asks again after a failed write, until a save succeeds or the user gives an
    // answer that ends it.
    while (document.isEdited()) {
        // A project with a file is saved in place without a question; the user is asked only when
        // that fails.
        if (!document.fileName().isEmpty()) {
            QString reason;
            if (document.save(&reason))
                return true;
            Alert alert;
            alert.style = Alert::Style::warning;
            alert.message = tr("The project \u201C%1\u201D could not be saved.").arg(displayName(document));
            alert.informativeText = reason;
            const Answer answer = ask(services(), alert,
                {{tr("Save As..."), Answer::save}, {tr("Don't Save"), Answer::dontSave},
                    {Alert::cancelTitle(), Answer::cancel}});
            if (answer == Answer::dontSave)
                return true;
            if (answer != Answer::save)
                return false;
            if (!saveDocumentAs(document))
                continue; // the save failed or was cancelled: ask again
            return true;
        }
        Alert alert;
        alert.style = Alert::Style::warning;
        alert.message = tr("Do you want to save the changes made to the project \u201C%1\u201D?")
                            .arg(displayName(document));
        alert.informativeText = tr("Your changes will be lost if you don't save them.");
        // Without a chooser there is nowhere to save to: no Save... button.
        std::vector<AlertButton> buttons;
        if (m_services.saveLocationChooser)
            buttons.push_back({tr("Save..."), Answer::save});
        buttons.push_back({tr("Don't Save"), Answer::dontSave});
        buttons.push_back({Alert::cancelTitle(), Answer::cancel});
        const Answer answer = ask(services(), alert, buttons);
        if (answer == Answer::dontSave)
            return true;
        if (answer != Answer::save || !m_services.saveLocationChooser)
            return false;
        const std::optional<QString> path =
            m_services.saveLocationChooser->chooseLocation(document, SaveLocationChooser::Purpose::save);
        // Cancelling the dialog here calls off the closing, while a cancelled Save As above leads
        // back to the question.
        if (!path)
            return false;
        if (writeProject(document, *path))
            return true;
        // Not written: ask again.
    }
    return true;
}

bool AppController::closeDocument(Document& document)
{
    Document::CloseState state;
    const DocumentCoreEngineManager* engines = coreEngineManager(document);
    // A document without an engine manager counts as having no running tasks.
    state.hasRunningTasks = engines && engines->hasActiveTasks();
    state.hasWindow = m_windows && m_windows->hasWindow(document);
    state.isUploadingFeedback = m_services.isUploadingFeedback && m_services.isUploadingFeedback(document);
    state.cancelAllTasks = [engines] {
        if (engines)
            engines->cancelAllTasks();
    };
    state.displayName = displayName(document);
    // The document has its say first, about running tasks and a feedback upload, and can stop the
    // closing before any unsaved work is touched.
    if (!document.confirmClose(state))
        return false;
    if (!settleUnsavedWork(document))
        return false;
    finishClosing(document);
    return true;
}

bool AppController::reviewUnsavedDocuments()
{
    // Stops at the first document the user cancels. Those before it keep what was saved, and none
    // is closed here.
    for (Document* document : documents())
        if (!settleUnsavedWork(*document))
            return false;
    return true;
}

void AppController::closeAllDocuments()
{
    // Asks nothing and drops unsaved changes, so reviewUnsavedDocuments has to come first where
    // they matter.
    for (Document* document : documents())
        finishClosing(*document);
}

void AppController::saveEditedDocumentsInPlace()
{
    for (Document* document : documents())
        if (document->isEdited() && !document->fileName().isEmpty())
            document->save(); // a failure is reported by the document (saveFailed, crash reporting)
}

void AppController::finishClosing(Document& document)
{
    // Stops the engine's tasks and lets the managers let go.
    document.close();
    // After close(), so the engine's tasks have been told to stop before the views go.
    if (m_windows)
        m_windows->closeWindows(document);
    // The document leaves the list before the signals below, so a listener that asks for the open
    // documents no longer gets it.
    std::erase_if(m_documents, [&](const QPointer<Document>& open) { return !open || open == &document; });
    if (m_currentDocument == &document)
        setCurrentDocument(nullptr);
    emit documentRemoved(&document);
    // Deleted later, from the event loop, because callers and listeners still hold a reference to
    // it while this runs.
    document.deleteLater();
}

} // namespace vorn
