/*
 * Prints the message to stderr and aborts the process, so control never returns.
 */
#include "ChartSpec/Support/Precondition.h"

#include <cstdio>
#include <cstdlib>

namespace vorn::chart {

void preconditionFailure(const char* message)
{
    std::fprintf(stderr, "ChartSpec: precondition failed: %s\n", message);
    std::abort();
}

} // namespace vorn::chart
