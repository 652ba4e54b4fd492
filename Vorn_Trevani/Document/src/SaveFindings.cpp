/*
 * Builds callbacks that file a finding under a fixed place; a callback must not outlive its
 * SaveFindings.
 */
#include "VornTrevani/Document/SaveFindings.h"

#include <utility>

namespace vorn {

NonFiniteReporter SaveFindings::reporter(std::string where)
{
    return [this, where = std::move(where)](const std::string& field) {
        add(where + "." + field + ": a number that is not finite was written as its default");
    };
}

} // namespace vorn
