/*
 * Writes a date as UTC text, or as its bare reference-date interval when wholeSecondsSince1970
 * refuses it.
 */
#include "VornCore/Values/Date.h"

#include "NumberText.h"
#include "UtcCalendar.h"

namespace vorn {

std::string Date::description() const
{
    int64_t seconds = 0;
    if (!detail::wholeSecondsSince1970(secondsSince1970(), seconds))
        return detail::shortestText(timeIntervalSinceReferenceDate);
    return detail::utcDateTimeText(seconds) + " +0000";
}

} // namespace vorn
