#include "VornTrevani/ChartExport/ChartImageRendering.h"

#include "VornTrevani/ChartExport/ChartExportOptions.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUuid>

namespace vorn {

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("vorn::ChartImageRendering", text);
}

const char* writerFormat(ChartExportFormat format)
{
    switch (format) {
    case ChartExportFormat::png: return "png";
    case ChartExportFormat::jpeg: return "jpeg";
    case ChartExportFormat::tiff: return "tiff";
    }
    return "png";
}

// The process's folder of drag files; its destructor at exit removes it
// with everything in it.
QTemporaryDir& dragRoot()
{
    static QTemporaryDir root(QDir::temp().filePath(QStringLiteral("vorn-chart-drag-XXXXXX")));
    return root;
}

} // namespace

QString description(ChartImageExportError error)
{
    switch (error) {
    case ChartImageExportError::snapshotFailed:
        return translated(QT_TRANSLATE_NOOP("vorn::ChartImageRendering", "The chart could not be captured."));
    case ChartImageExportError::encodingFailed:
        return translated(QT_TRANSLATE_NOOP("vorn::ChartImageRendering", "The image could not be encoded."));
    }
    return {};
}

std::optional<QByteArray> renderChartImage(const QImage& captured, ChartExportFormat format, bool isTransparent,
    const QColor& background, QSize pixels)
{
    if (pixels.width() <= 0 || pixels.height() <= 0 || !ChartExportOptions::exportProblem(pixels).isEmpty())
        return std::nullopt;
    QImage bitmap(pixels, QImage::Format_ARGB32);
    if (bitmap.isNull())
        return std::nullopt;
    bitmap.setColorSpace(QColorSpace::SRgb);
    // Nothing drawn is clear until the chart covers it.
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect whole(QPoint(0, 0), pixels);
        if (!isTransparent || format == ChartExportFormat::jpeg)
            painter.fillRect(whole, background);
        if (!captured.isNull())
            painter.drawImage(QRectF(whole), captured, QRectF(captured.rect()));
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, writerFormat(format));
    if (format == ChartExportFormat::jpeg) {
        writer.setQuality(90);
        // JPEG has no alpha: the filled bitmap is written as opaque colour.
        if (!writer.write(bitmap.convertToFormat(QImage::Format_RGB32)))
            return std::nullopt;
    } else if (format == ChartExportFormat::png) {
        // zlib's fastest level (the writer's quality 89): a chart's flat
        // colours compress nearly as well as at the default level, which takes
        // twice as long on a 2560 × 1440 export. A filled picture carries no
        // alpha channel, a quarter less to compress.
        writer.setQuality(89);
        if (!writer.write(isTransparent ? bitmap : bitmap.convertToFormat(QImage::Format_RGB32)))
            return std::nullopt;
    } else if (!writer.write(bitmap)) {
        return std::nullopt;
    }
    if (data.isEmpty())
        return std::nullopt;
    return data;
}

QString chartExportFileName(const QString& chartName, ChartExportFormat format)
{
    QString base = chartName;
    base.replace(u'/', u'-');
    // A name read from a project file must not reach outside the folder it is
    // written in, nor carry characters no file name may hold.
    base.replace(QChar(u'\0'), u'-');
    if (base.isEmpty())
        base = QStringLiteral("Chart");
    return base + u'.' + fileExtension(format);
}

QString writeChartImage(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString newChartDragFolder()
{
    QTemporaryDir& root = dragRoot();
    if (!root.isValid())
        return {};
    const QString folder = root.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    if (!QDir().mkpath(folder))
        return {};
    return folder;
}

QString writeChartDragFile(const QString& folder, const QString& fileName, const QByteArray& data)
{
    if (folder.isEmpty() || fileName.isEmpty() || fileName.contains(u'/'))
        return {};
    const QString path = QDir(folder).filePath(fileName);
    return writeChartImage(path, data).isEmpty() ? path : QString();
}

ChartExportSettings initialChartExportSettings(const std::optional<ChartExportSettings>& chartSettings,
    const std::optional<Json>& lastUsed)
{
    if (chartSettings)
        return *chartSettings;
    if (lastUsed) {
        try {
            return ChartExportSettings::fromJson(*lastUsed);
        } catch (const std::exception&) {
            // Remembered settings that do not read are no settings.
        }
    }
    return ChartExportSettings {};
}

} // namespace vorn
