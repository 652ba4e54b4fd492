// The connector tests against real servers: one process, the servers
// started once for every test (RemoteServers).

#include "RemoteServersEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Times with a zone read as UTC, whatever the machine's zone.
    ::setenv("TZ", "UTC", 1);
    ::testing::InitGoogleTest(&argc, argv);
    (void)vorntest::RemoteServers::shared();
    return RUN_ALL_TESTS();
}
