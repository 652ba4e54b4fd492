#pragma once
// The sheet that connects an AWS account with access keys: the access key ID,
// the secret access key and, for SSO credentials, the session token (both
// masked), bound to an AwsSignInForm. Connect (Return) is enabled once both
// keys are typed and no test runs; the keys are validated with AWS and
// stored only when accepted — the sheet then closes and tells its owner
// (connected); refused keys show "Credentials are invalid." until a field
// changes. Cancel closes the sheet; a test already running still ends in
// the account. To replace the keys of an account ("Replace Access Keys"):
// the stored access key ID fills its field, accepted keys take the place of
// the stored ones (regions and settings stay) and refused keys change
// nothing (AwsSignInForm::Purpose).
//
// Main thread only. A window-modal dialog over the AWS account's sheet.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vorn {

class AwsAccount;
class AwsSignInForm;

class AwsSignInSheet final : public QDialog {
    Q_OBJECT

public:
    explicit AwsSignInSheet(AwsAccount& account, QWidget* parent = nullptr, bool replacingKeys = false);

    [[nodiscard]] AwsSignInForm& form() const noexcept { return *m_form; }
    [[nodiscard]] QLineEdit* accessKeyField() const noexcept { return m_accessKey; }
    [[nodiscard]] QLineEdit* secretKeyField() const noexcept { return m_secretKey; }
    [[nodiscard]] QLineEdit* sessionTokenField() const noexcept { return m_sessionToken; }
    [[nodiscard]] QLabel* errorLabel() const noexcept { return m_error; }
    [[nodiscard]] QPushButton* connectButton() const noexcept { return m_connect; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }

signals:
    void connected();

private:
    void refresh();

    AwsSignInForm* m_form;
    QLineEdit* m_accessKey;
    QLineEdit* m_secretKey;
    QLineEdit* m_sessionToken;
    QLabel* m_error;
    QPushButton* m_connect;
    QPushButton* m_cancel;
};

} // namespace vorn
