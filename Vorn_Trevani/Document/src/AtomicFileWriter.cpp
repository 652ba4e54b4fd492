#include "VornTrevani/Document/AtomicFileWriter.h"

#include "VornTrevani/Platform/SaveTarget.h"

#include <CVornCore/Support/OwnedDescriptor.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace vorn {

namespace {

struct SaveTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::AtomicFileWriter)
};

// Whether a write of `size` bytes into the folder of `path` failed for want of
// room: QSaveFile buffers and tells no reason ("Unknown error") when the
// final flush finds the disk full, so the reason is read from errno at the
// failure and, failing that, from the room the file system has left.
bool diskIsFull(const QString& path, qint64 size, int errorNumber)
{
    if (errorNumber == ENOSPC || errorNumber == EDQUOT)
        return true;
    QStorageInfo storage(QFileInfo(path).absolutePath());
    storage.refresh();
    return storage.isValid() && storage.bytesAvailable() < size;
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error)
{
    if (const std::optional<QString> refused = saveTargetRefusal(path)) {
        if (error)
            *error = SaveTexts::tr("The project could not be saved to \u201C%1\u201D: %2").arg(path, *refused);
        return false;
    }
    QSaveFile file(path);
    // Never fall back to writing the file in place: that is what breaks files.
    file.setDirectWriteFallback(false);
    auto fail = [&](const QString& what) {
        const int errorNumber = errno;
        const QString reason = file.errorString();
        file.cancelWriting();
        if (error)
            *error = what.arg(path, diskIsFull(path, data.size(), errorNumber) ? SaveTexts::tr("the disk is full") : reason);
        return false;
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fail(SaveTexts::tr("The project could not be saved to \u201C%1\u201D: %2"));
    if (file.write(data) != data.size())
        return fail(SaveTexts::tr("The project could not be written to \u201C%1\u201D: %2"));
    // commit() flushes the new file to disk before it replaces the old one;
    // when it fails it has removed the new file already.
    if (!file.commit())
        return fail(SaveTexts::tr("The project could not be saved to \u201C%1\u201D: %2"));
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const cvorn::OwnedDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.isOpen())
        ::fsync(fd.get());
    return true;
}

} // namespace vorn
