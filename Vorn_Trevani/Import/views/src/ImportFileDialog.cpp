/*
 * Sets up Qt's own file panel for choosing a data file or folder and passes the choice to
 * addLocalFileSources(). The constructor configures the panel, accept() settles which path was
 * meant, closes the panel and starts the import, and showEvent() reports the screen to tracking.
 * With a null m_document the panel still works, but nothing is imported or tracked.
 */
#include "VornTrevani/ImportViews/ImportFileDialog.h"

#include "VornTrevani/Document/Document.h"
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
    // accept() looks up the child named fileNameEdit, which Qt's widget dialog has and a native
    // panel does not.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilter(nameFilter());
    setLabelText(QFileDialog::Accept, tr("Import"));
    // A start folder that does not exist is ignored, and the panel keeps its default.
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
    // A typed name that exists wins over the selection. It is resolved against the folder shown:
    // sales.csv typed in /data gives /data/sales.csv.
    if (const auto* typed = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); typed && !typed->text().isEmpty()) {
        const QFileInfo candidate(directory(), typed->text());
        if (candidate.exists())
            path = candidate.absoluteFilePath();
    }
    const QFileInfo info(path);
    // The folder being shown does not count as a choice. cleanPath() makes spellings such as
    // /data/ and /data compare equal.
    if (info.isDir() && QDir::cleanPath(info.absoluteFilePath()) != QDir::cleanPath(directory().absolutePath())) {
        m_chosen = info.absoluteFilePath();
        QDialog::accept();
    } else {
        // The base call can refuse a name or just change folder and leave the panel open, so the
        // result is tested before a file is taken.
        QFileDialog::accept();
        if (result() != QDialog::Accepted)
            return;
        const QStringList files = selectedFiles();
        m_chosen = files.isEmpty() ? QString() : files.first();
    }
    if (!m_document || m_chosen.isEmpty())
        return;
    // Recorded for each frame the file actually became: not for a file the
    // checks then refuse, nor for a workbook (its frames are made by the
    // table-import sheet).
    addLocalFileSources(*m_document, {m_chosen}, std::nullopt,
        [](Document& document, const std::shared_ptr<DataFrame>&, const QString& path) {
            document.services().track(QStringLiteral("Source Imported"),
                {{QStringLiteral("source_location"), QStringLiteral("local")},
                    {QStringLiteral("source_extension"), QFileInfo(path).suffix()}});
        });
}

void ImportFileDialog::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    if (m_document)
        m_document->services().track(QStringLiteral("Import Local File Screen"));
}

} // namespace vorn
