#pragma once
// A project: one document, one ".vornproj" file.
//
// The document owns, for its whole life, the project's items (frames, folders
// and the kinds the features register, in one ordered list), the dynamic
// frames, its managers (its own and those the features register, see
// DocumentManager.h), the frame controllers (created on demand) and the
// selection. Every manager and item holds the document weakly; managers are
// bound (given their document link) by bindManagers(), never by their own
// constructors.
//
// The document knows the features only through what its owner registers
// (DocumentFeatures) and the interfaces they implement (DocumentTabBar,
// ItemReferences, DocumentCanvas); the outside services it calls come from
// its owner too (DocumentServices).
//
// Reading replaces the identity, the items, the dynamic frames, the selection
// and every manager with those of the file, then binds and adopts them; a
// file that does not read leaves the document as it was. Saving writes the
// whole project as JSON (ProjectCoder) through an atomic replace of the file
// (write, flush to disk, rename): a save interrupted at any instant leaves the
// old file or the new one, never a broken one.
//
// Reliability rules of the file:
// - Top-level members this document cannot read (unknown to this version, or
//   of a feature not registered) are kept and written back: those the format
//   names in their place, the others after the known ones, in file order.
// - JSON cannot hold NaN or infinity. A non-finite number is never allowed to
//   block a save: it is written as its field's default (0 for coordinates),
//   and a step or a frame whose own encoder refuses a value is written from
//   what can be written (the step is left out, or the frame's last record
//   read or saved is kept). Each substitution is an integrity finding: sent
//   to the crash-reporting client, logged, and listed by lastSaveFindings().
// - A stored selection is clamped: ids that name no item are dropped and a
//   data selection of a frame that does not exist becomes `unset`.
// - The document never holds two items with one id: an item of the file
//   whose id an earlier item has gets a new one on reading (an integrity
//   finding); references to the id keep naming the earlier item.
//
// Notifications go to the application's notification centre; alerts, crash
// reports and the other outside services through services().
//
// Main thread only. Created by the document controller; deletes its managers.

#include "VornTrevani/Document/DocumentError.h"
#include "VornTrevani/Document/DocumentFwd.h"
#include "VornTrevani/Document/DocumentItem.h"
#include "VornTrevani/Document/DocumentItemChange.h"
#include "VornTrevani/Document/DocumentManager.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/Document/DocumentServices.h"
#include "VornTrevani/Document/DocumentWindow.h"
#include "VornTrevani/Document/FrameChanges.h"
#include "VornTrevani/Document/OpenableFileTypes.h"
#include "VornTrevani/Document/PageWork.h"
#include "VornTrevani/Document/TabBarDocument.h"
#include "VornTrevani/Platform/AlertPresenter.h"

#include <VornCore/Foundation/UndoManager.h>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace vorn {

class ObservableUndoManager;
class ProjectCoder;
struct DecodedProject;

// The "Unsaved Changes" alert, asked through `presenter`: true when the user
// chose to discard (false without a presenter). Closing a project, closing a
// tab and quitting ask it.
bool confirmDiscardUnsavedChanges(AlertPresenter* presenter);

class Document : public QObject, public TabBarDocument {
    Q_OBJECT
    Q_INTERFACES(vorn::TabBarDocument)
    Q_MOC_INCLUDE("VornTrevani/Document/DocumentItemsManager.h")
    Q_MOC_INCLUDE("VornTrevani/Document/DocumentLayoutManager.h")
    Q_MOC_INCLUDE("VornTrevani/Document/DocumentSheetsManager.h")
    Q_MOC_INCLUDE("VornTrevani/Document/DocumentSourcesManager.h")
    Q_PROPERTY(vorn::DocumentItemsManager* itemsManager READ itemsManager CONSTANT)
    Q_PROPERTY(vorn::DocumentLayoutManager* layoutManager READ layoutManager NOTIFY managersReplaced)
    Q_PROPERTY(vorn::DocumentSourcesManager* sourcesManager READ sourcesManager NOTIFY managersReplaced)
    Q_PROPERTY(vorn::DocumentSheetsManager* sheetsManager READ sheetsManager NOTIFY managersReplaced)
    Q_PROPERTY(bool isEdited READ isEdited NOTIFY editedChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY fileNameChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY displayNameChanged)

public:
    static constexpr int currentFormatVersion = 3;
    // The project's type and extension.
    static constexpr const char* projectTypeName = "com.vorn-trevani.vornproj";
    static constexpr const char* projectExtension = "vornproj";

