// The tab pages as registrations: a tab id finds the page its feature
// registered (the item's own id, or the id derived with the page's key), a
// matched item without a page is told apart from an id naming nothing, and
// a later registration of the same page replaces the earlier one in place.

#include "TabsTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"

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
    pages.registerPage<DataFrame>(DocumentItemType::ChangeHistory, derivedUuidKeys::changeHistory, labelled<DataFrame>("history"));
    pages.registerPage<DataFrame>(DocumentItemType::Dictionary, derivedUuidKeys::dictionary, labelled<DataFrame>("dictionary"));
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
    pages.registerPage<DataFrame>(DocumentItemType::Profile, derivedUuidKeys::profile, labelled<DataFrame>("first"));
    pages.registerPage<DataFrame>(DocumentItemType::Profile, derivedUuidKeys::profile, labelled<DataFrame>("second"));
    const Uuid profileId = derivedUuid(frame->id(), "Profile");
    EXPECT_EQ(built(pages, profileId), QStringLiteral("second"));

    // A factory that has no page for the item after all (a document without
    // what the page needs): the item still matched, so the window shows the
    // canvas for it.
    pages.registerPage<DataFrame>(DocumentItemType::Profile, derivedUuidKeys::profile,
        [](const std::shared_ptr<DataFrame>&, Document&, QWidget*) -> QWidget* { return nullptr; });
    EXPECT_EQ(pages.lookUp(*document, profileId).matchedItem, frame);
    EXPECT_EQ(built(pages, profileId), QString());
}

} // namespace
} // namespace vorn
