// The tab pages as registrations: a tab id finds the page its feature
// registered (the item's own id, or the id derived with the page's key), a
// matched item without a page is told apart from an id naming nothing, and
// a later registration of the same page replaces the earlier one in place.

#include "TabsTestSupport.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vorn {
namespace {

using test::addFrame;
using test::RecordingEnvironment;
using test::tabbedDocument;

// A page that says which registration made it and for which item.
template <class Item>
DocumentPageRegistry::Factory<Item> labelled(const char* name)
{
    return [name](const std::shared_ptr<Item>& item, Document&, QWidget* parent) -> QWidget* {
        auto* page = new QLabel(QString::fromLatin1(name), parent);
        page->setObjectName(QString::fromStdString(item->id().toString()));
        return page;
    };
}

class DocumentPageRegistryTest : public testing::Test {
protected:
    RecordingEnvironment environment;
    std::unique_ptr<Document> document = tabbedDocument(environment, {DataChart::itemKind()});
    std::shared_ptr<DataFrame> frame = addFrame(*document, "orders");
    std::shared_ptr<DataChart> chart = [this] {
        auto made = DataChart::make(document.get(), "orders Chart", frame->id());
        document->itemsManager()->insertItem({made}, false);
        return made;
    }();
    QWidget window;

    // The name of the page `pages` builds for `tabId`, and the item it was built for.
    std::optional<QString> built(const DocumentPageRegistry& pages, const Uuid& tabId)
    {
        const DocumentPageRegistry::Lookup lookup = pages.lookUp(*document, tabId);
        if (!lookup.page)
            return std::nullopt;
        auto* page = qobject_cast<QLabel*>(lookup.page->make(lookup.matchedItem, *document, &window));
        if (!page)
            return QString();
        EXPECT_EQ(page->objectName().toStdString(), lookup.matchedItem->id().toString());
        return page->text();
    }
};

TEST_F(DocumentPageRegistryTest, TabIdsFindThePagesTheirFeaturesRegisteredAndNothingElse)
{
    DocumentPageRegistry pages;
    pages.registerPage<DataFrame>(framePageKinds::changeHistory, framePageKinds::changeHistory.name(), labelled<DataFrame>("history"));
    pages.registerPage<DataFrame>(framePageKinds::dictionary, framePageKinds::dictionary.name(), labelled<DataFrame>("dictionary"));
    pages.registerPage<DataFrame>(DocumentItemType::Frame, {}, labelled<DataFrame>("frame"));
    pages.registerPage<DataChart>(DocumentItemType::Exploration, {}, labelled<DataChart>("chart"));

    struct Case {
        const char* what;
        Uuid tabId;
        std::optional<QString> page;
        bool matches;
    };
    const Case cases[] = {
        {"the frame", frame->id(), QStringLiteral("frame"), true},
        {"its change history", derivedUuid(frame->id(), "ChangeHistory"), QStringLiteral("history"), true},
        {"its dictionary", derivedUuid(frame->id(), "Dictionary"), QStringLiteral("dictionary"), true},
        {"its profile, which no feature registered", derivedUuid(frame->id(), "Profile"), std::nullopt, false},
        {"the chart", chart->id(), QStringLiteral("chart"), true},
        {"a derived id of the chart (no frame)", derivedUuid(chart->id(), "ChangeHistory"), std::nullopt, true},
        {"an unknown id", Uuid::random(), std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pages.lookUp(*document, c.tabId).matchedItem != nullptr, c.matches);
        EXPECT_EQ(built(pages, c.tabId), c.page);
    }
}

TEST_F(DocumentPageRegistryTest, AnItemsOwnIdFindsOnlyThePageOfItsOwnType)
{
    // A frame's own id is no chart's page, though a chart page's key is the item's own id too.
    DocumentPageRegistry pages;
    pages.registerPage<DocumentItem>(DocumentItemType::Exploration, {}, labelled<DocumentItem>("chart"));
    const DocumentPageRegistry::Lookup lookup = pages.lookUp(*document, frame->id());
    EXPECT_EQ(lookup.matchedItem, frame);
    EXPECT_EQ(lookup.page, nullptr);
    EXPECT_EQ(built(pages, chart->id()), QStringLiteral("chart"));
}

TEST_F(DocumentPageRegistryTest, ALaterRegistrationReplacesTheEarlierOneAndAPageMayDeclineItsItem)
{
    DocumentPageRegistry pages;
    EXPECT_TRUE(pages.empty());
    pages.registerPage<DataFrame>(framePageKinds::profile, framePageKinds::profile.name(), labelled<DataFrame>("first"));
    pages.registerPage<DataFrame>(framePageKinds::profile, framePageKinds::profile.name(), labelled<DataFrame>("second"));
    const Uuid profileId = derivedUuid(frame->id(), "Profile");
    EXPECT_EQ(built(pages, profileId), QStringLiteral("second"));

    // A factory that has no page for the item after all (a document without
    // what the page needs): the item still matched, so the window shows the
    // canvas for it.
    pages.registerPage<DataFrame>(framePageKinds::profile, framePageKinds::profile.name(),
        [](const std::shared_ptr<DataFrame>&, Document&, QWidget*) -> QWidget* { return nullptr; });
    EXPECT_EQ(pages.lookUp(*document, profileId).matchedItem, frame);
    EXPECT_EQ(built(pages, profileId), QString());
}

// Two features may name their pages alike: a frame's derived id finds the
// frame's page though a chart's page of that key was registered first, and
// the chart's derived id the chart's.
TEST_F(DocumentPageRegistryTest, PagesOfDifferentItemsMayShareAKey)
{
    DocumentPageRegistry pages;
    pages.registerPage<DataChart>(DocumentItemType::Exploration, "Notes", labelled<DataChart>("chart notes"));
    pages.registerPage<DataFrame>(framePageKinds::profile, "Notes", labelled<DataFrame>("frame notes"));
    EXPECT_EQ(built(pages, derivedUuid(frame->id(), "Notes")), QStringLiteral("frame notes"));
    EXPECT_EQ(built(pages, derivedUuid(chart->id(), "Notes")), QStringLiteral("chart notes"));
}

// The item a tab shows, which the inspector follows: the item the tab's id
// names through the registered pages, unless its page says otherwise.
TEST_F(DocumentPageRegistryTest, ATabShowsTheItemItsIdNamesUnlessItsPageSaysOtherwise)
{
    const auto other = addFrame(*document, "customers");
    DocumentPageRegistry pages;
    pages.registerPage<DataFrame>(framePageKinds::dictionary, framePageKinds::dictionary.name(), labelled<DataFrame>("dictionary"));
    DocumentPageRegistry::Hooks hooks;
    hooks.shownItem = [other](const DocumentItemPtr&, const Document&) -> DocumentItemPtr { return other; };
    pages.registerPage<DataFrame>(framePageKinds::profile, "Compare", labelled<DataFrame>("compare"), std::move(hooks));

    struct Case {
        const char* what;
        Uuid tabId;
        DocumentItemPtr shown;
    };
    const Case cases[] = {
        {"the frame's own tab", frame->id(), frame},
        {"a page of the frame", derivedUuid(frame->id(), "Dictionary"), frame},
        {"a page that shows another item", derivedUuid(frame->id(), "Compare"), other},
        {"the id of a page no feature registered", derivedUuid(frame->id(), "Profile"), nullptr},
        {"an unknown id", Uuid::random(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pages.itemOfTab(*document, c.tabId), c.shown);
    }
}

// A new kind of tab page is its one registration: its tab is stored, read
// back, drawn with its symbol and built as its page, with nothing added to
// the document or the tab bar. A kind whose name another kind holds gets no
// page.
TEST_F(DocumentPageRegistryTest, ANewKindOfTabPageIsOneRegistration)
{
    const DocumentItemType notes("Notes");
    DocumentPageRegistry pages;
    pages.registerPage<DataFrame>({notes, DocumentItemFamily::frame, "note.text"}, "Notes", labelled<DataFrame>("notes"));

    const Uuid notesId = derivedUuid(frame->id(), "Notes");
    tabBarManager(*document)->openTab(DocumentTabBarItem::forItem(notes, notesId, "Notes for orders",
                                          FlowSourceLocation::local), false);
    const QByteArray saved = document->projectData();
    ASSERT_TRUE(saved.contains(R"("itemType":{"Notes":{}})"));

    std::unique_ptr<Document> reopened = tabbedDocument(environment, {DataChart::itemKind()});
    reopened->readProject(saved);
    EXPECT_EQ(reopened->projectData(), saved);
    const DocumentTabBarItemPtr tab = tabBarManager(*reopened)->openTabWithId(notesId);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->itemType(), notes);
    EXPECT_EQ(tab->iconSymbolName(), QStringLiteral("note.text"));
    EXPECT_TRUE(isFrameKind(tab->itemType()));
    EXPECT_EQ(built(pages, notesId), QStringLiteral("notes"));

    test::CapturedMessages messages;
    DocumentPageRegistry others;
    others.registerPage<DataFrame>({notes, DocumentItemFamily::chart, "note.text"}, "Jottings", labelled<DataFrame>("other"));
    EXPECT_TRUE(others.empty());
    EXPECT_TRUE(messages.messages().join('\n').contains(QStringLiteral("\"Notes\" is registered already")));
}

} // namespace
} // namespace vorn
