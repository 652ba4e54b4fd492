/*
 * Shows Google projects as a two-column table: the project and the output bucket chosen for it.
 * The content arrives as a whole through setContent(), and the buckets and the selection are
 * looked up by project id, not by row. An edit does not change the table: setData() checks the
 * name and emits bucketChosen().
 */
#include "VornTrevani/Accounts/BigQuerySettingsModel.h"

#include "VornTrevani/Accounts/AthenaSettingsModel.h"

namespace vorn {

BigQuerySettingsModel::BigQuerySettingsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void BigQuerySettingsModel::setContent(std::vector<GoogleProject> projects,
    QMap<QString, std::vector<GoogleCloudStorageBucket>> bucketsByProject,
    QMap<QString, GoogleCloudStorageBucket> selectedBucketByProject)
{
    // Projects, buckets and selections change within one reset, because a row is put together from
    // all three.
    beginResetModel();
    m_projects = std::move(projects);
    m_buckets = std::move(bucketsByProject);
    m_selected = std::move(selectedBucketByProject);
    endResetModel();
}

int BigQuerySettingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_projects.size());
}

int BigQuerySettingsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QString BigQuerySettingsModel::projectId(int row) const
{
    // The row is not checked here, so callers validate the index first.
    return QString::fromStdString(m_projects[size_t(row)].projectId);
}

QStringList BigQuerySettingsModel::offeredNames(int row) const
{
    QStringList names;
    // A project without an entry in the map gives an empty list, which the rest of the model reads
    // as "no buckets".
    for (const GoogleCloudStorageBucket& bucket : m_buckets.value(projectId(row)))
        names.append(QString::fromStdString(bucket.name));
    return names;
}

QVariant BigQuerySettingsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const QString id = projectId(row);
    const QStringList offered = offeredNames(row);
    // The selection may name a bucket that is no longer offered. It is still shown as long as the
    // project offers at least one bucket.
    const QString selected = m_selected.contains(id) ? QString::fromStdString(m_selected.value(id).name) : QString();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        if (index.column() == projectColumn)
            return QString::fromStdString(m_projects[size_t(row)].name);
        if (offered.isEmpty())
            return tr("No buckets available");
        return selected;
    case choicesRole:
        // Only the bucket column has choices. The stored name goes in beside the offered ones.
        return index.column() == bucketColumn && !offered.isEmpty() ? choicesWithStored(offered, selected) : QStringList();
    case projectIdRole:
        return id;
    case hasBucketsRole:
        return !offered.isEmpty();
    default:
        return {};
    }
}

QVariant BigQuerySettingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case projectColumn: return tr("Project");
    case bucketColumn: return tr("Output Bucket");
    default: return {};
    }
}

Qt::ItemFlags BigQuerySettingsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    // Matches setData(): a project that offers no bucket has no name that could be accepted.
    if (index.column() == bucketColumn && !offeredNames(index.row()).isEmpty())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool BigQuerySettingsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || index.column() != bucketColumn
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const QString name = value.toString();
    // Only an offered name passes, so a stored bucket that is no longer offered cannot be chosen
    // again.
    if (name.isEmpty() || !offeredNames(index.row()).contains(name))
        return false;
    // m_selected stays as it is; a new selection shows once setContent() brings it.
    emit bucketChosen(projectId(index.row()), name);
    return true;
}

} // namespace vorn
