/*
 * A save dialog for exporting a frame to a file, with the format's options in a column beside the
 * folder list. The format picker and the typed file name are kept in step both ways: a known
 * extension moves the picker, and a picked format rewrites the extension. Both work on the same
 * export choices as the options view. On accept, the extension is completed first and the
 * resulting path is checked before the base dialog asks about replacing a file and closes.
 */
#include "VornTrevani/ExportViews/ExportFileDialog.h"

#include "VornTrevani/Export/ExportDestinations.h"

#include "VornTrevani/ExportViews/ExportOptionsView.h"

#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

// The folder the last export went to, in this run.
QString& lastExportFolder()
{
    static QString folder;
    return folder;
}

} // namespace

ExportFileDialog::ExportFileDialog(FileExportChoices& choices, const QString& defaultName, QStringList columnNames,
    std::optional<uint64_t> nRows, std::function<bool(const QString&)> replacesSource, QWidget* parent)
    : QFileDialog(parent)
    , m_choices(choices)
    , m_replacesSource(std::move(replacesSource))
{
    setObjectName(QStringLiteral("ExportFileDialog"));
    // The constructor adds widgets to the dialog's own grid and looks up its name field, and a
    // native dialog offers neither.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(tr("Export Data Frame"));
    setLabelText(QFileDialog::Accept, tr("Export"));
    setLabelText(QFileDialog::FileName, tr("Export As"));
    setDirectory(QDir::home());
    if (!lastExportFolder().isEmpty() && QFileInfo(lastExportFolder()).isDir())
        setDirectory(lastExportFolder());
    // Made before the name filter and the first file name, because the view may change
    // targetFormat when the requested format is not among those it offers.
    m_options = new ExportOptionsView(m_choices, std::move(columnNames), nRows, allFileFormats(), this);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("ExportFormatNote"));
    m_note->setWordWrap(true);
    m_note->hide();
    auto* column = new QWidget(this);
    column->setFixedWidth(300);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addWidget(m_options, 1);
    columnLayout->addWidget(m_note);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // In a grid of 4 rows and 3 columns this lands in column 3 across rows 0 to 3. After the
        // shift below it covers rows 1 to 4, and the message takes row 0 across all 4 columns.
        grid->addWidget(column, 0, grid->columnCount(), grid->rowCount(), 1);
        // Above the folders, what the dialog is for: every row moves down one.
        struct Placed {
            QLayoutItem* item;
            int row, column, rowSpan, columnSpan;
        };
        // QGridLayout cannot move an item in place, so all are taken out and added again. The
        // position is read before takeAt(), which removes the item from the grid; ownership is
        // with this code until addItem() gives it back.
        std::vector<Placed> placed;
        while (grid->count() > 0) {
            Placed each{};
            grid->getItemPosition(0, &each.row, &each.column, &each.rowSpan, &each.columnSpan);
            each.item = grid->takeAt(0);
            placed.push_back(each);
        }
        for (const Placed& each : placed)
            grid->addItem(each.item, each.row + 1, each.column, each.rowSpan, each.columnSpan);
        m_message = new QLabel(tr("Choose a location to save your dataframe."), this);
        m_message->setObjectName(QStringLiteral("ExportDialogMessage"));
        grid->addWidget(m_message, 0, 0, 1, grid->columnCount());
    }
    // This is the object name Qt gives the field inside its own dialog. It may not be found, so
    // each use checks for null, and the dialog then works without following the name.
    m_nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    updateNameFilter();
    // Set before the signals are connected, so the initial name is not taken for something the
    // user typed.
    selectFile(pathWithExportExtension(defaultName, m_choices.targetFormat));
    connect(m_options, &ExportOptionsView::targetFormatChanged, this, [this] {
        updateNameFilter();
        followChosenFormat();
    });
    if (m_nameField)
        connect(m_nameField, &QLineEdit::textChanged, this, &ExportFileDialog::followTypedName);
    // Room for the folder's files beside the format's options: at the size
    // the file dialog picks alone, its list and places are squeezed to a
    // few letters.
    resize(std::max(width(), 900), std::max(height(), 500));
}

