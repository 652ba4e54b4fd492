/*
 * Makes a uniquely named folder with mkdtemp and deletes it, content included, in the destructor.
 */
#include "Support/PrivateFolder.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace cvorn {

std::string PrivateFolder::makeUnder(const std::string& parent, const std::string& prefix)
{
    // mkdtemp overwrites the six X's in place, so this buffer becomes the result.
    std::string pattern = (std::filesystem::path(parent) / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        // Read first, since building the message could change errno.
        const std::string reason = std::strerror(errno);
        throw EngineFailure(errorcode::fileWriteFailed, "A folder cannot be made in \"" + parent + "\": " + reason,
            {{"path", parent}, {"reason", reason}});
    }
    return pattern;
}

PrivateFolder::PrivateFolder(const std::string& parent, const std::string& prefix)
    : m_path(makeUnder(parent, prefix))
{
}

PrivateFolder::~PrivateFolder()
{
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace cvorn
