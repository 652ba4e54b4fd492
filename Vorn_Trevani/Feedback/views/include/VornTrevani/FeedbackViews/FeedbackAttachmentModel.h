#pragma once
// The feedback form's attachments as rows: the file name, its size as the
// file is now, and a 24-point thumbnail. A row shows the file type's icon at
// once; an image's thumbnail, or a video's frame at half a second, replaces
// it when it has been decoded (at 48 pixels, one file at a time, off the main
// thread). A late thumbnail of a file no longer listed is dropped.
//
// Main thread only.

#include "VornTrevani/Feedback/FeedbackEntry.h"

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>

namespace vorn {

class FeedbackAttachmentModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        SizeTextRole = Qt::UserRole + 1, // "12 KB", or "not a file"
        PathRole,
    };

    explicit FeedbackAttachmentModel(QObject* parent = nullptr);

    void setAttachments(const QList<FeedbackAttachment>& attachments);
    [[nodiscard]] const QList<FeedbackAttachment>& attachments() const noexcept { return m_attachments; }
    // Whether the row's thumbnail has replaced its icon (tests wait on it).
    [[nodiscard]] bool hasThumbnail(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    // The pixel size thumbnails are decoded at: twice the 24-point cell.
    static constexpr int thumbnailPixels = 48;

private:
    void requestThumbnail(const FeedbackAttachment& attachment);
    void thumbnailArrived(const QString& path, const QImage& image);

    QList<FeedbackAttachment> m_attachments;
    QHash<QString, QIcon> m_thumbnails; // by path
};

} // namespace vorn
