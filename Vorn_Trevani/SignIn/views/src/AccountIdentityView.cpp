/*
 * Builds the whole card in the constructor; afterwards only the two texts and the visibility of
 * the link change, all of them in configure(). A click on the link is passed on as logoutRequested
 * and changes nothing here. The constructor ends by configuring no user, so a card that its host
 * has not filled yet already shows the empty state.
 */
#include "VornTrevani/SignInViews/AccountIdentityView.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

AccountIdentityView::AccountIdentityView(QWidget* parent)
    : QWidget(parent)
    , m_name(new QLabel(this))
    , m_email(new QLabel(this))
    , m_logout(new QPushButton(tr("Logout"), this))
{
    setObjectName(QStringLiteral("accountIdentity"));
    auto* avatar = new QLabel(this);
    avatar->setFixedSize(40, 40);
    avatar->setAlignment(Qt::AlignCenter);
    // Used for the avatar and the e-mail line alike, so both have the same dim shade.
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    avatar->setPixmap(symbolIcon(QStringLiteral("person.fill"), secondary, QSize(24, 24)).pixmap(24, 24));
    QColor backdrop = palette().color(QPalette::WindowText);
    backdrop.setAlphaF(0.1);
    // The colour's name has to carry the alpha: HexArgb writes it, while the default form leaves
    // it out and the backdrop would be opaque.
    avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(backdrop.name(QColor::HexArgb)));
    avatar->setAccessibleName(tr("Account picture"));

    QFont nameFont = m_name->font();
    // Scaled from the font in use, not set outright: a 13 point label gives 18, a 10 point one
    // about 13.8.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 18.0 / 13.0);
    nameFont.setWeight(QFont::DemiBold);
    m_name->setFont(nameFont);
    m_name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_name->setAccessibleName(tr("Account name"));
    QPalette dim = m_email->palette();
    dim.setColor(QPalette::WindowText, secondary);
    m_email->setPalette(dim);
    m_email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_email->setAccessibleName(tr("Account email"));
    QFont logoutFont = m_logout->font();
    logoutFont.setPointSizeF(logoutFont.pointSizeF() * 11.0 / 13.0);
    m_logout->setFont(logoutFont);
    m_logout->setFlat(true);
    m_logout->setCursor(Qt::PointingHandCursor);
    m_logout->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; color: palette(link); text-align: left; }"));
    m_logout->setAccessibleName(tr("Log out of this account"));

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(m_name);
    lines->addWidget(m_email);
    lines->addWidget(m_logout, 0, Qt::AlignLeft);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(avatar, 0, Qt::AlignVCenter);
    // The stretch gives the lines all the width that the fixed 40 of the avatar leaves.
    layout->addLayout(lines, 1);

    connect(m_logout, &QPushButton::clicked, this, &AccountIdentityView::logoutRequested);
    configure(std::nullopt);
}

void AccountIdentityView::configure(const std::optional<SignInUser>& user)
{
    m_name->setText(user ? user->displayName : QString());
    m_email->setText(user ? user->email : QString());
    // A hidden button takes no room in the layout, so no gap stays below the two lines.
    m_logout->setVisible(user.has_value());
}

} // namespace vorn
