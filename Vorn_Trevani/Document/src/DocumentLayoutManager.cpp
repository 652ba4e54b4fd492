/*
 * Holds a document's window layout: the sidebar and inspector sections, the view with focus, the
 * two collapsible panes and the editor theme. Most setters go through assignAndNotify with the
 * signal that belongs to their field. The section names are stored in the project JSON, while the
 * theme lives in QSettings and is read at construction. The sidebar's root order and expanded
 * folders belong to the document's items manager. After fromJson they therefore wait in two
 * optional members until bind hands them over, and toJson reads them back from the bound document.
 */
#include "VornTrevani/Document/DocumentLayoutManager.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Platform/PropertyAssignment.h"

#include <QSettings>

namespace vorn {

// The default section leaves the switch by break, so a value outside the enumerators also yields
// "document". With no default label, a compiler can still warn when a new enumerator is not
// handled.
std::string_view rawValue(SidebarSectionType section) noexcept
{
    switch (section) {
    case SidebarSectionType::advisory: return "advisory";
    case SidebarSectionType::dictionary: return "dictionary";
    case SidebarSectionType::document: break;
    }
    return "document";
}

std::string_view rawValue(InspectorSectionType section) noexcept
{
    switch (section) {
    case InspectorSectionType::settings: return "settings";
    case InspectorSectionType::preview: return "preview";
    case InspectorSectionType::columns: break;
    }
    return "columns";
}

// Searches by comparing against rawValue, so reading and writing share one spelling table. The
// match is exact and case-sensitive: "dictionary" is found, "Dictionary" gives nullopt.
std::optional<SidebarSectionType> sidebarSectionFromRawValue(std::string_view text) noexcept
{
    for (SidebarSectionType section : allSidebarSectionTypes)
        if (rawValue(section) == text)
            return section;
    return std::nullopt;
}

std::optional<InspectorSectionType> inspectorSectionFromRawValue(std::string_view text) noexcept
{
    for (InspectorSectionType section : allInspectorSectionTypes)
        if (rawValue(section) == text)
            return section;
    return std::nullopt;
}

// The range is tested on the wide integer before the cast, so a large number cannot be narrowed
// into a valid theme. 2 is accepted, while 3 and -1 give nullopt.
std::optional<EditorTheme> editorThemeFromRawValue(long long raw) noexcept
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<EditorTheme>(raw);
}

DocumentLayoutManager::DocumentLayoutManager(QObject* parent)
    : QObject(parent)
    , m_editorTheme(readEditorThemeSetting())
{
}

Document* DocumentLayoutManager::document() const
{
    return m_document.data();
}

void DocumentLayoutManager::setDocument(Document* document)
{
    m_document = document;
}

void DocumentLayoutManager::setFirstResponderView(QObject* view)
{
    assignAndNotify(this, m_firstResponderView, view, &DocumentLayoutManager::firstResponderViewChanged);
}

void DocumentLayoutManager::setSidebarSection(SidebarSectionType section)
{
    assignAndNotify(this, m_sidebarSection, section, &DocumentLayoutManager::sidebarSectionChanged);
}

void DocumentLayoutManager::setInspectorSection(InspectorSectionType section)
{
    assignAndNotify(this, m_inspectorSection, section, &DocumentLayoutManager::inspectorSectionChanged);
}

void DocumentLayoutManager::setCanvasFirstResponder(bool value)
{
    assignAndNotify(this, m_isCanvasFirstResponder, value, &DocumentLayoutManager::isCanvasFirstResponderChanged);
}

// The field is assigned before the signal, so a slot that reads the theme back gets the new one.
// The setting is written even when the theme did not change, which puts an explicit value in
// QSettings where before there may have been only the fallback.
void DocumentLayoutManager::setEditorTheme(EditorTheme theme)
{
    const bool changed = m_editorTheme != theme;
    m_editorTheme = theme;
    if (changed)
        emit editorThemeChanged();
    QSettings().setValue(QString::fromLatin1(editorThemeSettingsKey), static_cast<int>(theme));
}

// The class is tested by its name through the meta-object, so this code needs no CanvasView
// header, and subclasses count as well. The string has to follow any rename or namespace move of
// that class. A null view clears the canvas flag.
void DocumentLayoutManager::updateFirstResponder(QObject* view)
{
    setFirstResponderView(view);
    setCanvasFirstResponder(view && view->inherits("vorn::CanvasView"));
}

namespace {

// A missing pane, or one that is already open, is left alone, so callers need not check first.
void expand(CollapsiblePane* pane, bool animated)
{
    if (pane && pane->isCollapsed())
        pane->setCollapsed(false, animated);
}

} // namespace

CollapsiblePane* DocumentLayoutManager::sidebarPane() const
{
    return sidebarItem.data();
}

