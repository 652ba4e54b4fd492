#include "VornTrevani/FeedbackViews/FeedbackAttachmentModel.h"

#include "VornTrevani/Feedback/FeedbackVideoFrame.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>

namespace vorn {

namespace {

// One decode at a time: thumbnails are a nicety and must not compete with
// the user's work for the cores.
QThreadPool& thumbnailQueue()
{
    static QThreadPool* pool = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(1);
        created->setObjectName(QStringLiteral("com.vorntrevani.feedback.thumbnails"));
        // A decode still running when the application ends would outlive
        // what it decodes with (image plugins, GStreamer): it is waited for.
        qAddPostRoutine([] {
            pool->clear();
            pool->waitForDone();
        });
        return created;
    }();
    return *pool;
}

// An image file decoded no larger than `pixels` on its longer side, with its
// orientation applied; null when it does not decode.
QImage decodeThumbnail(const QString& path, int pixels)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > pixels || size.height() > pixels))
        reader.setScaledSize(size.scaled(pixels, pixels, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (!image.isNull() && (image.width() > pixels || image.height() > pixels))
        image = image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

// Images and videos (screen recordings among them) get a picture of their own.
bool hasPicture(const FeedbackAttachment& attachment)
{
    return attachment.kind != FeedbackAttachmentKind::document;
}

// A video's frame at half a second, no larger than `pixels`; null when none decodes.
QImage decodeVideoThumbnail(const QString& path, int pixels)
{
    const std::optional<VideoFrame> frame = decodeVideoFrame(path);
    if (!frame)
        return {};
    const QImage image(reinterpret_cast<const uchar*>(frame->pixels.constData()), frame->size.width(), frame->size.height(),
        frame->stride, QImage::Format_RGBX8888);
    return image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

FeedbackAttachmentModel::FeedbackAttachmentModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void FeedbackAttachmentModel::setAttachments(const QList<FeedbackAttachment>& attachments)
{
    beginResetModel();
    m_attachments = attachments;
    QHash<QString, QIcon> kept;
    for (const FeedbackAttachment& attachment : m_attachments)
        if (const auto found = m_thumbnails.constFind(attachment.path); found != m_thumbnails.cend())
            kept.insert(attachment.path, *found);
    m_thumbnails = std::move(kept);
    endResetModel();
    for (const FeedbackAttachment& attachment : m_attachments)
        if (!m_thumbnails.contains(attachment.path) && hasPicture(attachment))
            requestThumbnail(attachment);
}

bool FeedbackAttachmentModel::hasThumbnail(int row) const
{
    return row >= 0 && row < m_attachments.size() && m_thumbnails.contains(m_attachments.at(row).path);
}

int FeedbackAttachmentModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_attachments.size());
}

QVariant FeedbackAttachmentModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString& path = m_attachments.at(index.row()).path;
    const QFileInfo file(path);
    switch (role) {
    case Qt::DisplayRole:
        return file.fileName();
    case Qt::ToolTipRole:
    case PathRole:
        return path;
    case SizeTextRole:
        // The size as the file is now; Submit reads it again.
        return file.isFile() ? QLocale().formattedDataSize(file.size()) : tr("not a file");
    case Qt::DecorationRole: {
        if (const auto found = m_thumbnails.constFind(path); found != m_thumbnails.cend())
            return *found;
        static const QFileIconProvider icons;
        return icons.icon(file);
    }
    case Qt::AccessibleTextRole:
        //: An attachment's row for screen readers: the file name and its size.
        return tr("%1, %2").arg(file.fileName(), data(index, SizeTextRole).toString());
    default:
        return {};
    }
}

void FeedbackAttachmentModel::requestThumbnail(const FeedbackAttachment& attachment)
{
    const QPointer<FeedbackAttachmentModel> model(this);
    const bool video = attachment.kind != FeedbackAttachmentKind::image;
    thumbnailQueue().start([model, path = attachment.path, video] {
        const QImage image = video ? decodeVideoThumbnail(path, thumbnailPixels) : decodeThumbnail(path, thumbnailPixels);
        if (image.isNull())
            return; // the icon stays
        QMetaObject::invokeMethod(QCoreApplication::instance(), [model, path, image] {
            if (model)
                model->thumbnailArrived(path, image);
        }, Qt::QueuedConnection);
    });
}

void FeedbackAttachmentModel::thumbnailArrived(const QString& path, const QImage& image)
{
    for (int row = 0; row < m_attachments.size(); ++row) {
        if (m_attachments.at(row).path != path)
            continue;
        m_thumbnails.insert(path, QIcon(QPixmap::fromImage(image)));
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed, {Qt::DecorationRole});
        return;
    }
}

} // namespace vorn