void ExportFileDialog::updateNameFilter()
{
    const QString extension = fileExtension(m_choices.targetFormat);
    setNameFilter(tr("%1 (*.%2)").arg(outputFormatLabel(m_choices.targetFormat), extension));
    // The extension is added in accept() by pathWithExportExtension rather than by QFileDialog.
    setDefaultSuffix(QString());
}

void ExportFileDialog::followTypedName(const QString& name)
{
    // Only the part after the last dot counts: "a.csv.gz" is judged by "gz". Unknown or missing
    // extensions leave the format alone, so a half-typed name changes nothing.
    const QString suffix = QFileInfo(name).suffix();
    const std::optional<OutputFormat> named = outputFormatOfExtension(suffix);
    if (!named || *named == m_choices.targetFormat)
        return;
    // The user's name says which format: the picker goes there, and says why.
    m_followingName = true;
    if (QComboBox* picker = m_options->formatPicker(); picker && picker->findData(int(*named)) >= 0)
        picker->setCurrentIndex(picker->findData(int(*named)));
    m_followingName = false;
    m_note->setText(tr("The name ends in \u201C.%1\u201D, so the file is written as %2.")
                        .arg(suffix, outputFormatLabel(m_choices.targetFormat)));
    m_note->show();
}

void ExportFileDialog::followChosenFormat()
{
    if (m_followingName)
        return;
    // The user chose the format: the name's extension follows, silently.
    m_note->hide();
    if (!m_nameField)
        return;
    // Setting the text calls followTypedName() again, which stops there once the name's extension
    // agrees with the chosen format. An unchanged name is not set again, which would move the
    // cursor.
    const QString renamed = nameForFormat(m_nameField->text(), m_choices.targetFormat);
    if (renamed != m_nameField->text())
        m_nameField->setText(renamed);
}

QString ExportFileDialog::formatNote() const
{
    // isHidden() reports whether the note itself was hidden, so the result does not depend on the
    // dialog being on screen.
    return m_note->isHidden() ? QString() : m_note->text();
}

void ExportFileDialog::setStartFolder(const QString& folder)
{
    // The last folder exported to wins: the user went there last.
    if (!lastExportFolder().isEmpty() && QFileInfo(lastExportFolder()).isDir())
        return;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        setDirectory(folder);
}

void ExportFileDialog::keepFilesOutOfS3Root(const QString& root)
{
    m_s3Root = root;
}

void ExportFileDialog::setS3Root(const QString& root)
{
    // Unlike setStartFolder(), this goes to the root whatever folder was used last, and the flag
    // keeps accept() from recording the S3 folder for later local exports.
    keepFilesOutOfS3Root(root);
    m_startedInS3 = true;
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
    // The checks below must see the name that will really be written, so the extension is added
    // before them.
    const QString path = pathWithExportExtension(chosen.first(), m_choices.targetFormat);
    if (isS3LocationRoot(path, m_s3Root, true)) {
        QMessageBox box(QMessageBox::Warning, tr("Export Data Frame"), tr("You cannot save to the root S3 directory."),
            QMessageBox::Ok, this);
        box.setInformativeText(tr("Please select a bucket, or a different location."));
        box.exec();
        return;
    }
    // The callback is optional; an empty one skips this check.
    if (m_replacesSource && m_replacesSource(path)) {
        QMessageBox::warning(this, tr("Export Data Frame"),
            tr("“%1” is a file this frame reads. Choose another name: exporting onto it would replace the data "
               "while it is read.")
                .arg(QFileInfo(path).fileName()));
        return;
    }
    // The base accept() looks at the dialog's own selection, so the completed name has to be put
    // there for its question about replacing to concern the right file.
    if (path != chosen.first())
        selectFile(path);
    // Stored before that question is asked, so the path counts only once the dialog has been
    // accepted.
    m_exportPath = path;
    // The S3 destination starts in the S3 folder anyway; a local export's
    // folder is where the next one starts.
    if (!m_startedInS3)
        lastExportFolder() = QFileInfo(path).absolutePath();
    // Asks before replacing an existing file, then closes.
    QFileDialog::accept();
}

} // namespace vorn
