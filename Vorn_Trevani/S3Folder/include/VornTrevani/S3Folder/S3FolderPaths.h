#pragma once
// Where the S3 folder lives, for the application, the file system and its
// tray agent alike:
//
//   mount point   $XDG_DATA_HOME/vorn-trevani/S3 (the file system mounts it)
//   home link     ~/s3, pointing at the mount point (the application keeps it)
//   control       $XDG_RUNTIME_DIR/vorn-trevani/file-provider (the file
//                 system's socket; <temp>/vorn-trevani-<uid>/ without a
//                 runtime folder), in a folder only the user may enter
//   contents      $XDG_CACHE_HOME/vorn-trevani/s3 (0700)
//   logs          $XDG_CACHE_HOME/vorn-trevani/<program>.log (the output of
//                 the programs the application starts)
//
// The XDG defaults apply when a variable is unset. Lookups and the unmount;
// any thread.

#include <QString>

#include <optional>

namespace vorn::s3folder {

[[nodiscard]] QString mountPoint();
[[nodiscard]] QString homeLink();
[[nodiscard]] QString cacheFolder();
[[nodiscard]] QString logFolder();
// The control socket's path; none when no private folder can be had (the
// reason in `error`). The folder is made (0700) when missing.
[[nodiscard]] std::optional<QString> controlSocketPath(QString* error = nullptr);
// Whether a file system is mounted at `path` (its device differs from its parent's).
[[nodiscard]] bool isMounted(const QString& path);
// Whether `path` is a mount whose file system ended without unmounting it
// (every access fails with "Transport endpoint is not connected").
[[nodiscard]] bool isDeadMount(const QString& path);
// Unmounts a FUSE mount at `path` (lazily, so a busy folder does not stop
// it; fusermount3 when not root); whether the folder is free afterwards.
// Blocking.
bool unmountFolder(const QString& path);

} // namespace vorn::s3folder