    // A new, empty project with its own managers and those of `features`
    // made and bound.
    explicit Document(DocumentServices services = {}, DocumentFeatures features = {}, QObject* parent = nullptr);
    ~Document() override;

    [[nodiscard]] const DocumentServices& services() const noexcept { return m_services; }

    // --- Identity and items.
    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    void setId(const Uuid& id) { m_id = id; }
    [[nodiscard]] QString idString() const { return QString::fromStdString(m_id.toString()); }

    // Every item in its stored order. Changes go through the items manager,
    // which writes the list back through setItems (itemsChanged).
    [[nodiscard]] const std::vector<DocumentItemPtr>& items() const noexcept { return m_items; }
    void setItems(std::vector<DocumentItemPtr> items);
    // The first item with that id, or none.
    [[nodiscard]] DocumentItemPtr item(const Uuid& id) const;
    [[nodiscard]] std::vector<std::shared_ptr<DataFrame>> frames() const;
    // The z-order that puts an item in front of every item of the document:
    // the largest z-order plus one (1 with no items). Everything that brings
    // an item forward or adds one in front takes its z-order from here, so
    // the stacking survives saving, reopening and restarting the computer.
    [[nodiscard]] double nextZOrder() const;

    [[nodiscard]] const std::optional<Uuid>& hoveredElement() const noexcept { return m_hoveredElement; }
    void setHoveredElement(std::optional<Uuid> id);

    // Items to open in tabs as soon as the document has a window.
    std::vector<DocumentItemPtr> pendingOpenItems;

    // The document's window (weak; set by the window as it is built, none
    // while the document has no window).
    [[nodiscard]] DocumentWindow* window() const { return m_window.data(); }
    void setWindow(DocumentWindow* window) { m_window = window; }

    // --- Dynamic frames.
    [[nodiscard]] const std::vector<DynamicFrameRecordPtr>& dynamicFrames() const noexcept { return m_dynamicFrames; }
    void setDynamicFrames(std::vector<DynamicFrameRecordPtr> frames);

    // --- Managers. All owned by the document; a read replaces every one of
    // them (managersReplaced follows), so hold none across a read.
    // Every stored manager: the document's own, then the features' in the
    // order they were registered.
    [[nodiscard]] std::vector<DocumentManager*> managers() const;
    // The first manager that is a T (a type or an interface), or none.
    template <class T>
    [[nodiscard]] T* manager() const
    {
        for (const DocumentManagerPtr& manager : m_managers)
            if (auto* found = dynamic_cast<T*>(manager.get()))
                return found;
        return nullptr;
    }
    // The typed accessors are defined beside each manager (manager<T>() needs
    // the whole type): whoever calls into one includes its header.
    [[nodiscard]] DocumentItemsManager* itemsManager() const noexcept { return m_itemsManager.get(); }
    [[nodiscard]] DocumentLayoutManager* layoutManager() const;
    [[nodiscard]] DocumentSourcesManager* sourcesManager() const;
    [[nodiscard]] DocumentSheetsManager* sheetsManager() const noexcept { return m_sheetsManager.get(); }
    // The window's tabs as the items manager updates them; none when the tab
    // feature is not registered.
    [[nodiscard]] DocumentTabBar* tabBar() const;
    // The document's undo stack: editing operations register on the core
    // manager; the Edit menu and undo buttons follow (and undo through) the
    // observable one, which is the document's scope manager
    // (ObservableUndoManager::forScope(document)).
    [[nodiscard]] UndoManager& undoManager() noexcept;
    [[nodiscard]] ObservableUndoManager* observableUndoManager() const noexcept { return m_undoManager; }

    // The selection is a value published as a whole: read it here, change it
    // through updateSelectionManager (selectionManagerChanged follows).
    [[nodiscard]] const DocumentSelectionManager& selectionManager() const noexcept { return m_selectionManager; }
    void setSelectionManager(DocumentSelectionManager manager);
    void updateSelectionManager(const std::function<void(DocumentSelectionManager&)>& change);

    // The loaded canvas (weak; none while no canvas is loaded).
    [[nodiscard]] DocumentCanvas* canvas() const;
    void setCanvas(DocumentCanvas* canvas);

