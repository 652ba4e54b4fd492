#include "VornTrevani/ExportViews/ExportFileDialog.h"

#include "VornTrevani/Export/ExportDestinations.h"

#include "VornTrevani/ExportViews/ExportOptionsView.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>

namespace vorn {

ExportFileDialog::ExportFileDialog(FileExportChoices& choices, const QString& defaultName, QStringList columnNames,
    std::optional<uint64_t> nRows, std::function<bool(const QString&)> replacesSource, QWidget* parent)
    : QFileDialog(parent)
    , m_choices(choices)
    , m_replacesSource(std::move(replacesSource))
{
    setObjectName(QStringLiteral("ExportFileDialog"));
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(tr("Export Data Frame"));
    setLabelText(QFileDialog::Accept, tr("Export"));
    setLabelText(QFileDialog::FileName, tr("Export As"));
    setDirectory(QDir::home());
    selectFile(defaultName);
    m_options = new ExportOptionsView(m_choices, std::move(columnNames), nRows, allFileFormats(), this);
    m_options->setFixedWidth(300);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_options, 0, grid->columnCount(), grid->rowCount(), 1);
    updateNameFilter();
    connect(m_options, &ExportOptionsView::targetFormatChanged, this, &ExportFileDialog::updateNameFilter);
}

void ExportFileDialog::updateNameFilter()
{
    const QString extension = fileExtension(m_choices.targetFormat);
    setNameFilter(tr("%1 (*.%2)").arg(outputFormatLabel(m_choices.targetFormat), extension));
    setDefaultSuffix(QString());
}

void ExportFileDialog::setS3Root(const QString& root)
{
    m_s3Root = root;
    setDirectory(root);
}

void ExportFileDialog::accept()
{
    const QStringList chosen = selectedFiles();
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen.first()).isDir()) {
        QFileDialog::accept(); // enters the folder
        return;
    }
    const QString path = pathWithExportExtension(chosen.first(), m_choices.targetFormat);
    if (isS3LocationRoot(path, m_s3Root, true)) {
        QMessageBox box(QMessageBox::Warning, tr("Export Data Frame"), tr("You cannot save to the root S3 directory."),
            QMessageBox::Ok, this);
        box.setInformativeText(tr("Please select a bucket, or a different location."));
        box.exec();
        setDirectory(*m_s3Root);
        return;
    }
    if (m_replacesSource && m_replacesSource(path)) {
        QMessageBox::warning(this, tr("Export Data Frame"),
            tr("“%1” is a file this frame reads. Choose another name: exporting onto it would replace the data "
               "while it is read.")
                .arg(QFileInfo(path).fileName()));
        return;
    }
    if (path != chosen.first())
        selectFile(path);
    m_exportPath = path;
    // Asks before replacing an existing file, then closes.
    QFileDialog::accept();
}

} // namespace vorn
