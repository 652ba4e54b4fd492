// The folder ends cleanly and comes back: stopped and started again, it
// serves the same buckets from its first request on (the root's listing is
// made afresh at every start).

#include "MountedFolder.h"

using namespace vorn::fp::test;

namespace {

MountedFolder& folder = MountedFolder::shared();

TEST(Restarts, StoppedAndStartedAgainTheFolderServesItsFirstRequest)
{
    if (const std::optional<std::string> why = fuseUnavailable())
        GTEST_SKIP() << *why;
    for (int run = 0; run < 3; ++run) {
        folder.stop();
        EXPECT_FALSE(vorn::s3folder::isMounted(folder.mountPoint())) << "run " << run;
        folder.start();
        const Ran read = runProgram(QStringLiteral("cat"), {folder.inFolder(QStringLiteral("alpha/b.csv"))});
        EXPECT_TRUE(read.succeeded()) << "run " << run << ": " << read.errors.toStdString();
    }
}

} // namespace
