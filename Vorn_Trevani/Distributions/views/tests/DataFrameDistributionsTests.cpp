// A frame's distributions as a person reads them: "being computed" until the
// value counts arrive, then one row per column with its number of distinct
// values and the most frequent ones, and the columns it lists are the ones
// the pipeline computes first.

#include "PipelineTestSupport.h"

#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/Pipeline/DataFrameController.h"

#include <QLabel>
#include <QTreeWidget>

#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

using namespace vorn::test;

// City: Paris three times, Rome twice, Oslo and Lima once; a unit that is
// the same on every row.
const QByteArray trips = "city,unit\nParis,km\nRome,km\nParis,km\nOslo,km\nParis,km\nRome,km\nLima,km\n";

QStringList rowTexts(QTreeWidget& list, int column)
{
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        texts.append(list.topLevelItem(i)->text(column));
    return texts;
}

// The text a summary shows of a value (isolated from the line's direction).
QString shown(const QString& value)
{
    return QChar(0x2068) + value + QChar(0x2069);
}

class Distributions : public ::testing::Test {
protected:
    Distributions() { frame = fixture.addFileFrame(fixture.writeFile("trips.csv", trips), "trips"); }

    // Nothing the test started is still running when the application goes.
    ~Distributions() override
    {
        (void)waitForComputation(*frame);
        QThreadPool::globalInstance()->waitForDone(30000);
        drainEvents();
    }

    // The frame computed, its distributions asked for, and a view that lists
    // `columns` rows; none when they do not come.
    std::unique_ptr<DataFrameDistributions> computedView(int columns)
    {
        if (!settleFrame(fixture, *frame))
            return nullptr;
        auto view = std::make_unique<DataFrameDistributions>(*frame);
        view->resize(600, 300);
        view->show();
        fixture.controller(*frame)->setView(FrameView::distributions);
        if (!processEventsUntil([&] { return view->list()->topLevelItemCount() == columns; }, 30000))
            return nullptr;
        return view;
    }

    PipelineDocument fixture;
    std::shared_ptr<DataFrame> frame;
};

TEST_F(Distributions, SayTheyAreBeingComputedUntilTheValueCountsArrive)
{
    DataFrameDistributions view(*frame);
    view.show();
    EXPECT_EQ(view.placeholder()->text(), "Computing distributions…");
    EXPECT_TRUE(view.placeholder()->isVisible());
    EXPECT_FALSE(view.list()->isVisible());
}

TEST_F(Distributions, ShowEachColumnsDistinctValuesAndTheMostFrequent)
{
    const auto view = computedView(2);
    ASSERT_TRUE(view);
    EXPECT_EQ(rowTexts(*view->list(), 0), (QStringList{"city", "unit"})) << "the frame's columns, in order";
    const QStringList summaries = rowTexts(*view->list(), 1);
    // At most three values, the most frequent first, each with its count.
    EXPECT_TRUE(summaries[0].startsWith("4 distinct values · ")) << summaries[0].toStdString();
    EXPECT_TRUE(summaries[0].contains(shown("'Paris'") + " (3), " + shown("'Rome'") + " (2), "))
        << summaries[0].toStdString();
    EXPECT_EQ(summaries[0].count(" ("), 3);
    EXPECT_EQ(summaries[1], "1 distinct value · " + shown("'km'") + " (7)");
    EXPECT_FALSE(view->placeholder()->isVisible());
    EXPECT_TRUE(view->list()->isVisible());
}

TEST_F(Distributions, TheListedColumnsAreWhatThePipelineComputesFirstWhileTheViewLives)
{
    {
        const auto view = computedView(2);
        ASSERT_TRUE(view);
        ASSERT_TRUE(frame->visibleDistributionColumns);
        EXPECT_EQ(frame->visibleDistributionColumns(), (std::vector<std::string>{"city", "unit"}));
    }
    EXPECT_FALSE(frame->visibleDistributionColumns) << "a closed view answers nothing";
}

TEST_F(Distributions, TheKeyboardGoesToTheList)
{
    const auto view = computedView(2);
    ASSERT_TRUE(view);
    view->setFocus();
    EXPECT_EQ(view->focusProxy(), view->list());
}

} // namespace
} // namespace vorn
