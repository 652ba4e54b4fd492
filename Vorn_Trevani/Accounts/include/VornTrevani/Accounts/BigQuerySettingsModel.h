#pragma once
// The BigQuery settings table of a Google account's detail sheet: one row per
// searchable project (in the account's order) with the project's name and its
// output bucket. The bucket column is a choice among the buckets offered for
// the project (choicesRole; the chosen bucket is appended when it is no longer
// offered, so it stays visible and selected); a project without offered
// buckets shows "No buckets available" and cannot be edited. Choosing
// (setData) reports the choice (bucketChosen); the model does not change
// until its owner fills it again from the account.
//
// Main thread only.

#include <VornCore/Catalogs/GoogleCatalog.h>

#include <QAbstractTableModel>
#include <QMap>

#include <vector>

namespace vorn {

class BigQuerySettingsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { projectColumn, bucketColumn, columnCount_ };
    enum Role { choicesRole = Qt::UserRole + 1, projectIdRole, hasBucketsRole };

    explicit BigQuerySettingsModel(QObject* parent = nullptr);

    void setContent(std::vector<GoogleProject> projects, QMap<QString, std::vector<GoogleCloudStorageBucket>> bucketsByProject,
        QMap<QString, GoogleCloudStorageBucket> selectedBucketByProject);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void bucketChosen(const QString& projectId, const QString& bucketName);

private:
    [[nodiscard]] QString projectId(int row) const;
    [[nodiscard]] QStringList offeredNames(int row) const;

    std::vector<GoogleProject> m_projects;
    QMap<QString, std::vector<GoogleCloudStorageBucket>> m_buckets;
    QMap<QString, GoogleCloudStorageBucket> m_selected;
};

} // namespace vorn
