#include "VornTrevani/ImportViews/ImportFileDialog.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/OpenableFileTypes.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace vorn {

namespace {

QString nameFilter()
{
    QStringList patterns;
    for (const char* extension : {"parquet", "jsonl", "xlsx", "xlsm", "csv", "tsv", "arrow", "feather"})
        patterns.append(QStringLiteral("*.") + QLatin1String(extension));
    return QFileDialog::tr("Data files (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

ImportFileDialog::ImportFileDialog(Document& document, std::optional<QString> startFolder, QWidget* parent)
    : QFileDialog(parent)
    , m_document(&document)
{
    setObjectName(QStringLiteral("ImportFileDialog"));
    setWindowTitle(tr("Import file"));
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilter(nameFilter());
    setLabelText(QFileDialog::Accept, tr("Import"));
    if (startFolder && QFileInfo(*startFolder).isDir())
        setDirectory(*startFolder);
}

void ImportFileDialog::accept()
{
    // A folder selected (or typed) is imported as a folder; the panel's own
    // accept would open it instead.
    QString path;
    const QStringList selected = selectedFiles();
    if (!selected.isEmpty())
        path = selected.first();
    if (const auto* typed = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); typed && !typed->text().isEmpty()) {
        const QFileInfo candidate(directory(), typed->text());
        if (candidate.exists())
            path = candidate.absoluteFilePath();
    }
    const QFileInfo info(path);
    if (info.isDir() && QDir::cleanPath(info.absoluteFilePath()) != QDir::cleanPath(directory().absolutePath())) {
        m_chosen = info.absoluteFilePath();
        QDialog::accept();
    } else {
        QFileDialog::accept();
        if (result() != QDialog::Accepted)
            return;
        const QStringList files = selectedFiles();
        m_chosen = files.isEmpty() ? QString() : files.first();
    }
    if (!m_document || m_chosen.isEmpty())
        return;
    addLocalFileSources(*m_document, {m_chosen});
    // A workbook goes on to the table-import sheet, which makes its frames:
    // the same rule as the one addLocalFileSources sends it there by.
    if (openableFileKind(m_chosen) != OpenableFileKind::excel)
        m_document->services().track(QStringLiteral("Source Imported"),
            {{QStringLiteral("source_location"), QStringLiteral("local")},
                {QStringLiteral("source_extension"), QFileInfo(m_chosen).suffix()}});
}

void ImportFileDialog::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    if (m_document)
        m_document->services().track(QStringLiteral("Import Local File Screen"));
}

} // namespace vorn
