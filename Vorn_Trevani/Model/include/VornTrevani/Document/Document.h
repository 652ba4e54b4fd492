#pragma once
// A project: one document, one ".vornproj" file.
//
// The document owns, for its whole life, the project's items (frames, folders
// and charts, in one ordered list), the canvas connections and dynamic frames,
// one instance of each per-document manager, the frame controllers (created on
// demand) and the asset store. Every manager and item holds the document
// weakly; managers are bound (given their document link) by bindManagers(),
// never by their own constructors.
//
// Reading replaces the identity, the items, the connections, the dynamic
// frames and the stored managers with those of the file, then binds and
// adopts them. Saving writes the whole project as JSON through an atomic
// replace of the file (write, flush to disk, rename): a save interrupted at any
// instant leaves the old file or the new one, never a broken one.
//
// Reliability rules of the file (the format is in Document.cpp):
// - Top-level members this version does not know are kept and written back
//   after the known ones, in their order.
// - JSON cannot hold NaN or infinity. A non-finite number is never allowed to
//   block a save: it is written as its field's default (0 for coordinates),
//   and a step or a frame whose own encoder refuses a value is written from
//   what can be written (the step is left out, or the frame's last record
//   read or saved is kept). Each substitution is an integrity finding: sent
//   to the crash-reporting client, logged, and listed by lastSaveFindings().
// - A stored selection is clamped: ids that name no item are dropped and a
//   data selection of a frame that does not exist becomes `unset`.
//
// Notifications go to the application's notification centre; alerts, crash
// reports and the other outside services through DocumentEnvironment.
//
// Main thread only. Created by the document controller; deletes its managers.

#include "VornTrevani/Platform/AlertPresenter.h"
#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/Canvas/CanvasConnection.h"
#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/Document/ChangeHistoryPage.h"
#include "VornTrevani/Document/DocumentEnvironment.h"
#include "VornTrevani/Document/DocumentError.h"
#include "VornTrevani/Document/DocumentItem.h"
#include "VornTrevani/Document/DocumentItemChange.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Document/DocumentTabBar.h"
#include "VornTrevani/Document/DynamicFrameRecord.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Document/OpenableFileTypes.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/TabBarDocument.h"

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
#include <vector>

namespace vorn {

class DataChart;
class DataFrame;
class DocumentCanvas;
class ObservableUndoManager;

// The "Unsaved Changes" alert: true when the user chose to discard. Closing a
// project, closing a tab and quitting ask it.
bool confirmDiscardUnsavedChanges();

class Document : public QObject, public TabBarDocument {
    Q_OBJECT
    Q_INTERFACES(vorn::TabBarDocument)
    Q_PROPERTY(vorn::DocumentItemsManager* itemsManager READ itemsManager CONSTANT)
    Q_PROPERTY(vorn::DocumentLayoutManager* layoutManager READ layoutManager NOTIFY layoutManagerChanged)
    Q_PROPERTY(vorn::DocumentTabBarManager* tabBarManager READ tabBarManager NOTIFY tabBarChanged)
    Q_PROPERTY(vorn::CanvasZoomController* zoomController READ zoomController NOTIFY zoomControllerChanged)
    Q_PROPERTY(vorn::DocumentSourcesManager* sourcesManager READ sourcesManager NOTIFY sourcesManagerChanged)
    Q_PROPERTY(vorn::DocumentSheetsManager* sheetsManager READ sheetsManager NOTIFY sheetsManagerChanged)
    Q_PROPERTY(bool isEdited READ isEdited NOTIFY editedChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY fileNameChanged)

public:
    static constexpr int currentFormatVersion = 3;
    // The project's type and extension.
    static constexpr const char* projectTypeName = "com.vorn-trevani.vornproj";
    static constexpr const char* projectExtension = "vornproj";

    // A new, empty project with all managers made and bound.
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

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

