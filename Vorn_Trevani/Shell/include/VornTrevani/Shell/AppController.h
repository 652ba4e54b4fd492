#pragma once
// The application's document controller: it makes and owns the open
// projects, decides what opening a file means, keeps the recent-projects
// list, and closes projects without losing work.
//
// Opening by kind (Document::openableFileKind): a project file opens as a
// project window (brought forward when it is open already); a data file or a
// workbook becomes a new untitled project (one frame for the data file, the
// table-import sheet for the workbook) as addLocalFileSources adds a dropped
// file: read on a worker, a workbook's sheets listed there, the frame or the
// sheet joining the project on a later turn of the main loop; a connection
// file goes to the external accounts; anything else fails with "Unsupported
// file type". Only readable regular files are read at all (LocalFileCheck).
//
// Closing never loses work: after the document's own questions (change
// history edits, running tasks), a project with a file is saved in place, and
// an untitled project with changes asks whether to save it (Save..., Don't
// Save, Cancel); a save that fails asks again. A closed project's engine
// tasks are cancelled (Document::close).
//
// The windows are made through DocumentWindows; the user is asked through
// the alert presenter of the document services and the SaveLocationChooser.
//
// One instance for the life of the process, made before the main loop runs.
// Main thread only. Owns its documents (QObject children), which go away on
// a later turn of the loop once closed.

#include "VornTrevani/Document/DocumentManager.h"
#include "VornTrevani/Document/DocumentServices.h"
#include "VornTrevani/Shell/OpenFailure.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vorn {

class Document;
class DocumentWindows;
class RecentDocuments;
class SaveLocationChooser;

struct AppControllerServices {
    // What every document is made with.
    DocumentServices documentServices;
    std::function<DocumentFeatures()> documentFeatures;
    // Not owned; they must outlive the controller. Without a recent list
    // nothing is remembered; without a chooser untitled projects cannot be
    // saved (closing one with changes then only offers Don't Save / Cancel).
    RecentDocuments* recentDocuments = nullptr;
    SaveLocationChooser* saveLocationChooser = nullptr;
    // Brings the external accounts forward (a connection file was opened);
    // empty until the accounts feature provides it.
    std::function<void()> showExternalAccounts;
    // Whether a feedback upload started from this project's window runs
    // (closing the project asks first); empty: none ever does.
    std::function<bool(const Document&)> isUploadingFeedback;
    // Called just before the new project for the data files at `paths`
    // (absolute) is made: the launch's read-ahead hands its engine only to
    // the project made for the files it read. Empty: nothing.
    std::function<void(const QStringList& paths)> willMakeDocumentForDataFiles;
    // Runs `add`, which adds the data files at `paths` (absolute) to the new
    // project made for them, now or a moment later: while the launch reads
    // those files ahead, their frames wait for what the read finds. Empty: now.
    std::function<void(const QStringList& paths, std::function<void()> add)> whenDataFileReady;
};

class AppController : public QObject {
    Q_OBJECT

public:
    // Completion of an open: the document (none on failure or for a
    // connection file), whether it was open already, and the failure.
    using OpenCompletion = std::function<void(Document* document, bool alreadyOpen, std::optional<OpenFailure> failure)>;

    explicit AppController(AppControllerServices services, QObject* parent = nullptr);
    ~AppController() override;

    // The services of its documents: how the shell asks the user (alert),
    // records analytics (track) and reports to the crash-reporting client.
    [[nodiscard]] const DocumentServices& services() const noexcept { return m_services.documentServices; }

    // Not owned; set before the first document opens.
    void setWindows(DocumentWindows* windows) { m_windows = windows; }

    // --- Documents.
    // The open projects, in the order they were opened.
    [[nodiscard]] std::vector<Document*> documents() const;
    // The project of the active window; none while another window (the
    // welcome window) is active. The window layer keeps it current.
    [[nodiscard]] Document* currentDocument() const;
    void setCurrentDocument(Document* document);
    // The open project saved at `path`, if any.
    [[nodiscard]] Document* documentForFile(const QString& path) const;
    // The file's name without its extension; "Untitled", "Untitled 2", …
    // for the untitled projects (Document::displayName). An untitled project
    // is given the lowest number no other open untitled project has, when it
    // is added, and keeps it while it is open.
    [[nodiscard]] static QString displayName(const Document& document);

