#pragma once
// The layout state of a document's window: which section the project sidebar
// and the inspector show (stored in the project), which view has the keyboard
// focus and whether that is the canvas, the code editors' theme (a user
// preference in QSettings, "VornTrevani.editorTheme"), and weak links to the
// window's main views, filled in by the window as it is built.
//
// Stored as {"sidebarPanelSection": …, "inspectorPanelSection": …,
// "sidebarRootOrder": […]}: the last, the order the user gave the top level
// of the project sidebar (DocumentItemsManager::rootOrder, written by the
// sidebar), is written only when there is one and handed to the items
// manager when the layout is bound, so a reopened project shows its top
// level as it was left. "sidebarExpandedFolders" (the ids of the folders
// the sidebar shows open, DocumentItemsManager::expandedFolderIds) goes the
// same way. Main thread only. Owned by the document.

#include "VornTrevani/Document/DocumentManager.h"

#include <VornCore/Foundation/JsonFwd.h>
#include <VornCore/Foundation/Uuid.h>

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vorn {

class Document;

enum class SidebarSectionType { document, advisory, dictionary };
enum class InspectorSectionType { columns, settings, preview };
// Raw values 0, 1, 2 (the QSettings value).
enum class EditorTheme { system = 0, light = 1, dark = 2 };

inline constexpr std::array<SidebarSectionType, 3> allSidebarSectionTypes{
    SidebarSectionType::document, SidebarSectionType::advisory, SidebarSectionType::dictionary};
inline constexpr std::array<InspectorSectionType, 3> allInspectorSectionTypes{
    InspectorSectionType::columns, InspectorSectionType::settings, InspectorSectionType::preview};

[[nodiscard]] std::string_view rawValue(SidebarSectionType section) noexcept;
[[nodiscard]] std::string_view rawValue(InspectorSectionType section) noexcept;
[[nodiscard]] std::optional<SidebarSectionType> sidebarSectionFromRawValue(std::string_view text) noexcept;
[[nodiscard]] std::optional<InspectorSectionType> inspectorSectionFromRawValue(std::string_view text) noexcept;
// 0, 1 and 2 make a theme; any other raw value makes none.
[[nodiscard]] std::optional<EditorTheme> editorThemeFromRawValue(long long raw) noexcept;

// A side pane of the document window (the sidebar or the inspector) as the
// window's split-view item exposes it; the layout manager reaches it weakly
// through sidebarItem and inspectorItem, which the window sets to its items.
class CollapsiblePane : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Length of the collapse and expand animation.
    static constexpr int animationMilliseconds = 250;

    virtual ~CollapsiblePane() = default;
    [[nodiscard]] virtual bool isCollapsed() const = 0;
    // Animated, the pane slides over animationMilliseconds; isCollapsed()
    // answers the new state at once.
    virtual void setCollapsed(bool collapsed, bool animated) = 0;
};

class DocumentLayoutManager : public QObject, public DocumentManager {
    Q_OBJECT
    Q_PROPERTY(QObject* firstResponderView READ firstResponderView WRITE setFirstResponderView NOTIFY firstResponderViewChanged)
    Q_PROPERTY(vorn::SidebarSectionType sidebarSection READ sidebarSection WRITE setSidebarSection NOTIFY sidebarSectionChanged)
    Q_PROPERTY(vorn::InspectorSectionType inspectorSection READ inspectorSection WRITE setInspectorSection NOTIFY inspectorSectionChanged)
    Q_PROPERTY(bool isCanvasFirstResponder READ isCanvasFirstResponder WRITE setCanvasFirstResponder NOTIFY isCanvasFirstResponderChanged)
    Q_PROPERTY(vorn::EditorTheme editorTheme READ editorTheme WRITE setEditorTheme NOTIFY editorThemeChanged)

public:
    static constexpr const char* editorThemeSettingsKey = "VornTrevani.editorTheme";
    static constexpr const char* storageKey = "layoutManager";

    // Sections document/columns, canvas first responder, theme from QSettings.
    explicit DocumentLayoutManager(QObject* parent = nullptr);
    // The document's registration of it.
    static DocumentManagerType managerType();

    [[nodiscard]] Document* document() const;
    void setDocument(Document* document);

    // Weak links set by the window; none of them is owned.
    QPointer<QObject> documentBodyView;
    QPointer<QObject> canvasView;
    QPointer<QObject> sidebarNavigationView;
    QPointer<CollapsiblePane> sidebarItem;
    QPointer<CollapsiblePane> inspectorItem;
    QPointer<QObject> inspectorContainer;

    // The panes behind sidebarItem and inspectorItem; none until the window
    // has set them (or once it is gone).
    [[nodiscard]] CollapsiblePane* sidebarPane() const;
    [[nodiscard]] CollapsiblePane* inspectorPane() const;
    // Expands the pane when it exists and is collapsed; otherwise nothing.
    void expandSidebar(bool animated);
    void expandInspector(bool animated);

    [[nodiscard]] QObject* firstResponderView() const { return m_firstResponderView; }
    void setFirstResponderView(QObject* view);
    [[nodiscard]] SidebarSectionType sidebarSection() const { return m_sidebarSection; }
    void setSidebarSection(SidebarSectionType section);
    [[nodiscard]] InspectorSectionType inspectorSection() const { return m_inspectorSection; }
    void setInspectorSection(InspectorSectionType section);
    [[nodiscard]] bool isCanvasFirstResponder() const { return m_isCanvasFirstResponder; }
    void setCanvasFirstResponder(bool value);
    [[nodiscard]] EditorTheme editorTheme() const { return m_editorTheme; }
    // Publishes, then stores the raw value under editorThemeSettingsKey.
    void setEditorTheme(EditorTheme theme);

    // Records the view and whether it is the canvas view (a QObject whose
    // class inherits vorn::CanvasView).
    void updateFirstResponder(QObject* view);

    // The stored theme: the QSettings integer, `system` when absent, not an
    // integer or outside 0–2.
    static EditorTheme readEditorThemeSetting();

    [[nodiscard]] Json toJson() const;
    // Throws DecodingError when the value is not an object or a section key is
    // missing or not a string; section strings that name no case give
    // document and columns.
    static std::unique_ptr<DocumentLayoutManager> fromJson(const Json& value);

    // DocumentManager
    [[nodiscard]] const char* key() const override { return storageKey; }
    [[nodiscard]] Json write(SaveFindings& findings) const override;
    void bind(Document& document) override;

signals:
    void firstResponderViewChanged();
    void sidebarSectionChanged();
    void inspectorSectionChanged();
    void isCanvasFirstResponderChanged();
    void editorThemeChanged();

private:
    QPointer<Document> m_document;
    // Held as a guarded pointer: the window owns its views.
    QPointer<QObject> m_firstResponderView;
    SidebarSectionType m_sidebarSection = SidebarSectionType::document;
    InspectorSectionType m_inspectorSection = InspectorSectionType::columns;
    bool m_isCanvasFirstResponder = true;
    EditorTheme m_editorTheme = EditorTheme::system;
    // The sidebar's top-level order as read, until the layout is bound.
    std::optional<std::vector<Uuid>> m_readRootOrder;
    std::optional<std::vector<Uuid>> m_readExpandedFolders;
};

} // namespace vorn