    [[nodiscard]] const std::optional<Uuid>& hoveredElement() const noexcept { return m_hoveredElement; }
    void setHoveredElement(std::optional<Uuid> id);

    // Items to open in tabs as soon as the document has a window.
    std::vector<DocumentItemPtr> pendingOpenItems;

    // --- Connections and dynamic frames.
    [[nodiscard]] const std::vector<CanvasConnection>& connections() const noexcept { return m_connections; }
    void setConnections(std::vector<CanvasConnection> connections);
    // Appends the connection and posts "canvasConnectionDidChange".
    void addConnection(const CanvasConnection& connection);
    // Removes, one by one in list order, every connection whose frame or chart
    // is the id, and refreshes the canvas's connection views.
    void removeConnections(const Uuid& elementId);
    [[nodiscard]] const std::vector<DynamicFrameRecordPtr>& dynamicFrames() const noexcept { return m_dynamicFrames; }
    void setDynamicFrames(std::vector<DynamicFrameRecordPtr> frames);

    // --- Managers. All owned by the document; the pointers change when a
    // project is read (the matching *Changed signal follows).
    [[nodiscard]] CanvasZoomController* zoomController() const noexcept { return m_zoomController.get(); }
    [[nodiscard]] DocumentItemsManager* itemsManager() const noexcept { return m_itemsManager.get(); }
    [[nodiscard]] DocumentLayoutManager* layoutManager() const noexcept { return m_layoutManager.get(); }
    [[nodiscard]] DocumentTabBar* tabBar() const noexcept { return m_tabBar.get(); }
    // The tab bar manager of the window's tab views (the one behind tabBar());
    // none only while a tab state without a manager is installed.
    [[nodiscard]] DocumentTabBarManager* tabBarManager() const { return m_tabBar->manager(); }
    [[nodiscard]] DocumentSourcesManager* sourcesManager() const noexcept { return m_sourcesManager.get(); }
    [[nodiscard]] DocumentSheetsManager* sheetsManager() const noexcept { return m_sheetsManager.get(); }
    [[nodiscard]] DocumentAssetStore& assetStore() noexcept { return *m_assetStore; }
    [[nodiscard]] const DocumentAssetStore& assetStore() const noexcept { return *m_assetStore; }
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

    // Makes the tab state of new and read documents instead of the
    // DocumentTabBarAdapter over a DocumentTabBarManager (empty: that one).
    // Process-wide.
    static void setTabBarFactory(DocumentTabBarFactory factory);

    // The chart item of the selected tab when that tab shows a chart
    // (kind Exploration); none otherwise.
    [[nodiscard]] std::shared_ptr<DataChart> selectedExplorationChart() const;

    // The loaded canvas (weak; none while no canvas is loaded).
    [[nodiscard]] DocumentCanvas* canvas() const;
    void setCanvas(DocumentCanvas* canvas);

    // The change-history page the document body shows (weak; none while it
    // shows another page).
    [[nodiscard]] ChangeHistoryPage* changeHistoryPage() const { return m_changeHistoryPage.data(); }
    void setChangeHistoryPage(ChangeHistoryPage* page) { m_changeHistoryPage = page; }

    // TabBarDocument: that page holds unsaved edits; the "Unsaved Changes" alert.
    [[nodiscard]] bool changeHistoryHasUnsavedEdits() const override;
    bool confirmDiscardUnsavedChanges() override;

    // --- Frame controllers, one per frame, created on first demand.
    using FrameControllerFactory = std::function<FrameControllerPtr(DataFrame& frame, Document& document)>;
    // Process-wide; without one the document makes controllers that do nothing.
    static void setFrameControllerFactory(FrameControllerFactory factory);
    FrameControllerPtr frameController(DataFrame& frame);
    [[nodiscard]] FrameControllerPtr existingFrameController(const Uuid& frameId) const;
    void removeFrameController(const Uuid& frameId);
    [[nodiscard]] size_t frameControllerCount() const noexcept { return m_controllers.size(); }