    // --- Opening.
    // A new untitled project with its window, shown (File > New Project).
    Document* newDocument();
    // A new untitled project that the files' frames (or a workbook's
    // table-import sheet) join once the files have been read on a worker.
    Document* newDocumentForDataFiles(const QStringList& paths);
    // The files' frames join `document` as above.
    void addDataFiles(Document& document, const QStringList& paths);
    // Opens `path` by its kind (see above); the completion runs before this
    // returns (a data file's frame follows it).
    void openDocument(const QString& path, bool display, const OpenCompletion& completion);
    // The same from a window showing `replaceable` (File > Open): when that
    // project is untouched (see isUntouched), it is not left empty behind
    // the new window, as editors do with an untouched empty document: a
    // data file's frame joins it, and a project opened takes its place.
    void openDocument(const QString& path, Document* replaceable, const OpenCompletion& completion);
    // An untitled project with nothing in it and no change to keep.
    [[nodiscard]] static bool isUntouched(const Document& document);
    // Tells the user (alert) why an open failed; nothing for a failure the
    // user has been told of already.
    void presentError(const OpenFailure& failure) const;

    // --- Recent projects.
    [[nodiscard]] QStringList recentDocumentURLs() const;
    // Records the project's file when its extension is exactly "vornproj";
    // emits recentDocumentsChanged when it did.
    void noteNewRecentDocument(const Document& document);
    // Empties the list and emits recentDocumentsChanged.
    void clearRecentDocuments();

    // --- Saving (File menu). Each answers whether the project was written.
    // In place; an untitled project asks where first.
    bool saveDocument(Document& document);
    // A copy under a new path, which the project then uses.
    bool saveDocumentAs(Document& document);
    // A new file name in the same folder; a new folder (the file moves).
    bool renameDocument(Document& document);
    bool moveDocument(Document& document);
    // After confirming, drops the changes since the last save by reopening
    // the file. Only for a project with a file.
    bool revertDocumentToSaved(Document& document);

    // --- Closing.
    // Asks what there is to ask, saves or discards as the user says, then
    // closes the project and its window. False: the project stays open.
    bool closeDocument(Document& document);
    // Before quitting: for every project, what closing would save or ask
    // about unsaved work (running tasks are not asked about: quitting stops
    // them). False: the user cancelled; nothing is closed.
    bool reviewUnsavedDocuments();
    // Closes every project without asking (after reviewUnsavedDocuments).
    void closeAllDocuments();
    // When the user cannot be asked (the session ends, the application is
    // made to quit): writes every edited project that has a file in place, as
    // its autosave would. An untitled project cannot be written without
    // asking where.
    void saveEditedDocumentsInPlace();

signals:
    void documentAdded(vorn::Document* document);
    void documentRemoved(vorn::Document* document);
    void currentDocumentChanged();
    // The recent-projects list was noted into or emptied.
    void recentDocumentsChanged();

private:
    // A new document, owned by `parent` (none: by the caller).
    Document* makeDocument(QObject* parent);
    void addDocument(Document* document, bool display);
    // Shows the window of a document that has one, else makes it first.
    void display(Document& document);
    void openDataFile(const QString& path, const OpenCompletion& completion);
    // Writes to `path` and makes it the project's file.
    bool writeProject(Document& document, const QString& path);
    void tellSaveFailed(const Document& document, const QString& reason) const;
    // Moves the project's file to `target` after saving it; `failure` is what
    // the user reads when it cannot.
    bool relocate(Document& document, const QString& target, const QString& failure);
    // An alert with only "OK".
    void inform(const QString& message, const QString& details = QString()) const;
    // Saves or asks so that no unsaved work is lost; false to keep it open.
    bool settleUnsavedWork(Document& document);
    void finishClosing(Document& document);

    AppControllerServices m_services;
    DocumentWindows* m_windows = nullptr;
    std::vector<QPointer<Document>> m_documents;
    QPointer<Document> m_currentDocument;
};

} // namespace vorn
