#pragma once
// Where a local export lands, and how its finished output takes that place
// (private to the engine).
//
// The destination is followed through symbolic links to the file they name,
// as the project's save does: the output replaces that file and the links
// stay links. A replaced file keeps its permissions. The output is flushed to
// disk before the rename and the folder after it, so a crash leaves the old
// file or the new one, never an empty one.
//
// A partitioned export writes a folder; it takes the destination's place only
// where nothing stands or an empty folder does (rename(2) refuses to replace
// a folder that holds anything), so an export never removes what it did not
// write.
//
// Every failure is an EngineFailure that names the destination as the user
// gave it (made readable when its bytes are not UTF-8), never the private
// folder the output was written in.

#include "CVornCore/Sql/EngineFailure.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace cvorn {

class ExportDestination {
public:
    // Follows `path` through its links. Throws EngineFailure
    // (error.file.write_failed: the folder is missing, is not UTF-8 text, the
    // destination is of the wrong kind; error.export.location_not_empty: a
    // partitioned export onto a folder that holds files).
    ExportDestination(const std::string& path, bool writesFolder);

    // The folder the output must be written in: the target's own, so the
    // rename stays within one file system.
    [[nodiscard]] const std::string& folder() const noexcept { return m_folder; }
    // The destination as messages name it.
    [[nodiscard]] const std::string& displayName() const noexcept { return m_display; }

    // Moves the finished output at `written` (inside folder()) onto the
    // destination. Throws EngineFailure as above.
    void takeOutput(const std::string& written) const;

    // error.file.write_failed naming the destination, for `reason` (the
    // system's words, or the writer's).
    [[nodiscard]] EngineFailure writeFailure(const std::string& reason) const;
    // The same for a failure of the system call that set `errorNumber`: "the
    // disk is full" for a full disk or quota, the system's words otherwise.
    [[nodiscard]] EngineFailure writeFailure(int errorNumber) const;

private:
    void takeFile(const std::string& written) const;
    void takeFolder(const std::string& written) const;
    [[nodiscard]] EngineFailure notEmpty() const;

    std::string m_display;
    std::string m_target;
    std::string m_folder;
    bool m_writesFolder = false;
    // The permissions of the file being replaced.
    std::optional<mode_t> m_mode;
};

// The reason a write failed, in the words a user reads: "the disk is full"
// for ENOSPC and EDQUOT, strerror otherwise.
[[nodiscard]] std::string writeFailureReason(int errorNumber);

} // namespace cvorn
