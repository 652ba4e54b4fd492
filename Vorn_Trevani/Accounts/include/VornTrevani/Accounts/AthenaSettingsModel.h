#pragma once
// The Athena settings table of an AWS account's detail sheet: one row per
// searchable region's setting (in the account's order) with the region's
// name, its workgroup and its S3 output location. The two last columns are
// choices: the values listed for the region (choicesRole), followed by the
// stored value when the last listing did not return it, so a stored choice
// stays visible and selected. Choosing (setData) reports the choice
// (workgroupChosen, s3LocationChosen); the model does not change until its
// owner fills it again from the account.
//
// Main thread only.

#include "VornTrevani/Accounts/AwsAccount.h"

#include <QAbstractTableModel>

namespace vorn {

class AthenaSettingsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { regionColumn, workgroupColumn, s3LocationColumn, columnCount_ };
    enum Role { choicesRole = Qt::UserRole + 1, regionCodeRole };

    explicit AthenaSettingsModel(QObject* parent = nullptr);

    void setContent(const QList<AthenaRegionSetting>& settings, const RegionLists& workgroupsByRegion,
        const RegionLists& s3LocationsByRegion);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A non-empty title in a choice column reports the choice.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void workgroupChosen(const QString& region, const QString& workgroup);
    void s3LocationChosen(const QString& region, const QString& location);

private:
    [[nodiscard]] QStringList choices(int row, int column) const;

    QList<AthenaRegionSetting> m_settings;
    RegionLists m_workgroups;
    RegionLists m_locations;
};

// The listed values followed by `stored` when it is not empty and not among them.
[[nodiscard]] QStringList choicesWithStored(const QStringList& listed, const QString& stored);

} // namespace vorn
