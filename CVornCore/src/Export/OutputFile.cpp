/*
 * Creates a file, writes whole buffers to its descriptor, and turns the errno of a failed open,
 * write or close into an EngineFailure with path and reason.
 */
#include "OutputFile.h"

#include "ExportDestination.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace cvorn {

OutputFile::OutputFile(std::string path)
    : m_path(std::move(path))
{
    // O_EXCL makes an existing name fail with EEXIST, so nothing already there is truncated or
    // written through a link.
    m_descriptor.reset(::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!m_descriptor.isOpen())
        fail(errno);
}

OutputFile::~OutputFile() = default;

void OutputFile::write(const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(m_descriptor.get(), data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        // A write may take fewer bytes than asked: after 4096 of 10000, the loop continues with
        // the remaining 5904.
        data += written;
        size -= size_t(written);
    }
}

void OutputFile::close()
{
    // Closed here, not by the owner: a close that fails (a full disk on
    // NFS) is the write's failure.
    if (const int error = m_descriptor.close())
        fail(error);
}

void OutputFile::fail(int errorNumber) const
{
    const std::string reason = writeFailureReason(errorNumber);
    throw EngineFailure(errorcode::fileWriteFailed, "Writing \"" + m_path + "\" failed: " + reason + ".",
        {{"path", m_path}, {"reason", reason}});
}

} // namespace cvorn
