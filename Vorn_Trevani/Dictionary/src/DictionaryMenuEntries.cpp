#include "VornTrevani/Dictionary/DictionaryMenuEntries.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/DocumentActions/FramePageMenuEntries.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <QCoreApplication>

namespace vorn {
namespace {

struct DictionaryMenuTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::DictionaryMenu)
};

// Every window with tabs shows a frame's dictionary.
FramePageMenuEntries entries()
{
    FramePageMenuEntries entries;
    entries.name = QStringLiteral("ShowDictionary");
    entries.rank = 20; // after the change history
    entries.title = [] { return DictionaryMenuTexts::tr("Show Dictionary"); };
    entries.page = [](const DataFrame& frame) { return DocumentTabBarItem::dictionary(frame); };
    entries.requiredPage = std::nullopt;
    return entries;
}

} // namespace

bool showFrameDictionary(Document& document)
{
    return showFramePage(document, entries());
}

void registerDictionaryMenuEntries(PageMenuRegistry& menus)
{
    registerFramePageMenuEntries(menus, entries());
    // A dictionary's own tab has the frame tab's menu.
    menus.addFrameTabKind(framePageKinds::dictionary);
}

} // namespace vorn