CollapsiblePane* DocumentLayoutManager::inspectorPane() const
{
    return inspectorItem.data();
}

void DocumentLayoutManager::expandSidebar(bool animated)
{
    expand(sidebarPane(), animated);
}

void DocumentLayoutManager::expandInspector(bool animated)
{
    expand(inspectorPane(), animated);
}

// A setting that is absent or not a number makes toLongLong report failure and gives the system
// theme. A number outside the known range, such as 7, ends at the same fallback through value_or.
EditorTheme DocumentLayoutManager::readEditorThemeSetting()
{
    const QVariant stored = QSettings().value(QString::fromLatin1(editorThemeSettingsKey));
    bool ok = false;
    const long long raw = stored.toLongLong(&ok);
    if (!ok)
        return EditorTheme::system;
    return editorThemeFromRawValue(raw).value_or(EditorTheme::system);
}

// Both section names are written every time. The two id lists need a bound document, so on a
// manager that has been read but not yet bound they are left out.
Json DocumentLayoutManager::toJson() const
{
    Json out = Json::object();
    out["sidebarPanelSection"] = std::string(rawValue(m_sidebarSection));
    out["inspectorPanelSection"] = std::string(rawValue(m_inspectorSection));
    // An empty list writes no key at all, so on the next read it comes back as nullopt, not as an
    // empty list.
    const auto writeIds = [&out](const char* key, const auto& ids) {
        if (ids.empty())
            return;
        Json list = Json::array();
        for (const Uuid& id : ids)
            list.push_back(vorn::toJson(id));
        out[key] = std::move(list);
    };
    if (const Document* owner = document()) {
        writeIds("sidebarRootOrder", owner->itemsManager()->rootOrder);
        writeIds("sidebarExpandedFolders", owner->itemsManager()->expandedFolderIds);
    }
    return out;
}

// The sections can be applied at once, but the id lists concern a document that does not exist for
// this manager yet, so they are only parked here. Fields are set directly, so no change signal
// goes out during a read.
std::unique_ptr<DocumentLayoutManager> DocumentLayoutManager::fromJson(const Json& value)
{
    json::requireObject(value, "the layout manager");
    const std::string sidebar = json::string(value, "sidebarPanelSection");
    const std::string inspector = json::string(value, "inspectorPanelSection");
    auto manager = std::make_unique<DocumentLayoutManager>();
    // An unknown section falls back to the default rather than failing the read.
    manager->m_sidebarSection = sidebarSectionFromRawValue(sidebar).value_or(SidebarSectionType::document);
    manager->m_inspectorSection = inspectorSectionFromRawValue(inspector).value_or(InspectorSectionType::columns);
    // A list that does not read is dropped (and an id in it that does not
    // read): the top level then shows in item order and the folders shut, as
    // in a project that never stored them.
    const auto readIds = [&value](const char* key) -> std::optional<std::vector<Uuid>> {
        const Json* list = json::optionalMember(value, key);
        if (!list || !list->is_array())
            return std::nullopt;
        // Order and duplicates are kept as stored, because the root order depends on the sequence.
        // With three entries of which the second is a number, the result holds the first and third
        // ids.
        std::vector<Uuid> ids;
        for (const Json& id : *list)
            if (const std::optional<Uuid> parsed = id.is_string() ? Uuid::fromString(id.get<std::string>()) : std::nullopt)
                ids.push_back(*parsed);
        return ids;
    };
    manager->m_readRootOrder = readIds("sidebarRootOrder");
    manager->m_readExpandedFolders = readIds("sidebarExpandedFolders");
    return manager;
}

// Finishes what fromJson began. Each parked list is taken with std::exchange, which empties the
// member, so a later bind cannot overwrite order or folders the user has changed since. A nullopt
// leaves the items manager's own value untouched, whereas a stored empty list replaces it.
void DocumentLayoutManager::bind(Document& document)
{
    setDocument(&document);
    if (m_readRootOrder)
        document.itemsManager()->rootOrder = *std::exchange(m_readRootOrder, std::nullopt);
    if (m_readExpandedFolders) {
        // The expanded folders are a set, so duplicates in the stored list collapse here.
        const std::vector<Uuid> ids = *std::exchange(m_readExpandedFolders, std::nullopt);
        document.itemsManager()->expandedFolderIds = std::set<Uuid>(ids.begin(), ids.end());
    }
}

Json DocumentLayoutManager::write(SaveFindings&) const
{
    return toJson();
}

DocumentManagerType DocumentLayoutManager::managerType()
{
    return storedManagerType<DocumentLayoutManager>();
}

DocumentLayoutManager* Document::layoutManager() const
{
    return manager<DocumentLayoutManager>();
}

} // namespace vorn
