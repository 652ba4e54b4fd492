#pragma once
// The S3 folder's daemon: everything the file system is made of, wired
// together and run until it is stopped (SIGTERM, SIGINT, SIGHUP or the
// control socket's "stop"), then unmounted cleanly. At start it takes the
// user's single-instance lock, removes a stale mount left by a crash, mounts
// the folder, listens on the control socket, and retries the uploads an
// earlier run kept.
//
// The Qt event loop runs on the main thread (control socket, D-Bus); the
// FUSE request loop on threads of its own; watcher passes and control
// requests on a task pool.

#include "VornFileProvider/ListingBounds.h"

#include <QString>

#include <chrono>
#include <cstdint>

namespace vorn::fp {

struct DaemonOptions {
    QString mountPoint;
    QString accountsStore;
    QString cacheStore;
    QString cacheFolder;
    int64_t cacheBytes = int64_t(10) << 30;
    std::chrono::milliseconds containerInterval{120'000};
    std::chrono::milliseconds rootInterval{900'000};
    // How far one listing of a folder is followed.
    ListingBounds listingBounds;
    // The application to open at its account settings when the user signs
    // in again; the desktop's handler of the link when empty.
    QString application;
};

// Runs the daemon (the QCoreApplication must exist); the process's exit code.
int runDaemon(const DaemonOptions& options);

} // namespace vorn::fp
