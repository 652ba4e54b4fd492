#include "VornTrevani/AccountsViews/AwsSignInSheet.h"

#include "VornTrevani/Accounts/AwsAccountDetailForm.h"
#include "VornTrevani/AccountsViews/AccountFormView.h"
#include "VornTrevani/AccountsViews/AccountStatusLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

AwsSignInSheet::AwsSignInSheet(AwsAccount& account, QWidget* parent, bool replacingKeys)
    : QDialog(parent)
    , m_form(new AwsSignInForm(account, replacingKeys ? AwsSignInForm::Purpose::replacing : AwsSignInForm::Purpose::connecting, this))
    , m_accessKey(new QLineEdit(this))
    , m_secretKey(new QLineEdit(this))
    , m_sessionToken(new QLineEdit(this))
    , m_error(new QLabel(this))
    , m_connect(new QPushButton(tr("Connect"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("awsSignInSheet"));
    setWindowTitle(replacingKeys ? tr("Replace Access Keys") : tr("Connect using Access Keys"));
    setWindowModality(Qt::WindowModal);
    // 460 points, or what the captions and the 300-point fields need.
    setMinimumWidth(460);

    m_accessKey->setPlaceholderText(tr("Provide your Access Key ID"));
    m_secretKey->setPlaceholderText(tr("Provide your Secret Access Key"));
    m_sessionToken->setPlaceholderText(tr("Provide your Session Token (SSO only)"));
    m_secretKey->setEchoMode(QLineEdit::Password);
    m_sessionToken->setEchoMode(QLineEdit::Password);
    m_accessKey->setObjectName(QStringLiteral("accessKey"));
    m_secretKey->setObjectName(QStringLiteral("secretKey"));
    m_sessionToken->setObjectName(QStringLiteral("sessionToken"));
    auto* form = new AccountFormView(this);
    form->addRow(tr("Access Key ID"), m_accessKey, 300);
    form->addRow(tr("Secret Access Key"), m_secretKey, 300);
    form->addRow(tr("Session Token"), m_sessionToken, 300);

    useSmallFont(*m_error);
    m_error->setWordWrap(true);
    m_error->setObjectName(QStringLiteral("error"));
    useErrorText(*m_error);
    m_error->hide();
    m_connect->setObjectName(QStringLiteral("connect"));
    m_connect->setDefault(true);
    m_cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // The text takes the room while it shows; the buttons keep their size when it does not.
    buttons->addWidget(m_error, 100);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_connect);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(20);
    column->addWidget(form);
    column->addLayout(buttons);

    m_accessKey->setText(m_form->accessKey());
    if (replacingKeys)
        m_connect->setText(tr("Replace"));
    connect(m_accessKey, &QLineEdit::textEdited, m_form, &AwsSignInForm::setAccessKey);
    connect(m_secretKey, &QLineEdit::textEdited, m_form, &AwsSignInForm::setSecretKey);
    connect(m_sessionToken, &QLineEdit::textEdited, m_form, &AwsSignInForm::setSessionToken);
    connect(m_form, &AwsSignInForm::changed, this, &AwsSignInSheet::refresh);
    connect(m_connect, &QPushButton::clicked, m_form, &AwsSignInForm::connectAccount);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_form, &AwsSignInForm::connected, this, [this] {
        emit connected();
        accept();
    });
    refresh();
}

void AwsSignInSheet::refresh()
{
    m_connect->setEnabled(m_form->canConnect());
    m_error->setText(m_form->errorText());
    m_error->setVisible(m_form->isErrorVisible());
}

} // namespace vorn
