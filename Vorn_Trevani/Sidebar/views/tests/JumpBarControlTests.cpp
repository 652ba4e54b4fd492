#include "VornTrevani/SidebarViews/JumpBarControl.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {

void PrintTo(const JumpBarPlacement& placement, std::ostream* out)
{
    *out << "{" << placement.index << ", \"" << placement.shown.toStdString() << "\", x " << placement.x << ", width "
         << placement.width << "}";
}

namespace {

TEST(FlowSourceJumpBarDataSource, ALocalFileShowsItsFoldersFromTheRootThenItsName)
{
    FlowSourceJumpBarDataSource source(AnyFlowSource(LocalFlowSource(FileUrl("/home/ana/data/sales.csv"))));
    EXPECT_EQ(source.segments(),
        QStringList({ QStringLiteral("/"), QStringLiteral("home"), QStringLiteral("ana"), QStringLiteral("data"),
            QStringLiteral("sales.csv") }));

    JumpBarControl bar(std::make_shared<FlowSourceJumpBarDataSource>(std::move(source)));
    EXPECT_EQ(bar.segments().size(), 5);
    EXPECT_EQ(bar.accessibleName(), QStringLiteral("/ › home › ana › data › sales.csv"));
}

TEST(FlowSourceJumpBarDataSource, AFileAtTheRootHasNoEmptyFolder)
{
    FlowSourceJumpBarDataSource source(AnyFlowSource(LocalFlowSource(FileUrl("/top.parquet"))));
    EXPECT_EQ(source.segments(), QStringList({ QStringLiteral("/"), QStringLiteral("top.parquet") }));
}

struct PathCase {
    const char* name;
    const char* path;
    friend void PrintTo(const PathCase& row, std::ostream* out) { *out << row.name; }
};

class JumpBarPaths : public ::testing::TestWithParam<PathCase> { };

// Short names and digits were drawn elided at their own width, down to
// nothing ("/ › tmp › [blank] › data"): every segment that fits is whole.
TEST_P(JumpBarPaths, EverySegmentThatFitsIsShownWhole)
{
    JumpBarControl bar(std::make_shared<FlowSourceJumpBarDataSource>(AnyFlowSource(LocalFlowSource(FileUrl(GetParam().path)))));
    bar.resize(bar.sizeHint().width(), bar.sizeHint().height());
    const std::vector<JumpBarPlacement> placements = bar.placements();
    ASSERT_EQ(qsizetype(placements.size()), bar.segments().size());
    for (const JumpBarPlacement& placement : placements) {
        EXPECT_EQ(placement.shown, bar.segments().at(placement.index));
        EXPECT_FALSE(placement.shown.isEmpty());
    }
    for (size_t i = 1; i < placements.size(); ++i)
        EXPECT_GT(placements[i].x, placements[i - 1].x + placements[i - 1].width) << "room for the chevron";
}

INSTANTIATE_TEST_SUITE_P(Paths, JumpBarPaths,
    ::testing::Values(PathCase {"OneLetterFolder", "/tmp/x/data.csv"}, PathCase {"Digits", "/srv/2024/q1/data.csv"},
        PathCase {"TwoLetters", "/tmp/ab/i/data.csv"}, PathCase {"LongNames", "/home/ana/quarterly-reports/sales.parquet"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(JumpBarControl, ANarrowBarDropsLeadingSegmentsWholeAndElidesOnlyTheFile)
{
    const QStringList segments {QStringLiteral("/"), QStringLiteral("home"), QStringLiteral("ana"),
        QStringLiteral("a-rather-long-file-name-for-a-narrow-bar.csv")};
    QFont font;
    const QFontMetricsF metrics(font);
    const int chevron = 14;
    const int file = int(std::ceil(metrics.horizontalAdvance(segments.last())));
    const int ana = int(std::ceil(metrics.horizontalAdvance(QStringLiteral("ana"))));

    // Room for "ana" and the file: "/" and "home" give way, whole.
    std::vector<JumpBarPlacement> placements = placeJumpBarSegments(segments, metrics, ana + chevron + file, chevron);
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0], (JumpBarPlacement {2, QStringLiteral("ana"), 0, ana}));
    EXPECT_EQ(placements[1].shown, segments.last());

    // Not even the file fits: it alone is elided in the middle.
    placements = placeJumpBarSegments(segments, metrics, file / 2, chevron);
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0].index, 3);
    EXPECT_TRUE(placements[0].shown.contains(QChar(0x2026))) << placements[0].shown.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(placements[0].shown), file / 2);
}

TEST(JumpBarControl, ANewDataSourceShowsAfterTheNextReload)
{
    JumpBarControl bar(std::make_shared<FlowSourceJumpBarDataSource>(AnyFlowSource(LocalFlowSource(FileUrl("/data/old.csv")))));
    bar.setDataSource(std::make_shared<FlowSourceJumpBarDataSource>(AnyFlowSource(LocalFlowSource(FileUrl("/data/new.csv")))));
    EXPECT_EQ(bar.segments().last(), QStringLiteral("old.csv"));
    bar.reloadItems();
    EXPECT_EQ(bar.segments().last(), QStringLiteral("new.csv"));
    EXPECT_EQ(bar.accessibleName(), QStringLiteral("/ › data › new.csv"));
}

} // namespace
} // namespace vorn
