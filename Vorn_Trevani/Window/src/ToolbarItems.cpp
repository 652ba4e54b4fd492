/*
 * Describes the document toolbar as data: which items there are, their default order, which ones
 * may be added, which are centred and when a button is enabled. Identifier strings tie these
 * answers together, so an item has to be spelled alike in the lists, the description lookup and
 * the enabled check. One table links advisory categories to their indicators and is read in both
 * directions.
 */
#include "VornTrevani/Window/ToolbarItems.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/DocumentActions/SelectedFrames.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <QCoreApplication>

#include <array>

namespace vorn {

namespace {

namespace Id = ToolbarItemIdentifier;

// The context has to equal the one in the QT_TRANSLATE_NOOP marks; under another context the
// translation is not found and the source text is returned.
QString toolbarText(const char* text)
{
    return QCoreApplication::translate("Toolbar", text);
}

struct AdvisoryItem {
    AdvisoryCategory category;
    const char* identifier;
    const char* toolTip;
};

// The tooltips are only marked for translation here, as a constant table cannot call the
// translator; toolbarText translates them at each lookup. Warnings and suggestions share one text,
// so a tooltip does not identify a category.
constexpr std::array<AdvisoryItem, 4> advisoryItems{{
    {AdvisoryCategory::error, Id::errorAdvisoryIndicator, QT_TRANSLATE_NOOP("Toolbar", "Show Errors")},
    {AdvisoryCategory::warning, Id::warningAdvisoryIndicator, QT_TRANSLATE_NOOP("Toolbar", "Show Issues")},
    {AdvisoryCategory::suggestion, Id::suggestionAdvisoryIndicator, QT_TRANSLATE_NOOP("Toolbar", "Show Issues")},
    {AdvisoryCategory::optimization, Id::optimizationAdvisoryIndicator, QT_TRANSLATE_NOOP("Toolbar", "Show Optimizations")},
}};

// Expects the untranslated tooltip and translates it itself. The symbol is a name, not a text for
// the user, and stays as it is; the advisory category is left empty.
ToolbarItemDescription button(const char* identifier, const char* toolTip, const char* symbol)
{
    return {QString::fromLatin1(identifier), ToolbarItemKind::button, toolbarText(toolTip), QString::fromLatin1(symbol), {}};
}

ToolbarItemDescription item(const char* identifier, ToolbarItemKind kind)
{
    return {QString::fromLatin1(identifier), kind, {}, {}, {}};
}

} // namespace

// The advisory table is tried first, then the single items one by one. A new item needs a branch
// here as well as a place in the identifier lists.
std::optional<ToolbarItemDescription> toolbarItemDescription(const QString& identifier)
{
    for (const AdvisoryItem& advisory : advisoryItems)
        if (identifier == QLatin1String(advisory.identifier))
            return ToolbarItemDescription{identifier, ToolbarItemKind::advisoryIndicator, toolbarText(advisory.toolTip), {},
                                          advisory.category};
    if (identifier == QLatin1String(Id::toggleSidebar))
        return button(Id::toggleSidebar, QT_TRANSLATE_NOOP("Toolbar", "Toggle Sidebar"), "sidebar.left");
    if (identifier == QLatin1String(Id::toggleInspector))
        return button(Id::toggleInspector, QT_TRANSLATE_NOOP("Toolbar", "Toggle Inspector"), "sidebar.right");
    if (identifier == QLatin1String(Id::exploreFrame))
        return button(Id::exploreFrame, QT_TRANSLATE_NOOP("Toolbar", "New Chart"), "chart.xyaxis.line");
    if (identifier == QLatin1String(Id::profileFrame))
        return button(Id::profileFrame, QT_TRANSLATE_NOOP("Toolbar", "Profile..."), "chart.bar.doc.horizontal");
    if (identifier == QLatin1String(Id::addSource))
        return button(Id::addSource, QT_TRANSLATE_NOOP("Toolbar", "Add Source"), "plus");
    if (identifier == QLatin1String(Id::statusBar))
        return item(Id::statusBar, ToolbarItemKind::statusBar);
    if (identifier == QLatin1String(Id::feedback))
        return item(Id::feedback, ToolbarItemKind::feedback);
    if (identifier == QLatin1String(Id::assistant))
        return item(Id::assistant, ToolbarItemKind::assistant);
    if (identifier == QLatin1String(Id::customFlexibleSpace))
        return item(Id::customFlexibleSpace, ToolbarItemKind::flexibleSpace);
    // Unknown identifiers end here, and so do the tracking separators and the plain flexible
    // space, which have no description.
    return std::nullopt;
}

// The order is the order in the toolbar. This has to be a list, since the flexible space occurs
// twice. The six centred items stand next to each other, from the feedback item to the
// optimization indicator.
QStringList defaultToolbarItemIdentifiers()
{
    return {Id::toggleSidebar,
            Id::sidebarTrackingSeparator,
            Id::feedback,
            Id::statusBar,
            Id::errorAdvisoryIndicator,
            Id::warningAdvisoryIndicator,
            Id::suggestionAdvisoryIndicator,
            Id::optimizationAdvisoryIndicator,
            Id::flexibleSpace,
            Id::assistant,
            Id::exploreFrame,
            Id::profileFrame,
            Id::addSource,
            Id::inspectorTrackingSeparator,
            Id::flexibleSpace,
            Id::toggleInspector};
}

// The separators and the plain flexible space are left out. The custom flexible space is offered
// instead; it is not in the default list but does have a description.
QStringList allowedToolbarItemIdentifiers()
{
    return {Id::toggleSidebar,
            Id::statusBar,
            Id::errorAdvisoryIndicator,
            Id::warningAdvisoryIndicator,
            Id::suggestionAdvisoryIndicator,
            Id::optimizationAdvisoryIndicator,
            Id::assistant,
            Id::exploreFrame,
            Id::profileFrame,
            Id::feedback,
            Id::addSource,
            Id::customFlexibleSpace,
            Id::toggleInspector};
}

// Holds the same six identifiers that stand in a row in the default list, so a change to that
// group has to be made in both places.
QSet<QString> centeredToolbarItemIdentifiers()
{
    return {Id::feedback,
            Id::statusBar,
            Id::errorAdvisoryIndicator,
            Id::warningAdvisoryIndicator,
            Id::suggestionAdvisoryIndicator,
            Id::optimizationAdvisoryIndicator};
}

// The reverse of the table lookup in toolbarItemDescription; a category without a row gives an
// empty string.
QString advisoryIndicatorIdentifier(AdvisoryCategory category)
{
    for (const AdvisoryItem& advisory : advisoryItems)
        if (advisory.category == category)
            return QString::fromLatin1(advisory.identifier);
    return {};
}

bool isToolbarItemEnabled(const QString& identifier, const Document& document)
{
    if (identifier == QLatin1String(Id::exploreFrame) || identifier == QLatin1String(Id::profileFrame)) {
        // The tab each opens must have a page in this window.
        const DocumentTabBarManager* tabs = tabBarManager(document);
        const DocumentItemType page
            = identifier == QLatin1String(Id::exploreFrame) ? DocumentItemType::Exploration : framePageKinds::profile;
        // Exactly one frame is required, so the button is off for none and for two. The null check
        // on the tab bar manager has to come before hasPage.
        return selectedDataFrames(document).size() == 1 && tabs && tabs->hasPage(page);
    }
    if (identifier == QLatin1String(Id::addSource))
        return document.sheetsManager()->canPresent<SourceImportItem>();
    // Items without a condition of their own, unknown identifiers included, count as enabled.
    return true;
}

} // namespace vorn
