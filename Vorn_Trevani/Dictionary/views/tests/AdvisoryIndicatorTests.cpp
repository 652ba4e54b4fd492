// A window's advisory indicator as a person sees it: the number of its
// category's advisories on the items they can see, gone when there are none,
// and a click that takes them to the project's issues.

#include "DocumentTestSupport.h"

#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/DictionaryViews/AdvisoryIndicator.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"

#include <VornCore/Errors/VornError.h>

#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vorn {
namespace {

using namespace vorn::test;

// The document needs the environment, and the centre and both frames need the document, so the
// order of these members matters. The tests create their indicators after this object and as
// children of host; being locals, they are destroyed before host and take themselves off its list
// of children.
struct Indicators {
    RecordingEnvironment environment;
    Document document{environment.services(),
        DocumentFeatures{{}, {DocumentCoreEngineManager::managerType(), DocumentAdvisoryCenterManager::managerType()}}};
    DocumentAdvisoryCenterManager& centre = *document.manager<DocumentAdvisoryCenterManager>();
    // Two frames on the canvas (a frame without a place there is hidden).
    std::shared_ptr<DataFrame> sales = DataFrame::make(&document, flowFrame("sales"), QRectF(0, 0, 300, 200));
    std::shared_ptr<DataFrame> costs = DataFrame::make(&document, flowFrame("costs"), QRectF(400, 0, 300, 200));
    // The window's toolbar, which hosts the indicators.
    QWidget host;

    // Both frames become the document's items before an indicator exists, so the counts start from
    // a document that already shows them.
    Indicators() { document.setItems({sales, costs}); }

    // An error advisory on each frame, as two failed computations leave.
    void failBoth()
    {
        // The two errors go to different frames, which lets a test take one away, by its id or by
        // hiding its frame, and watch the count drop from 2 to 1.
        centre.reportFrameError(*sales, VornError("first"), ErrorSource::computeFrame);
        centre.reportFrameError(*costs, VornError("second"), ErrorSource::computeFrame);
    }
};

// The counts are read directly after each change without running the event loop, so an indicator
// has to follow the centre at once. The second indicator shares document and centre and shows that
// an error reaches its own category alone.
TEST(AdvisoryIndicator, CountsItsCategorysAdvisoriesAsTheyComeAndGo)
{
    Indicators f;
    AdvisoryIndicator errors(f.document, f.centre, AdvisoryCategory::error, &f.host);
    AdvisoryIndicator warnings(f.document, f.centre, AdvisoryCategory::warning, &f.host);
    // A child widget counts as visible only while its parent is shown. Without this, the checks
    // for a hidden indicator would pass for the wrong reason.
    f.host.show();
    EXPECT_EQ(errors.count(), 0);
    EXPECT_FALSE(errors.isVisible()) << "no advisories, no indicator";

    f.failBoth();
    EXPECT_EQ(errors.count(), 2);
    EXPECT_EQ(errors.button()->text(), "2");
    EXPECT_TRUE(errors.isVisible());
    EXPECT_EQ(warnings.count(), 0) << "errors are not warnings";
    EXPECT_FALSE(warnings.isVisible());

    f.centre.removeAdvisories(f.sales->id());
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.button()->text(), "1");
    f.centre.removeAdvisories(f.costs->id());
    EXPECT_FALSE(errors.isVisible());
}

// The centre is not told to remove anything here. The count falls from 2 to 1 to 0 purely through
// changes to the document's items.
TEST(AdvisoryIndicator, AdvisoriesOfHiddenOrRemovedItemsDoNotCount)
{
    Indicators f;
    AdvisoryIndicator errors(f.document, f.centre, AdvisoryCategory::error, &f.host);
    f.host.show();
    f.failBoth();
    ASSERT_EQ(errors.count(), 2);

    f.costs->setHidden(true);
    // The same two frames are set again after one was hidden, and the count is read once both
    // steps are done.
    f.document.setItems({f.sales, f.costs});
    EXPECT_EQ(errors.count(), 1) << "a hidden frame's advisory is not counted";
    f.document.setItems({});
    EXPECT_EQ(errors.count(), 0) << "nor a removed frame's";
    EXPECT_FALSE(errors.isVisible());
}

TEST(AdvisoryIndicator, AClickOpensTheProjectsIssues)
{
    Indicators f;
    AdvisoryIndicator errors(f.document, f.centre, AdvisoryCategory::error, &f.host);
    f.host.show();
    f.centre.reportFrameError(*f.sales, VornError("first"), ErrorSource::computeFrame);
    DocumentLayoutManager* layout = f.document.layoutManager();
    ASSERT_NE(layout, nullptr);
    // Starts from another section, so that finding the advisory section afterwards can be put down
    // to the click.
    layout->setSidebarSection(SidebarSectionType::dictionary);
    errors.button()->click();
    EXPECT_EQ(layout->sidebarSection(), SidebarSectionType::advisory);
    EXPECT_NE(std::find(f.environment.events.begin(), f.environment.events.end(), "Show Project Issues"),
        f.environment.events.end());
}

TEST(AdvisoryIndicator, EachCategoryHasItsSymbolColourAndName)
{
    Indicators f;
    const AdvisoryCategory categories[] = {AdvisoryCategory::suggestion, AdvisoryCategory::warning,
        AdvisoryCategory::error, AdvisoryCategory::optimization};
    std::vector<QColor> colours;
    // Each pass makes its own indicator and destroys it at the end of the pass, so host carries
    // one at a time.
    for (const AdvisoryCategory category : categories) {
        AdvisoryIndicator indicator(f.document, f.centre, category, &f.host);
        EXPECT_TRUE(indicator.objectName().startsWith("advisoryIndicator-"));
        EXPECT_FALSE(indicator.button()->icon().isNull());
        colours.push_back(AdvisoryIndicator::categoryColor(category));
        // Its mark white on the symbol in the category's colour.
        const QImage drawn = indicator.button()->icon().pixmap(QSize(14, 14), 2.0).toImage(); // the 2x rendering
        int white = 0;
        int coloured = 0;
        const QColor colour = AdvisoryIndicator::categoryColor(category);
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                // Pixels that are not nearly opaque lie on smoothed edges or outside the shape,
                // and their colour says little, so they are left out of both counts.
                if (pixel.alpha() < 250)
                    continue;
                // The comparisons add 0 or 1 to the counts. White is bright and weakly saturated;
                // the category's colour is within 6 degrees of its hue and strongly saturated, so
                // a grey pixel, which has no hue, fails on saturation.
                white += pixel.lightness() > 200 && pixel.saturation() < 90;
                coloured += std::abs(pixel.hue() - colour.hue()) < 6 && pixel.saturation() > 150;
            }
        EXPECT_GT(white, 3) << "the mark, category " << int(category);
        // The shape must outweigh its mark: with 20 white pixels, more than 60 coloured ones are
        // needed.
        EXPECT_GT(coloured, 3 * white) << "the shape, category " << int(category);
    }
    // std::unique finds equal neighbours only, so the colours are sorted first; QColor has no
    // order of its own, hence the comparison by rgba. Getting end() back means that no colour
    // occurs twice.
    std::sort(colours.begin(), colours.end(), [](const QColor& a, const QColor& b) { return a.rgba() < b.rgba(); });
    EXPECT_EQ(std::unique(colours.begin(), colours.end()), colours.end()) << "the categories are told apart by colour";
    EXPECT_NE(AdvisoryIndicator::symbolName(AdvisoryCategory::error), AdvisoryIndicator::symbolName(AdvisoryCategory::warning));
}

} // namespace
} // namespace vorn
