/*
 * Offers the AWS profiles found in a credentials file and a config file as a Qt list and remembers
 * which one is selected. load() replaces the rows and the problem text, then chooses a first row
 * through select(), which emits stateChanged(). The selected profile and the expiry warning are
 * worked out from that row at each call, so they follow it without being stored.
 */
#include "VornTrevani/Accounts/AwsProfileImportModel.h"

#include <VornCore/Catalogs/AwsCatalog.h>

#include <QFile>

namespace vorn {

AwsProfileImportModel::AwsProfileImportModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

QString AwsProfileImportModel::expiryWarningText()
{
    return tr("Your session token will not be updated automatically once it expires.");
}

void AwsProfileImportModel::load(const QString& credentialsFile, const QString& configFile)
{
    const std::filesystem::path credentials = credentialsFile.isEmpty()
        ? awsSharedCredentialsPath()
        : std::filesystem::path(QFile::encodeName(credentialsFile).toStdString());
    const std::filesystem::path config
        = configFile.isEmpty() ? awsConfigPath() : std::filesystem::path(QFile::encodeName(configFile).toStdString());
    const AwsImportableProfiles listing = listAwsImportableProfiles(credentials, config);
    // Both files are read before the reset begins, so only the swap of the members happens between
    // begin and end.
    beginResetModel();
    m_profiles.clear();
    for (const AwsProfileCredentials& profile : listing.profiles)
        m_profiles.push_back({QString::fromStdString(profile.profile), QString::fromStdString(profile.accessKeyId),
            QString::fromStdString(profile.secretAccessKey), QString::fromStdString(profile.sessionToken)});
    QStringList problems;
    for (const std::string& problem : listing.problems)
        problems.append(QString::fromStdString(problem));
    m_problem = problems.join(u'\n');
    endResetModel();
    // Falls back to the first row, or to -1 for an empty list. The first name equal to "default"
    // in upper or lower case wins over that.
    int initial = m_profiles.empty() ? -1 : 0;
    for (size_t row = 0; row < m_profiles.size(); ++row) {
        if (m_profiles[row].name.toLower() == u"default") {
            initial = int(row);
            break;
        }
    }
    m_selected = -2; // so that select() always reports the new state
    select(initial);
}

int AwsProfileImportModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_profiles.size());
}

QVariant AwsProfileImportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_profiles[size_t(index.row())].name;
    return {};
}

// A row outside the list becomes -1: with three profiles, select(7) clears the selection. Choosing
// the current row again emits nothing.
void AwsProfileImportModel::select(int row)
{
    if (row < 0 || row >= int(m_profiles.size()))
        row = -1;
    if (row == m_selected)
        return;
    m_selected = row;
    emit stateChanged();
}

std::optional<AwsImportableProfile> AwsProfileImportModel::selectedProfile() const
{
    if (m_selected < 0 || m_selected >= int(m_profiles.size()))
        return std::nullopt;
    return m_profiles[size_t(m_selected)];
}

bool AwsProfileImportModel::isExpiryWarningVisible() const
{
    const std::optional<AwsImportableProfile> profile = selectedProfile();
    // Without a selection or a session token there is no warning.
    return profile && !profile->sessionToken.isEmpty();
}

} // namespace vorn
