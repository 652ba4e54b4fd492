#pragma once
// One feedback entry as the user composed it, the errors of sending it, and
// the attachment files as they are sent: regular files only, each size read
// again at Submit (what the user picked may have changed), each name unique
// on the wire (uploads are matched by name).
//
// Values only; any thread (prepareAttachments reads the file system).

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace vorn {

enum class FeedbackCategory { bug, featureRequest, comment };

// "Bug", "FeatureRequest", "Comment".
[[nodiscard]] QString feedbackTypeName(FeedbackCategory category);

enum class FeedbackAttachmentKind { screenRecording, image, video, document };

// By the file name's extension alone (the contents are never looked at):
// image types, movie types, anything else a document. Only the screen
// recorder's own files are screen recordings.
[[nodiscard]] FeedbackAttachmentKind feedbackAttachmentKind(const QString& path);

struct FeedbackAttachment {
    QString path;  // a local file, where it lies (no copy is made)
    FeedbackAttachmentKind kind = FeedbackAttachmentKind::document;
    // New for every addition: the same file added twice is two attachments.
    QUuid id = QUuid::createUuid();

    [[nodiscard]] static FeedbackAttachment ofFile(const QString& path) { return {path, feedbackAttachmentKind(path)}; }
    [[nodiscard]] static FeedbackAttachment ofScreenRecording(const QString& path)
    {
        return {path, FeedbackAttachmentKind::screenRecording};
    }
};

struct FeedbackEntry {
    FeedbackCategory category = FeedbackCategory::comment;
    QString message;  // sent exactly as typed
    QList<FeedbackAttachment> attachments;

    // The most all attachments may hold together (5 GiB).
    static constexpr qint64 maxTotalAttachmentSize = 5LL << 30;
};

struct FeedbackAPIError {
    Q_DECLARE_TR_FUNCTIONS(FeedbackAPIError)
public:
    enum class Kind {
        missingPresignedURL,       // no usable upload URL for `filename`
        attachmentFileUnreadable,  // `filename` is not a readable regular file (any more)
        attachmentsTooLarge,       // together above maxTotalAttachmentSize
        server,                    // refused with `statusCode` (and the service's `code`)
        transient,                 // no answer, or 5xx: worth another try
        badResponse,               // a 2xx the service should not have sent: the entry may be stored
        notSignedIn,
    };
    Kind kind = Kind::transient;
    QString filename;
    int statusCode = 0;
    QString code;

    [[nodiscard]] bool isRetryable() const
    {
        return kind == Kind::transient || (kind == Kind::server && statusCode >= 500 && statusCode <= 599);
    }
    // For the user; never the status code.
    [[nodiscard]] QString description() const;
    friend bool operator==(const FeedbackAPIError&, const FeedbackAPIError&) = default;
};

// An attachment as it goes out.
struct PreparedAttachment {
    QString path;
    QString filename;     // the file's name, made unique within the entry ("a.png", "a (2).png")
    QString contentType;  // from the extension; "application/octet-stream" when unknown
    qint64 size = 0;      // exactly the bytes that are sent
};

// Reads every attachment's size again; refuses what is not a regular file
// (folders, FIFOs, devices: their size says nothing of what reading gives)
// and a total above the limit.
[[nodiscard]] std::variant<QList<PreparedAttachment>, FeedbackAPIError>
prepareAttachments(const QList<FeedbackAttachment>& attachments);

// The MIME type of a file name by its extension (QMimeDatabase).
[[nodiscard]] QString attachmentContentType(const QString& filename);

} // namespace vorn
