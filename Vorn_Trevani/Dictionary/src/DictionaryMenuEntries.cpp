#include "VornTrevani/Dictionary/DictionaryMenuEntries.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/SelectedFrames.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <QCoreApplication>
#include <QPointer>

namespace vorn {
namespace {

struct DictionaryMenuTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::DictionaryMenu)
};

QString title() { return DictionaryMenuTexts::tr("Show Dictionary"); }

DocumentTabBarManager* tabsOf(const PageMenuTarget& target)
{
    return target.document ? tabBarManager(*target.document) : nullptr;
}

bool windowHasTabs(const PageMenuTarget& target)
{
    return tabsOf(target) != nullptr;
}

std::shared_ptr<DataFrame> frameOf(const PageMenuTarget& target)
{
    return target.document ? std::dynamic_pointer_cast<DataFrame>(target.document->item(target.frameId)) : nullptr;
}

} // namespace

bool showFrameDictionary(Document& document)
{
    const auto targets = frameMenuTargets(document);
    DocumentTabBarManager* tabs = tabBarManager(document);
    if (targets.size() != 1 || !tabs)
        return false;
    tabs->openTab(DocumentTabBarItem::dictionary(*targets.front()), false);
    return true;
}

void registerDictionaryMenuEntries(PageMenuRegistry& menus)
{
    const QString name = QStringLiteral("ShowDictionary");
    constexpr int rank = 20; // after the change history

    // Enabled for one target frame; without tabs, choosing it beeps.
    PageMenuEntry bar;
    bar.place = PageMenuPlace::menuBar;
    bar.rank = rank;
    bar.name = name;
    bar.title = title;
    bar.enabled = [](const PageMenuTarget& target) {
        return target.document && frameMenuTargets(*target.document).size() == 1;
    };
    bar.open = [](const PageMenuTarget& target) { return target.document && showFrameDictionary(*target.document); };
    menus.add(std::move(bar));

    // The tab opens once the menu has closed.
    PageMenuEntry tab;
    tab.place = PageMenuPlace::tabMenu;
    tab.rank = rank;
    tab.name = name;
    tab.title = title;
    tab.open = [](const PageMenuTarget& target) {
        DocumentTabBarManager* tabs = tabsOf(target);
        const auto frame = frameOf(target);
        if (!tabs || !frame)
            return false;
        QPointer<DocumentTabBarManager> guard(tabs);
        DocumentTabBarItemPtr page = DocumentTabBarItem::dictionary(*frame);
        postToMain(tabs, [guard, page] {
            if (guard)
                guard->openTab(page, false);
        });
        return true;
    };
    menus.add(std::move(tab));

    PageMenuEntry frame;
    frame.place = PageMenuPlace::frameMenu;
    frame.rank = rank;
    frame.name = name;
    frame.title = title;
    frame.enabled = windowHasTabs;
    frame.open = [](const PageMenuTarget& target) {
        DocumentTabBarManager* tabs = tabsOf(target);
        const auto item = frameOf(target);
        if (!tabs || !item)
            return false;
        tabs->openTab(DocumentTabBarItem::dictionary(*item), false);
        return true;
    };
    menus.add(std::move(frame));

    menus.addFrameTabKind(framePageKinds::dictionary);
}

} // namespace vorn
