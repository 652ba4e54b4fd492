#pragma once
// Where a local export lands, and how its finished output takes that place
// (private to the engine).
//
// The destination's folder is found by the file system, not by its text:
// the folder named before the file's name is opened (the kernel follows its
// links and "..": "d/../victim" with "d" a link is the "victim" beside the
// folder the link leads to), and everything after that is done through the
// open folder (openat, renameat), so a folder renamed or swapped later
// changes nothing. A destination that is a symbolic link is followed to the
// file it names, as the project's save does: the output replaces that file
// and the links stay links; a link that another user made in a shared
// sticky folder (/tmp) is not followed, as the kernel's own
// protected_symlinks rule refuses it. A replaced file keeps its permissions.
//
// A name the folder cannot take (longer than it allows, or one a folder of
// a service refuses with EINVAL when asked about it) is refused in words
// when the export starts, before anything is written.
//
// What stands at the destination is checked twice: when the export starts
// (a folder, a FIFO or a device is refused before anything is written, and
// so is a file a plain write would refuse, "it is read-only", since the
// rename needs only the folder's permission; a folder that takes no new file
// is said of the destination, "its folder is read-only") and again at the
// rename, where the target is opened without following a link
// (O_PATH | O_NOFOLLOW) and must be the regular file found at the start
// (still writable), or nothing. Where the file system can exchange two names atomically
// (renameat2 RENAME_EXCHANGE), what the output replaced is looked at after
// the exchange and put back when it was not that file; a new file takes
// only a free name (RENAME_NOREPLACE). The output is flushed to disk before
// the rename and the folder after it, so a crash leaves the old file or the
// new one, never an empty one; a failure leaves the user's file as it was.
//
// A partitioned export writes a folder, flushed to disk file by file and
// folder by folder before it is renamed; it takes the destination's place only
// where nothing stands or an empty folder does (rename(2) refuses to replace
// a folder that holds anything), so an export never removes what it did not
// write.
//
// Every failure is an EngineFailure that names the destination as the user
// gave it (made readable when its bytes are not UTF-8), never the private
// folder the output was written in.

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Support/OwnedDescriptor.h"

#include <optional>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <sys/types.h>

namespace cvorn {

class ExportDestination {
public:
    // Opens the destination's folder and follows `path` through its links.
    // Throws EngineFailure (error.file.write_failed: the folder is missing,
    // is not UTF-8 text, the destination is of the wrong kind or a link
    // another user made in a shared folder; error.export.location_not_empty:
    // a partitioned export onto a folder that holds files).
    ExportDestination(const std::string& path, bool writesFolder);
    ExportDestination(const ExportDestination&) = delete;
    ExportDestination& operator=(const ExportDestination&) = delete;

    // The folder the output must be written in: the target's own (its path
    // as the open folder is named now), so the rename stays within one file
    // system.
    [[nodiscard]] const std::string& folder() const noexcept { return m_folder; }
    // The open folder (a descriptor, O_PATH), valid while this object lives.
    [[nodiscard]] int folderDescriptor() const noexcept { return m_folderDescriptor.get(); }
    // The destination as messages name it.
    [[nodiscard]] const std::string& displayName() const noexcept { return m_display; }

    // Moves the finished output at `written` (inside a folder made inside
    // folder()) onto the destination. Throws EngineFailure as above.
    void takeOutput(const std::string& written) const;
    // The same for the output named `name` in the open folder `from`.
    void takeOutput(int from, const std::string& name) const;

    // error.file.write_failed naming the destination, for `reason` (the
    // system's words, or the writer's).
    [[nodiscard]] EngineFailure writeFailure(const std::string& reason) const;
    // The same for a failure of the system call that set `errorNumber`: "the
    // disk is full" for a full disk or quota, the system's words otherwise.
    [[nodiscard]] EngineFailure writeFailure(int errorNumber) const;

private:
    // The constructor's steps: the folder and name the links from `name` in
    // the folder lead to (m_folderDescriptor moves along them; a link that
    // leads nowhere yet ends at the name it gives); what stands at the
    // target refused, or kept as the file replaced.
    [[nodiscard]] std::string followLinks(std::string name);
    void checkTarget();
    [[nodiscard]] EngineFailure missingFolder() const;
    void takeFile(int from, const std::string& name) const;
    void takeFolder(int from, const std::string& name) const;
    [[nodiscard]] EngineFailure notEmpty() const;
    [[nodiscard]] EngineFailure notRegular() const;
    [[nodiscard]] EngineFailure readOnly() const;

    std::string m_display;
    OwnedDescriptor m_folderDescriptor;
    std::string m_folder;
    // The target's name inside the folder.
    std::string m_name;
    bool m_writesFolder = false;
    // The file being replaced, as found when the export started.
    std::optional<struct ::stat> m_replaced;
};

// The reason a write failed, in the words a user reads: "the disk is full"
// for ENOSPC and EDQUOT, strerror otherwise.
[[nodiscard]] std::string writeFailureReason(int errorNumber);

} // namespace cvorn
