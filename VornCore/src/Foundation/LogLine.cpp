#include "VornCore/Foundation/LogLine.h"

#include <iostream>

namespace vorn {

void tell(const LogLine& log, const std::string& line)
{
    if (log)
        log(line);
    else
        std::cerr << "Vorn Trevani: " << line << std::endl;
}

} // namespace vorn
