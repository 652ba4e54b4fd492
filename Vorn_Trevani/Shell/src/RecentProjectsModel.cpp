/*
 * Presents the recent projects to Qt views as a flat list with a name, a full path and a shortened
 * folder for a row. It stores no rows: count and data are read from the view model at the time of
 * the call. A change there resets the whole list.
 */
#include "VornTrevani/Shell/RecentProjectsModel.h"

#include "VornTrevani/Shell/RecentDocumentsViewModel.h"

#include <QDir>
#include <QFileInfo>

namespace vorn {

RecentProjectsModel::RecentProjectsModel(RecentDocumentsViewModel& viewModel, QObject* parent)
    : QAbstractListModel(parent)
    , m_viewModel(&viewModel)
{
    connect(&viewModel, &RecentDocumentsViewModel::recentDocumentURLsChanged, this, [this] {
        // The view model has changed by now, so the reset only makes the views read their rows
        // afresh.
        beginResetModel();
        endResetModel();
    });
}

int RecentProjectsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_viewModel)
        return 0;
    return int(m_viewModel->recentDocumentURLs().size());
}

QVariant RecentProjectsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_viewModel)
        return {};
    const QString& path = m_viewModel->recentDocumentURLs().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return projectName(path);
    case Qt::ToolTipRole:
    case pathRole:
        return path;
    case folderRole:
        return abbreviatedFolder(path);
    default:
        return {};
    }
}

QHash<int, QByteArray> RecentProjectsModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(pathRole, "path");
    names.insert(folderRole, "folder");
    return names;
}

QString RecentProjectsModel::projectName(const QString& path)
{
    // Drops the last extension only: plan.v2.vornproj gives plan.v2.
    return QFileInfo(path).completeBaseName();
}

QString RecentProjectsModel::abbreviatedFolder(const QString& path, const QString& home)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString homeFolder = QDir::cleanPath(home.isEmpty() ? QDir::homePath() : home);
    if (folder == homeFolder)
        return QStringLiteral("~");
    // The slash keeps /home/me from matching /home/melon; /home/me/work becomes ~/work.
    if (folder.startsWith(homeFolder + u'/'))
        return u'~' + folder.mid(homeFolder.size());
    return folder;
}

} // namespace vorn
