#include "VornTrevani/SidebarViews/JumpBarControl.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include <gtest/gtest.h>

namespace vorn {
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

} // namespace
} // namespace vorn
