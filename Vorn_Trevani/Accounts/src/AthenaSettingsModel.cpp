/*
 * Presents one row per Athena region setting, with the region, its workgroup and its S3 location
 * as columns. Content arrives only through setContent, which swaps the settings and both option
 * lists in one reset; the choices for a cell are looked up in those lists by region code. An edit
 * does not alter the rows: setData turns it into a signal, and a new value shows once setContent
 * is called with it.
 */
#include "VornTrevani/Accounts/AthenaSettingsModel.h"

#include "VornTrevani/Accounts/AwsAccountDetailForm.h"

namespace vorn {

// Keeps a stored value selectable when the listing lacks it. With listed [a, b], stored c gives
// [a, b, c], while stored a or an empty text gives [a, b].
QStringList choicesWithStored(const QStringList& listed, const QString& stored)
{
    QStringList choices = listed;
    if (!stored.isEmpty() && !choices.contains(stored))
        choices.append(stored);
    return choices;
}

AthenaSettingsModel::AthenaSettingsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void AthenaSettingsModel::setContent(const QList<AthenaRegionSetting>& settings, const RegionLists& workgroupsByRegion,
    const RegionLists& s3LocationsByRegion)
{
    beginResetModel();
    m_settings = settings;
    m_workgroups = workgroupsByRegion;
    m_locations = s3LocationsByRegion;
    endResetModel();
}

int AthenaSettingsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_settings.size());
}

int AthenaSettingsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

// The row must be valid, as it indexes m_settings unchecked; data tests its index before calling.
// A region missing from a map yields an empty list, so the stored value, if there is one, is then
// the sole choice.
QStringList AthenaSettingsModel::choices(int row, int column) const
{
    const AthenaRegionSetting& setting = m_settings[row];
    if (column == workgroupColumn)
        return choicesWithStored(m_workgroups.value(setting.region), setting.workgroup);
    if (column == s3LocationColumn)
        return choicesWithStored(m_locations.value(setting.region), setting.s3Location);
    return {};
}

QVariant AthenaSettingsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AthenaRegionSetting& setting = m_settings[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        switch (index.column()) {
        case regionColumn: return awsRegionName(setting.region);
        case workgroupColumn: return setting.workgroup;
        case s3LocationColumn: return setting.s3Location;
        default: return {};
        }
    case choicesRole:
        return choices(index.row(), index.column());
    // The raw code is given for whichever column is asked, since the region column displays a name
    // instead.
    case regionCodeRole:
        return setting.region;
    default:
        return {};
    }
}

QVariant AthenaSettingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case regionColumn: return tr("Region");
    case workgroupColumn: return tr("Workgroup");
    case s3LocationColumn: return tr("S3 Output Bucket");
    default: return {};
    }
}

Qt::ItemFlags AthenaSettingsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (index.column() != regionColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool AthenaSettingsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const QString title = value.toString();
    if (title.isEmpty() || index.column() == regionColumn)
        return false;
    const QString region = m_settings[index.row()].region;
    if (index.column() == workgroupColumn)
        emit workgroupChosen(region, title);
    else
        emit s3LocationChosen(region, title);
    // True means the choice was passed on, not that m_settings changed, so no dataChanged is
    // emitted here.
    return true;
}

} // namespace vorn
