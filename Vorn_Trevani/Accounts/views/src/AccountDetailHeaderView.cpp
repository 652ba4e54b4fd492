/*
 * Lays out the logo, title, status line and problem text of an account and redraws them from the
 * values handed to configure. The status is also kept in m_status, so that the status image can be
 * painted again when the palette changes, without a new call from the owner. The constructor ends
 * with a configure call of its own, so the header shows a complete state before its owner supplies
 * one.
 */
#include "VornTrevani/AccountsViews/AccountDetailHeaderView.h"

#include "VornTrevani/AccountsViews/AccountLogo.h"
#include "VornTrevani/AccountsViews/AccountStatusLook.h"
#include "VornTrevani/ControlsViews/StatusSpinner.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vorn {

AccountDetailHeaderView::AccountDetailHeaderView(QWidget* parent)
    : QWidget(parent)
    , m_logo(new AccountLogoView(64, 12, 6, this))
    , m_title(new QLabel(this))
    , m_spinner(new StatusSpinner(13, this))
    , m_statusImage(new QLabel(this))
    , m_statusText(new QLabel(this))
    , m_problem(new QLabel(this))
{
    // The title grows in proportion to the font in use: a base of 13 points gives 17, one of 10
    // gives about 13.1.
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 17.0 / 13.0);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setObjectName(QStringLiteral("accountTitle"));
    useSmallFont(*m_statusText);
    m_statusText->setObjectName(QStringLiteral("accountStatus"));
    m_statusImage->setFixedSize(13, 13);
    useSmallFont(*m_problem);
    m_problem->setWordWrap(true);
    m_problem->setAlignment(Qt::AlignCenter);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problem->setObjectName(QStringLiteral("accountProblem"));
    m_problem->hide();

    // Spinner and image share one place, since a hidden widget takes no room in the layout; the
    // stretches on both sides keep the row centred whichever shows.
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(4);
    statusRow->addStretch(1);
    statusRow->addWidget(m_spinner);
    statusRow->addWidget(m_statusImage);
    statusRow->addWidget(m_statusText);
    statusRow->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_logo, 0, Qt::AlignHCenter);
    column->addSpacing(4); // 12 after the logo
    column->addWidget(m_title);
    column->addLayout(statusRow);
    column->addWidget(m_problem);
    configure(AccountType::aws, QString(), AccountStatus::disconnected, std::nullopt);
}

// The count matters only while connected, and its presence is tested, not its value: a count of 0
// still reads "Connected. 0 remote tables", while a count given with another status is ignored.
QString AccountDetailHeaderView::statusLineText(AccountStatus status, std::optional<int> tableCount)
{
    if (status == AccountStatus::connected && tableCount)
        return tr("Connected. %n remote tables", nullptr, *tableCount);
    return displayText(status);
}

void AccountDetailHeaderView::configure(
    AccountType type, const QString& title, AccountStatus status, std::optional<int> tableCount, const QString& problem)
{
    m_logo->setAccountType(type);
    m_title->setText(title);
    // Must be stored before paintStatusImage below, which reads the status from the member.
    m_status = status;
    const bool connecting = status == AccountStatus::connecting;
    m_spinner->setVisible(connecting);
    m_statusImage->setVisible(!connecting);
    paintStatusImage();
    m_statusText->setText(statusLineText(status, tableCount));
    useSecondaryText(*m_statusText);
    m_problem->setText(problem);
    useErrorText(*m_problem);
    m_problem->setVisible(!problem.isEmpty());
}

// A status without a symbol gets an empty pixmap, which clears the image of the status before it.
void AccountDetailHeaderView::paintStatusImage()
{
    const QString symbol = statusSymbolName(m_status);
    m_statusImage->setPixmap(symbol.isEmpty() ? QPixmap()
                                              : symbolPixmap(symbol, QSize(13, 13), statusTint(m_status, palette()),
                                                  devicePixelRatioF()));
    m_statusImage->setAccessibleName(displayText(m_status));
}

void AccountDetailHeaderView::changeEvent(QEvent* event)
{
    // The tint is painted into the pixmap, so a new palette does not reach it until it is drawn
    // again.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        paintStatusImage();
}

} // namespace vorn
