#include "VornTrevani/FeedbackViews/FeedbackAttachmentList.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

FeedbackAttachmentList::FeedbackAttachmentList(QWidget* parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("feedbackAttachments"));
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
}

void FeedbackAttachmentList::addFiles(const QStringList& paths)
{
    bool added = false;
    for (const QString& path : paths) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        const bool listed = std::any_of(m_attachments.cbegin(), m_attachments.cend(),
                                        [&](const FeedbackAttachment& attachment) { return attachment.path == absolute; });
        if (listed || absolute.isEmpty())
            continue;
        m_attachments.append({absolute});
        added = true;
    }
    if (!added)
        return;
    rebuild();
    emit attachmentsChanged();
}

void FeedbackAttachmentList::removeAt(qsizetype index)
{
    if (index < 0 || index >= m_attachments.size())
        return;
    m_attachments.removeAt(index);
    rebuild();
    emit attachmentsChanged();
}

void FeedbackAttachmentList::clear()
{
    if (m_attachments.isEmpty())
        return;
    m_attachments.clear();
    rebuild();
    emit attachmentsChanged();
}

QList<QWidget*> FeedbackAttachmentList::rows() const
{
    QList<QWidget*> widgets;
    for (int i = 0; i < m_rows->count(); ++i)
        if (QWidget* widget = m_rows->itemAt(i)->widget())
            widgets.append(widget);
    return widgets;
}

void FeedbackAttachmentList::rebuild()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    static const QMimeDatabase mimeTypes;
    for (qsizetype index = 0; index < m_attachments.size(); ++index) {
        const QFileInfo file(m_attachments.at(index).path);
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLabel(row);
        const QString kind = mimeTypes.mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension).comment();
        // The size as the file is now; Submit reads it again.
        const QString size = file.isFile() ? QLocale().formattedDataSize(file.size()) : tr("not a file");
        //: An attachment's row: the file name, then its kind and size in grey.
        name->setText(tr("%1  <span style='color: gray'>%2 · %3</span>")
                          .arg(file.fileName().toHtmlEscaped(), kind.toHtmlEscaped(), size.toHtmlEscaped()));
        name->setToolTip(file.filePath());
        layout->addWidget(name, 1);
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removeAttachment"));
        remove->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), palette().color(QPalette::PlaceholderText)));
        remove->setAutoRaise(true);
        remove->setAccessibleName(tr("Remove %1").arg(file.fileName()));
        remove->setToolTip(tr("Remove"));
        connect(remove, &QToolButton::clicked, this, [this, index] { removeAt(index); });
        layout->addWidget(remove);
        m_rows->addWidget(row);
    }
}

} // namespace vorn
