#pragma once
// The sheet that imports an AWS profile: "Import Credentials from AWS
// Profile", the profiles of the user's AWS files (credentials, then
// configuration) by name — the one named "default" selected, else the first
// — and, for a profile with a session token, "Your session token will not be
// updated automatically once it expires." Import (Return) hands the chosen
// profile to the owner (profileChosen) and closes; it is disabled while no
// profile is selected. A file that cannot be read is named under the list.
// The files are read once, when the sheet is made; never written.
//
// Main thread only. A window-modal dialog over the AWS account's sheet.

#include "VornTrevani/Accounts/AwsProfileImportModel.h"

#include <QDialog>

class QLabel;
class QListView;
class QPushButton;

namespace vorn {

class AwsProfileImportSheet final : public QDialog {
    Q_OBJECT

public:
    // The files' paths: the user's (as the AWS variables name them) when empty.
    explicit AwsProfileImportSheet(const QString& credentialsFile = {}, const QString& configFile = {}, QWidget* parent = nullptr);

    [[nodiscard]] AwsProfileImportModel& model() const noexcept { return *m_model; }
    [[nodiscard]] QListView* list() const noexcept { return m_list; }
    [[nodiscard]] QLabel* expiryWarning() const noexcept { return m_warning; }
    [[nodiscard]] QLabel* problemLabel() const noexcept { return m_problem; }
    [[nodiscard]] QPushButton* importButton() const noexcept { return m_import; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }

signals:
    void profileChosen(const vorn::AwsImportableProfile& profile);

private:
    void refresh();

    AwsProfileImportModel* m_model;
    QListView* m_list;
    QLabel* m_warning;
    QLabel* m_problem;
    QPushButton* m_import;
    QPushButton* m_cancel;
};

} // namespace vorn
