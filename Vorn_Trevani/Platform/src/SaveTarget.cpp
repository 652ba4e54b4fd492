#include "VornTrevani/Platform/SaveTarget.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>

namespace vorn {

namespace {

struct SaveTargetTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::SaveTarget)
};

} // namespace

std::optional<QString> saveTargetRefusal(const QString& path)
{
    struct ::stat status {};
    // A missing target, or one that cannot be looked at: the save itself
    // makes it, or says why it cannot.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    if (S_ISREG(status.st_mode))
        return std::nullopt;
    if (S_ISDIR(status.st_mode))
        return SaveTargetTexts::tr("it is a folder");
    return SaveTargetTexts::tr("it is not a regular file");
}

} // namespace vorn
