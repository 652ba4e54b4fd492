#include "VornTrevani/AccountsViews/DatabaseAccountSheet.h"

#include "VornTrevani/Accounts/DatabaseAccountForms.h"
#include "VornTrevani/AccountsViews/AccountDetailHeaderView.h"
#include "VornTrevani/AccountsViews/AccountFormView.h"
#include "VornTrevani/AccountsViews/AccountStatusLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

DatabaseAccountSheet::DatabaseAccountSheet(
    ConnectableAccountForm& form, QString title, SetupGuideButton::Opener openGuide, QWidget* parent)
    : QDialog(parent)
    , m_form(form)
    , m_title(std::move(title))
    , m_header(new AccountDetailHeaderView(this))
    , m_formView(new AccountFormView(this))
    , m_name(nullptr)
    , m_error(new QLabel(this))
    , m_connect(new QPushButton(tr("Connect"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
    , m_save(new QPushButton(tr("Save"), this))
    , m_guide(new SetupGuideButton(form.type(), std::move(openGuide), this))
{
    form.setParent(this);
    setWindowTitle(m_title);
    setWindowModality(Qt::WindowModal);
    m_name = makeField(tr("Provide an account name"), form.name(), [this](const QString& text) { m_form.setName(text); });
    m_name->setObjectName(QStringLiteral("name"));
    m_formView->addRow(tr("Name"), m_name, 300);
    m_formView->addSeparator();

    useSmallFont(*m_error);
    m_error->setWordWrap(true);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_error->hide();
    m_connect->setObjectName(QStringLiteral("connect"));
    m_save->setObjectName(QStringLiteral("save"));
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_connect->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_save->setDefault(true);

    auto* stack = new QVBoxLayout;
    stack->setSpacing(12);
    stack->addWidget(m_formView);
    stack->addWidget(m_error);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(m_guide, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    buttons->addWidget(m_connect);
    buttons->addSpacing(16);
    buttons->addWidget(m_cancel);
    buttons->addSpacing(10);
    buttons->addWidget(m_save);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(22);
    column->addWidget(m_header);
    column->addLayout(stack);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_connect, &QPushButton::clicked, &m_form, &ConnectableAccountForm::connectAccount);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] {
        const QString problem = m_form.save();
        if (!problem.isEmpty()) {
            m_error->setText(problem);
            m_error->show();
            return;
        }
        accept();
    });
    connect(&m_form, &AccountDetailForm::changed, this, [this] { refresh(); });
}

QLineEdit* DatabaseAccountSheet::makeField(
    const QString& placeholder, const QString& text, std::function<void(const QString&)> edited, bool secret)
{
    auto* field = new QLineEdit(this);
    field->setPlaceholderText(placeholder);
    field->setText(text);
    if (secret)
        field->setEchoMode(QLineEdit::Password);
    connect(field, &QLineEdit::textEdited, this, [edited = std::move(edited)](const QString& typed) { edited(typed); });
    return field;
}

void DatabaseAccountSheet::refresh()
{
    // The account's last problem, unless the error under the form says it already.
    m_header->configure(m_form.type(), m_title, m_form.headerStatus(), m_form.tableCount(),
        m_form.isErrorVisible() ? QString() : m_form.statusMessage());
    useErrorText(*m_error);
    m_error->setText(m_form.errorText());
    m_error->setVisible(m_form.isErrorVisible());
    m_connect->setEnabled(m_form.canConnect());
}

void DatabaseAccountSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    refresh();
    // No field has the focus when the sheet opens.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        setFocus(Qt::OtherFocusReason);
    });
}

} // namespace vorn
