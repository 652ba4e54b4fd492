#pragma once
// What the AWS profile import sheet shows and allows, headless: the profiles
// of the user's AWS files (the credentials file, then the configuration
// file; AWS_SHARED_CREDENTIALS_FILE and AWS_CONFIG_FILE are honoured), the
// selected one, whether Import is enabled and whether the session-token
// warning shows. The files are read once, on load(); a file that cannot be
// read is named in problemText() and adds no profile. The keys stay in the
// model (never shown: the rows show profile names).
//
// Main thread only.

#include <QAbstractListModel>

#include <optional>
#include <vector>

namespace vorn {

struct AwsImportableProfile {
    QString name;
    QString accessKeyId;
    QString secretAccessKey;
    QString sessionToken; // empty when the profile has none
};

class AwsProfileImportModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int selectedRow READ selectedRow WRITE select NOTIFY stateChanged)
    Q_PROPERTY(bool importEnabled READ isImportEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool expiryWarningVisible READ isExpiryWarningVisible NOTIFY stateChanged)
    Q_PROPERTY(QString problemText READ problemText NOTIFY stateChanged)

public:
    explicit AwsProfileImportModel(QObject* parent = nullptr);

    // Reads the files (the users' files when the paths are empty) and
    // selects the profile named "default" (any case), else the first.
    void load(const QString& credentialsFile = {}, const QString& configFile = {});

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    [[nodiscard]] int selectedRow() const noexcept { return m_selected; }
    // −1 (or a row outside the list) selects nothing.
    void select(int row);
    [[nodiscard]] std::optional<AwsImportableProfile> selectedProfile() const;
    [[nodiscard]] bool isImportEnabled() const { return selectedProfile().has_value(); }
    [[nodiscard]] bool isExpiryWarningVisible() const;
    [[nodiscard]] const QString& problemText() const noexcept { return m_problem; }
    [[nodiscard]] const std::vector<AwsImportableProfile>& profiles() const noexcept { return m_profiles; }

    // "Your session token will not be updated automatically once it expires."
    [[nodiscard]] static QString expiryWarningText();

signals:
    void stateChanged();

private:
    std::vector<AwsImportableProfile> m_profiles;
    int m_selected = -1;
    QString m_problem;
};

} // namespace vorn
