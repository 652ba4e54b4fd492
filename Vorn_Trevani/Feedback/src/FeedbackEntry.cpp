/*
 * Turns what the user attached to a feedback entry into a checked upload list, and supplies the
 * names and texts the feedback code shows or sends. prepareAttachments() is the central step: it
 * looks at each file on disk, sums the sizes, and gives each attachment a unique name and a
 * content type. The first file that fails ends the work with a FeedbackAPIError, whose
 * description() then gives the text for the user.
 */
#include "VornTrevani/Feedback/FeedbackEntry.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>

#include <sys/stat.h>

namespace vorn {

// A value outside the enum also leaves the switch and is named "Comment".
QString feedbackTypeName(FeedbackCategory category)
{
    switch (category) {
    case FeedbackCategory::bug:
        return QStringLiteral("Bug");
    case FeedbackCategory::featureRequest:
        return QStringLiteral("FeatureRequest");
    case FeedbackCategory::comment:
        break;
    }
    return QStringLiteral("Comment");
}

QString FeedbackAPIError::description() const
{
    switch (kind) {
    case Kind::missingPresignedURL:
        return tr("The server didn't return an upload URL for %1.").arg(filename);
    case Kind::attachmentFileUnreadable:
        return tr("Couldn't read the file %1.").arg(filename);
    case Kind::attachmentsTooLarge:
        return tr("The attachments are larger than 5 GB together.");
    case Kind::server:
        // Without a code the brackets are left out, so the user never sees an empty pair.
        return code.isEmpty() ? tr("The server rejected the feedback.")
                              : tr("The server rejected the feedback (%1).").arg(code);
    case Kind::notSignedIn:
        return tr("Sign in to send feedback.");
    case Kind::badResponse:
        return tr("The feedback service gave an answer that could not be read. Your feedback may have arrived.");
    case Kind::transient:
        break;
    }
    return tr("Couldn't reach the feedback service. Check your connection and try again.");
}

QString attachmentContentType(const QString& filename)
{
    // Building the database once saves repeated setup. MatchExtension goes by the name alone: the
    // file is not opened, and its content may differ from its extension.
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(filename, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return QStringLiteral("application/octet-stream");
    return type.name();
}

FeedbackAttachmentKind feedbackAttachmentKind(const QString& path)
{
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return FeedbackAttachmentKind::document;
    if (type.name().startsWith(QLatin1String("image/")))
        return FeedbackAttachmentKind::image;
    if (type.name().startsWith(QLatin1String("video/")))
        return FeedbackAttachmentKind::video;
    return FeedbackAttachmentKind::document;
}

namespace {

// "name.ext" → "name (2).ext" until the name is free.
QString uniqueName(const QString& name, QSet<QString>& taken)
{
    QString candidate = name;
    const QFileInfo info(name);
    // The complete suffix keeps double extensions together: for a second "log.tar.gz" the base is
    // 10 - 6 - 1 = 3 characters long, which gives "log (2).tar.gz".
    const QString suffix = info.completeSuffix();
    const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    for (int n = 2; taken.contains(candidate); ++n)
        candidate = suffix.isEmpty() ? QStringLiteral("%1 (%2)").arg(base).arg(n)
                                     : QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(suffix);
    taken.insert(candidate);
    return candidate;
}

} // namespace

// All or nothing: one bad file returns the error in place of the list. An empty list of
// attachments gives an empty result, not an error.
std::variant<QList<PreparedAttachment>, FeedbackAPIError> prepareAttachments(const QList<FeedbackAttachment>& attachments)
{
    QList<PreparedAttachment> prepared;
    QSet<QString> taken;
    qint64 total = 0;
    for (const FeedbackAttachment& attachment : attachments) {
        const QString name = QFileInfo(attachment.path).fileName();
        struct stat status{};
        // stat follows a link to what it names: the target must be a regular file.
        if (::stat(QFile::encodeName(attachment.path).constData(), &status) != 0 || !S_ISREG(status.st_mode)
            || !QFileInfo(attachment.path).isReadable())
            return FeedbackAPIError{FeedbackAPIError::Kind::attachmentFileUnreadable, name};
        total += status.st_size;
        // Checked after each file is added; a total of exactly the limit still passes.
        if (total > FeedbackEntry::maxTotalAttachmentSize)
            return FeedbackAPIError{FeedbackAPIError::Kind::attachmentsTooLarge};
        // The unique name matters because startUploads() finds each upload URL by file name: two
        // files called "a.png" would otherwise share one.
        prepared.append({attachment.path, uniqueName(name, taken), attachmentContentType(name), qint64(status.st_size)});
    }
    return prepared;
}

} // namespace vorn