    // The work of the tab page the window's body shows, and of a page it left
    // that still holds unsaved edits (PageWork.h; a work without its page is
    // none). Set by the body from the hooks the page registered.
    [[nodiscard]] const PageWork& shownPageWork() const noexcept { return m_shownPageWork; }
    [[nodiscard]] const PageWork& heldPageWork() const noexcept { return m_heldPageWork; }
    void setShownPageWork(PageWork work);
    void setHeldPageWork(PageWork work);
    // What is asked of them, the shown page first: its own undo manager
    // (none: neither has one), its working frame (none: neither has one).
    [[nodiscard]] ObservableUndoManager* pageUndoManager() const;
    [[nodiscard]] DataFramePtr pageWorkingFrame() const;

    // Before items are deleted: when the deletion would also take charts
    // built on the frames among `items` that are not among them, asks the
    // user (listing those charts' names once each, in ascending order) and
    // answers whether to go on; true without asking when there are none.
    bool confirmDeletingLinkedCharts(const std::vector<DocumentItemPtr>& items);

    // Copies of the frames among the items with these ids, in document order:
    // each a new frame with a new id and the name made unique, 50 points
    // below and right of its original on the canvas, stacked above everything
    // in the order of the originals. Charts among them that are on the canvas
    // are copied alike (canvasCopy), stacked above the frames' copies; other
    // items are not copied. The frames and the charts are each added with
    // addItem (an undo step that removes them; `autoFocus` goes to the
    // canvas) and "Duplicate Frame" is recorded. Answers the frames' copies;
    // nothing is added when nothing matched.
    std::vector<std::shared_ptr<DataFrame>> duplicateItems(const std::set<Uuid>& ids, bool autoFocus);

    // Deletes the frames among the items with these ids (other kinds are
    // left), after the linked-charts confirmation; the canvas connections go
    // with them and come back with Undo. Records "Delete Frame". False when
    // nothing was deleted (no frame, or the user cancelled).
    bool deleteFrames(const std::set<Uuid>& ids);

    // TabBarDocument: one of those pages holds unsaved edits; the "Unsaved
    // Changes" alert.
    [[nodiscard]] bool pageHasUnsavedEdits() const override;
    bool confirmDiscardUnsavedChanges() override;

    // --- Frame controllers, one per frame, created on first demand by the
    // services' maker (controllers that compute nothing without one). A
    // controller made is not bound yet: whoever makes the frame binds it once
    // the frame is set up (adding it to the document does; so do reading a
    // project and reading a data file).
    FrameControllerPtr frameController(DataFrame& frame);
    // Makes the frame's controller when needed and binds it (once).
    void bindFrameController(DataFrame& frame);
    void bindFrameControllers();
    [[nodiscard]] FrameControllerPtr existingFrameController(const Uuid& frameId) const;
    void removeFrameController(const Uuid& frameId);
    [[nodiscard]] size_t frameControllerCount() const noexcept { return m_controllers.size(); }

    // --- Binding.
    void bindManagers();
    void adoptItems();
    void refreshVisibleItems();
    void bindDynamicFrames();
    void recordSourceUsage();

    // --- Reading.
    // Classifies a file (no content read).
    static OpenableFileKind openableFileKind(const QString& path);
    // Opens a project file or a single data file into this (empty) document.
    // Throws DocumentError, DecodingError or, for an unreadable file,
    // DocumentError in the application's domain naming the file.
    void readURL(const QString& path, const QString& typeName);
    // The version gate, then decoding; leaves this document unchanged on failure.
    void readProject(const QByteArray& data);
    // The version a file declares: its integer "formatVersion", else 1.
    // Throws DecodingError when the bytes are not JSON.
    static int probeFormatVersion(const QByteArray& data);
    // The alert shown for a version this build cannot read.
    static Alert unsupportedVersionAlert(int version);

    // --- Writing.
    // The project file's bytes. Never fails on content (see the rules above).
    [[nodiscard]] QByteArray projectData();
    // The same bytes for a drag that carries the project: nothing is saved,
    // so no findings are recorded, logged or reported.
    [[nodiscard]] QByteArray projectDataForTransfer();
    // Writes the project atomically to `path`; on failure the file at `path`
    // is unchanged and `error` says why.
    bool writeToFile(const QString& path, QString* error = nullptr);
    // The findings of the last write (values substituted or left out).
    [[nodiscard]] const QStringList& lastSaveFindings() const noexcept { return m_lastSaveFindings; }

