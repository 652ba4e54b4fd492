/*
 * Gives auditReferences an empty body that adds nothing to the audit.
 */
#include "VornTrevani/Document/DocumentManager.h"

namespace vorn {

void DocumentManager::auditReferences(IntegrityAudit&) const {}

} // namespace vorn
