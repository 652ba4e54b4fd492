// The tests of texts that depend on the user's time zone, in a process of
// their own whose zone is fixed before anything reads it: ICU and DuckDB
// take the zone once, from TZ, on first use.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    ::setenv("TZ", "Asia/Tokyo", 1);
    ::tzset();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
