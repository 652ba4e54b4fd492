#pragma once
// What a local file the user dropped or opened is to the application, and
// whether it may reach the engine at all: only a regular file (or a link to
// one) that exists and can be read, or a folder (a data set of parts). The engine reads a data file from its
// start to its end; a folder, a pipe, a socket or a device would make it fail
// or wait forever, so those are refused here with a message for the user.
//
// Reads the file system's metadata only (never the content). Any thread.

#include "VornTrevani/Document/OpenableFileTypes.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vorn {

struct LocalFileCheck {
    OpenableFileKind kind = OpenableFileKind::unsupported;
    // Why the file cannot be added, for the user; none when it can.
    std::optional<QString> refusal;

    [[nodiscard]] bool isAccepted() const { return !refusal; }
};

// Classifies `path` (by name, as openableFileKind does) and checks that it is
// a readable regular file. Files of a kind the application cannot open are
// refused too ("Vorn Trevani cannot open files of this kind."). A readable
// folder is a data file: a data set of the Parquet files inside it.
[[nodiscard]] LocalFileCheck checkLocalFile(const QString& path);

// The alert title and message that list refused files, one line per file:
// "<file name>: <reason>". Files are given as (path, reason) pairs.
struct RefusedFilesMessage {
    QString title;
    QString message;
};
[[nodiscard]] RefusedFilesMessage refusedFilesMessage(const QList<std::pair<QString, QString>>& refused);

} // namespace vorn
