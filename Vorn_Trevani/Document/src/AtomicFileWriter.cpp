#include "VornTrevani/Document/AtomicFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

namespace vorn {

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile file(path);
    // Never fall back to writing the file in place: that is what breaks files.
    file.setDirectWriteFallback(false);
    auto fail = [&](const QString& what) {
        if (error)
            *error = what.arg(path, file.errorString());
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("The project could not be saved to \u201C%1\u201D: %2"));
    if (file.write(data) != data.size())
        return fail(QStringLiteral("The project could not be written to \u201C%1\u201D: %2"));
    // commit() flushes the new file to disk before it replaces the old one.
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("The project could not be saved to \u201C%1\u201D: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

} // namespace vorn