    // --- Binding.
    void bindManagers();
    void adoptItems();
    void refreshVisibleItems();
    void bindDynamicFrames();
    void registerAssets();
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
    // Writes the project atomically to `path`; on failure the file at `path`
    // is unchanged and `error` says why.
    bool writeToFile(const QString& path, QString* error = nullptr);
    // The findings of the last write (values substituted or left out).
    [[nodiscard]] const QStringList& lastSaveFindings() const noexcept { return m_lastSaveFindings; }

    // --- File, edits and autosave. Autosave writes in place some time after
    // a change when the document has a file; a failed autosave is reported
    // by saveFailed and retried at the next change.
    [[nodiscard]] QString fileName() const { return m_fileName; }
    void setFileName(const QString& path);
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
        // The change history has unsaved edits (also asked when only the
        // document's change-history page says so).
        bool hasOpenTimelineEdit = false;
        bool isUploadingFeedback = false;   // the window's feedback upload runs
        bool hasRunningTasks = false;       // the preview engine has active tasks
        bool hasWindow = false;
        std::function<void()> cancelAllTasks;
        QString displayName; // "Untitled" when empty
    };
    // Asks, in order, about unsaved change-history edits, a running feedback
    // upload and running tasks; true when the document may close.
    bool confirmClose(const CloseState& state);
    // Releases the chart-asset claims held under the document's id.
    void close();

signals:
    void itemsChanged();
    // The item-list change stream (sent by the items manager).
    void itemChange(const vorn::DocumentItemChange& change);
    void hoveredElementChanged();
    void connectionsChanged();
    void dynamicFramesChanged();
    void zoomControllerChanged();
    void layoutManagerChanged();
    void tabBarChanged();
    void sourcesManagerChanged();
    void selectionManagerChanged();
    void sheetsManagerChanged();
    void assetStoreChanged();
    void canvasChanged();
    void editedChanged();
    void fileNameChanged();
    // The local files behind the frames may have changed: watchers refresh.
    void localSourcesChanged();
    // pendingOpenItems were set for opening in tabs.
    void pendingOpenItemsReady();
    // A save (autosave included) failed; nothing on disk changed.
    void saveFailed(const QString& message);
    void saved();

private:
    friend class DocumentItemsManager;
    friend class ProjectCoder;

    void readDataFile(const QString& path);
    void takeState(Document& decoded);
    void sanitizeSelection();
    void scheduleAutosave();

    Uuid m_id;
    std::vector<DocumentItemPtr> m_items;
    std::optional<Uuid> m_hoveredElement;
    std::map<Uuid, FrameControllerPtr> m_controllers;
    std::vector<CanvasConnection> m_connections;
    std::vector<DynamicFrameRecordPtr> m_dynamicFrames;
    QPointer<DocumentCanvas> m_canvas;
    QPointer<ChangeHistoryPage> m_changeHistoryPage;

    std::unique_ptr<CanvasZoomController> m_zoomController;
    std::unique_ptr<DocumentItemsManager> m_itemsManager;
    std::unique_ptr<DocumentLayoutManager> m_layoutManager;
    std::unique_ptr<DocumentTabBar> m_tabBar;
    std::unique_ptr<DocumentSourcesManager> m_sourcesManager;
    DocumentSelectionManager m_selectionManager;
    std::unique_ptr<DocumentSheetsManager> m_sheetsManager;
    std::unique_ptr<DocumentAssetStore> m_assetStore;
    // A child of the document (its scope manager), destroyed with it.
    ObservableUndoManager* m_undoManager = nullptr;

    // Top-level members of the file this version does not know, in file order.
    Json m_unknownMembers = Json::object();
    // The last record read or written of each frame: what is written when a
    // frame's own encoder refuses a value.
    std::map<Uuid, Json> m_lastFrameRecords;
    QStringList m_lastSaveFindings;

    QString m_fileName;
    long m_changeCount = 0;
    QTimer m_autosaveTimer;
};

} // namespace vorn
