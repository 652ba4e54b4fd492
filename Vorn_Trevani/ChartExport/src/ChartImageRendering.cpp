#include "VornTrevani/ChartExport/ChartImageRendering.h"

#include "VornCore/Foundation/Json.h"
#include "CVornCore/Export/CFileReplacement.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "VornTrevani/ChartExport/ChartExportOptions.h"
#include "VornTrevani/ChartExport/PngEncoding.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QFile>
#include <QFileInfo>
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
    // JPEG has no alpha: it is always filled. A filled bitmap is drawn
    // opaque from the start, so it is never converted for its writer; a
    // clear one premultiplied, the form Qt draws into directly.
    const bool filled = !isTransparent || format == ChartExportFormat::jpeg;
    QImage bitmap(pixels, filled ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return std::nullopt;
    bitmap.setColorSpace(QColorSpace::SRgb);
    // Nothing drawn is clear (or the paper) until the chart covers it.
    bitmap.fill(filled ? background.rgb() : QColor(Qt::transparent).rgba());
    if (!captured.isNull()) {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(QRectF(QPoint(0, 0), pixels), captured, QRectF(captured.rect()));
    }
    if (format == ChartExportFormat::png) {
        // Filtered and compressed on several threads (one thread of the
        // image writer took longer than the chart's own drawing at 2×).
        auto data = encodePng(bitmap);
        if (!data || data->isEmpty())
            return std::nullopt;
        return data;
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, writerFormat(format));
    if (format == ChartExportFormat::jpeg) {
        writer.setQuality(90);
        if (!writer.write(bitmap))
            return std::nullopt;
    } else if (!writer.write(filled ? bitmap : bitmap.convertToFormat(QImage::Format_ARGB32))) {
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

std::optional<ChartExportFormat> formatNamedBy(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return ChartExportFormat::png;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return ChartExportFormat::jpeg;
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return ChartExportFormat::tiff;
    return std::nullopt;
}

QString fileNameFormatProblem(const QString& path, ChartExportFormat format)
{
    const auto named = formatNamedBy(path);
    if (!named || *named == format)
        return {};
    return translated(QT_TRANSLATE_NOOP("vorn::ChartImageRendering",
                          "\u201c%1\u201d names a %2 image, but the chosen format is %3. Choose a name ending in "
                          "\u201c.%4\u201d, or choose %2 as the format."))
        .arg(QFileInfo(path).fileName(), displayName(*named), displayName(format), fileExtension(format));
}

QString writeChartImage(const QString& path, const QByteArray& data)
{
    // The frame export's own landing: through links to their file, never
    // onto a FIFO or a device, the replaced file's permissions kept.
    try {
        cvorn::replaceFileContents(QFile::encodeName(path).toStdString(), std::string_view(data.constData(), size_t(data.size())));
    } catch (const cvorn::EngineFailure& failure) {
        return QString::fromStdString(failure.error().message);
    }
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
