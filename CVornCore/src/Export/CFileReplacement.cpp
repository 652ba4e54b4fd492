#include "CVornCore/Export/CFileReplacement.h"

#include "ExportDestination.h"

#include "CVornCore/Support/OwnedDescriptor.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace cvorn {

namespace {

// A name of its own beside the destination, hidden, for the bytes until they
// are whole: created exclusively (so nothing that stands there is followed
// or reused) with the default permissions, which the umask applies to.
// Made in the destination's open folder, whatever its path names meanwhile.
OwnedDescriptor createBeside(const ExportDestination& destination, std::string& name)
{
    static std::atomic<unsigned> counter {0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0;; ++attempt) {
        name = ".vorn-write-" + std::to_string(::getpid()) + "-" + std::to_string(stamp) + "-"
            + std::to_string(counter++) + ".part";
        const int descriptor = ::openat(destination.folderDescriptor(), name.c_str(),
            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor >= 0 || errno != EEXIST || attempt == 100)
            return OwnedDescriptor(descriptor);
    }
}

} // namespace

void replaceFileContents(const std::string& path, std::string_view bytes)
{
    const ExportDestination destination(path, false);
    std::string written;
    OwnedDescriptor descriptor = createBeside(destination, written);
    if (!descriptor.isOpen())
        throw destination.writeFailure(errno);
    int failure = 0;
    for (size_t done = 0; done < bytes.size() && !failure;) {
        const ssize_t wrote = ::write(descriptor.get(), bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            failure = wrote < 0 ? errno : ENOSPC;
        else
            done += size_t(wrote);
    }
    // A close that fails (a full disk on a network file system) leaves the
    // bytes short as surely as a failed write.
    if (const int error = descriptor.close(); error && !failure)
        failure = error;
    if (failure) {
        ::unlinkat(destination.folderDescriptor(), written.c_str(), 0);
        throw destination.writeFailure(failure);
    }
    try {
        destination.takeOutput(destination.folderDescriptor(), written);
    } catch (...) {
        ::unlinkat(destination.folderDescriptor(), written.c_str(), 0);
        throw;
    }
}

} // namespace cvorn
