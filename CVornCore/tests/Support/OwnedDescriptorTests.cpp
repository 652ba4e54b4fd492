#include "CVornCore/Support/OwnedDescriptor.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

using namespace cvorn;

namespace {

bool isOpenNumber(int descriptor)
{
    return ::fcntl(descriptor, F_GETFD) != -1;
}

// Both ends of a fresh pipe, each with its owner.
std::array<OwnedDescriptor, 2> pipeEnds()
{
    int ends[2] = {-1, -1};
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    return {OwnedDescriptor(ends[0]), OwnedDescriptor(ends[1])};
}

} // namespace

TEST(OwnedDescriptor, ClosesWithItsOwnerAndNeverTheSameNumberTwice)
{
    int number = -1;
    {
        auto [read, write] = pipeEnds();
        number = read.get();
        ASSERT_TRUE(isOpenNumber(number));
    }
    EXPECT_FALSE(isOpenNumber(number));

    // Once closed by hand, the owner holds nothing: a file opened meanwhile
    // under the same number is not closed when the owner goes.
    auto [read, write] = pipeEnds();
    number = read.get();
    EXPECT_EQ(read.close(), 0);
    EXPECT_FALSE(read.isOpen());
    const OwnedDescriptor stranger(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(stranger.isOpen());
    ASSERT_EQ(::dup2(stranger.get(), number), number);
    read.reset();
    EXPECT_EQ(read.close(), 0);
    EXPECT_TRUE(isOpenNumber(number));
    OwnedDescriptor(number).reset();
}

TEST(OwnedDescriptor, ReleaseHandsTheDescriptorOverOpen)
{
    auto [read, write] = pipeEnds();
    const int number = read.get();
    const int released = read.release();
    EXPECT_EQ(released, number);
    EXPECT_FALSE(read.isOpen());
    read.reset();
    EXPECT_TRUE(isOpenNumber(number));
    EXPECT_EQ(OwnedDescriptor(released).close(), 0);
}

TEST(OwnedDescriptor, MovingLeavesTheSourceEmptyAndClosesWhatTheTargetHeld)
{
    auto [read, write] = pipeEnds();
    const int readNumber = read.get();
    const int writeNumber = write.get();

    OwnedDescriptor moved(std::move(read));
    EXPECT_FALSE(read.isOpen());
    EXPECT_EQ(read.get(), -1);
    EXPECT_EQ(moved.get(), readNumber);

    moved = std::move(write);
    EXPECT_FALSE(write.isOpen());
    EXPECT_EQ(moved.get(), writeNumber);
    EXPECT_FALSE(isOpenNumber(readNumber));
    EXPECT_TRUE(isOpenNumber(writeNumber));
}

TEST(OwnedDescriptor, AFailedCloseIsReportedAndLeavesNothingHeld)
{
    // No descriptor of this process can have a number past its limit.
    OwnedDescriptor never(int(::sysconf(_SC_OPEN_MAX)));
    EXPECT_EQ(never.close(), EBADF);
    EXPECT_FALSE(never.isOpen());
    EXPECT_EQ(never.close(), 0);
}