    // --- File, edits and autosave. Every change counts: an action recorded
    // on the document's undo manager is a change done, its undo a change
    // undone, its redo a change redone (whatever the editing operation), and
    // changes that record no undo are counted by updateChangeCount. Autosave
    // writes in place some time after a change when the document has a file;
    // a failed autosave is reported by saveFailed and retried at the next
    // change.
    [[nodiscard]] QString fileName() const { return m_fileName; }
    void setFileName(const QString& path);
    // The name windows and alerts show: the file's name without its
    // extension; without a file "Untitled", or "Untitled <n>" for a number
    // above 1 (the document controller numbers the untitled projects it has
    // open, so that their windows can be told apart).
    [[nodiscard]] QString displayName() const;
    [[nodiscard]] int untitledNumber() const noexcept { return m_untitledNumber; }
    void setUntitledNumber(int number);
    bool save(QString* error = nullptr);
    [[nodiscard]] bool isEdited() const noexcept { return m_changeCount != 0; }
    enum class ChangeKind { done, undone, redone, cleared };
    void updateChangeCount(ChangeKind kind);
    // A change made through the undo manager: done, undone or redone by its mode.
    void noteUndoableChange();
    void setAutosaveDelay(int milliseconds);

    // --- Closing.
    // What the close confirmation asks of the window and the engines.
    struct CloseState {
        // The change history has unsaved edits (also asked when only a tab
        // page's work says so, pageHasUnsavedEdits).
        bool hasOpenTimelineEdit = false;
        bool isUploadingFeedback = false;   // the window's feedback upload runs
        bool hasRunningTasks = false;       // the preview engine has active tasks
        bool hasWindow = false;
        std::function<void()> cancelAllTasks;
        QString displayName; // "Untitled" when empty
    };
    // Asks, in order, about unsaved edits of a page, a running feedback
    // upload and running tasks; true when the document may close.
    bool confirmClose(const CloseState& state);
    // Announces closing(): the managers let go of what they hold outside the
    // document (the chart assets offered under its id).
    void close();

signals:
    void itemsChanged();
    // The item-list change stream (sent by the items manager).
    void itemChange(const vorn::DocumentItemChange& change);
    void hoveredElementChanged();
    void dynamicFramesChanged();
    // A read replaced every manager (and the sheets manager).
    void managersReplaced();
    void selectionManagerChanged();
    void canvasChanged();
    void editedChanged();
    void fileNameChanged();
    void displayNameChanged();
    // A frame's controller announced a change of that frame (each of its
    // stateChanged, naming the frame): for observers of every frame. A
    // frame's own views connect to its controller instead.
    void frameStateChanged(const vorn::Uuid& frameId, vorn::FrameChanges changes);
    // The local files behind the frames may have changed: watchers refresh.
    void localSourcesChanged();
    // pendingOpenItems were set for opening in tabs.
    void pendingOpenItemsReady();
    // A save (autosave included) failed; nothing on disk changed.
    void saveFailed(const QString& message);
    void saved();
    // The document is closing (close()).
    void closing();

private:
    friend class ProjectCoder;

    void readDataFile(const QString& path);
    void takeState(DecodedProject& decoded);
    // The project file's bytes; what the writing substituted goes to `findings`.
    [[nodiscard]] QByteArray encodedProject(SaveFindings& findings);
    void sanitizeSelection();
    void scheduleAutosave();

    DocumentServices m_services;
    // The document's own item kinds and manager types, then the features'.
    std::vector<DocumentItemKind> m_itemKinds;
    std::vector<DocumentManagerType> m_managerTypes;

    Uuid m_id;
    std::vector<DocumentItemPtr> m_items;
    std::optional<Uuid> m_hoveredElement;
    std::map<Uuid, FrameControllerPtr> m_controllers;
    std::vector<DynamicFrameRecordPtr> m_dynamicFrames;
    QPointer<DocumentCanvas> m_canvas;
    QPointer<DocumentWindow> m_window;
    PageWork m_shownPageWork;
    PageWork m_heldPageWork;

    std::unique_ptr<DocumentItemsManager> m_itemsManager;
    // One per registered type, in m_managerTypes' order.
    std::vector<DocumentManagerPtr> m_managers;
    DocumentSelectionManager m_selectionManager;
    std::unique_ptr<DocumentSheetsManager> m_sheetsManager;
    // A child of the document (its scope manager), destroyed with it.
    ObservableUndoManager* m_undoManager = nullptr;

    // Top-level members of the file this document cannot read, in file order.
    HeldJson m_unreadMembers;
    QStringList m_lastSaveFindings;

    QString m_fileName;
    int m_untitledNumber = 1;
    long m_changeCount = 0;
    QTimer m_autosaveTimer;
};

} // namespace vorn
