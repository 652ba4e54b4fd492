/*
 * Answers both the token check and the table listing with the same unsupported failure, returned
 * as an outcome; neither looks at its argument.
 */
#include "CVornCore/Connectors/MotherDuckConnection.h"

#include "Connectors/RemoteFailure.h"

namespace cvorn {

COutcome<bool> MotherDuckConnection::ValidateMotherDuckToken(const std::string&)
{
    return COutcome<bool>::failure(remotefailure::motherDuckUnsupported().error());
}

COutcome<std::vector<CMotherDuckTableResult>> MotherDuckConnection::ListMotherDuckTables(const std::string&)
{
    return COutcome<std::vector<CMotherDuckTableResult>>::failure(remotefailure::motherDuckUnsupported().error());
}

} // namespace cvorn
