// The rows of the recent-projects list.

#include "ShellTestSupport.h"

#include "VornTrevani/Shell/RecentDocumentsViewModel.h"
#include "VornTrevani/Shell/RecentProjectsModel.h"

#include <QAbstractItemModelTester>

using namespace vorn;
using namespace vorn::test;

// Both projects are opened after the model is built, so the rows can only come from the model
// following the list. The project opened last is row 0.
TEST_F(ShellTest, RecentProjectsListOneRowPerProjectAndFollowTheList)
{
    RecentDocumentsViewModel viewModel(*controller);
    RecentProjectsModel model(viewModel);
    // The tester has to be attached before rows appear, since it checks the model's signals and
    // indexes as they change. In Warning mode a breach is logged and does not abort the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(model.rowCount(), 0);

    const QString sales = project("sales.2024.vornproj");
    open(sales);
    open(project("costs.vornproj"));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0).data().toString(), QStringLiteral("costs"));
    EXPECT_EQ(model.index(1).data().toString(), QStringLiteral("sales.2024")) << "only the last extension goes";
    EXPECT_EQ(model.index(1).data(RecentProjectsModel::pathRole).toString(), sales);
}

// "/home/adam" begins with the same characters as "/home/ada" but is another folder, so a plain
// prefix comparison would wrongly give "~m". The home folder has to match as a whole path
// component.
TEST(RecentProjectsModel, FoldersInTheHomeFolderStartWithATilde)
{
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"/home/ada/p.vornproj", "~"},
        {"/home/ada/Projects/2024/p.vornproj", "~/Projects/2024"},
        {"/home/adam/p.vornproj", "/home/adam"},
        {"/srv/data/p.vornproj", "/srv/data"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecentProjectsModel::abbreviatedFolder(QString::fromUtf8(c.path), "/home/ada"), QString::fromUtf8(c.folder))
            << c.path;
}
