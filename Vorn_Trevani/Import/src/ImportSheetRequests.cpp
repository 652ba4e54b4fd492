#include "VornTrevani/Import/ImportSheetRequests.h"

namespace vorn {

bool ImportFileItem::countsAsOpenSheet() const
{
    return false;
}

} // namespace vorn
