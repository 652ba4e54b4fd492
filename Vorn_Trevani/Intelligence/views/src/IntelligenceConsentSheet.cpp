#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/Intelligence/ModelProvisioningCoordinator.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vorn {

namespace {

QPointer<IntelligenceConsentSheet> shownSheet;

QLabel* secondaryLabel(const QString& text, qreal pointSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    label->setFont(font);
    QPalette palette = label->palette();
    QColor secondary = palette.color(QPalette::WindowText);
    secondary.setAlphaF(0.65);
    palette.setColor(QPalette::WindowText, secondary);
    label->setPalette(palette);
    return label;
}

QString destinationText(IntelligenceProvider& provider)
{
    if (provider.storedRoute() == IntelligenceLocalityRoute::remote) {
        if (const std::optional<QUrl> endpoint = provider.endpoint())
            return IntelligenceConsentSheet::tr("Requests are sent to %1 (Cloud, chosen in Settings › Intelligence).")
                .arg(endpoint->host());
        return IntelligenceConsentSheet::tr("Cloud is chosen, but no endpoint is configured: nothing is sent anywhere.");
    }
    return IntelligenceConsentSheet::tr(
        "Requests are processed on this computer by the on-device model (On-Device, chosen in Settings › Intelligence). "
        "Nothing leaves this machine.");
}

} // namespace

IntelligenceConsentSheet::IntelligenceConsentSheet(IntelligenceProvider& provider, ModelProvisioningCoordinator* models,
    QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("intelligenceConsentSheet"));
    setWindowTitle(tr("Vorn Intelligence Features"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(700, 380);

    QLabel* banner = makeBanner();
    auto* title = new QLabel(tr("Vorn Intelligence Features"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setWordWrap(true);
    QLabel* message = secondaryLabel(
        tr("Accelerate your workflow across a variety of tasks with unified, high-quality intelligence models."), 13, this);
    m_destination = secondaryLabel(destinationText(provider), 12, this);
    m_destination->setObjectName(QStringLiteral("intelligenceDestination"));

    auto* column = new QVBoxLayout;
    column->setSpacing(12);
    column->setContentsMargins(24, 24, 24, 6);
    column->addWidget(title);
    column->addWidget(message);
    column->addWidget(m_destination);

    const bool offersDownload = models && provider.storedRoute() != IntelligenceLocalityRoute::remote && models->descriptor()
        && (models->state().kind == ModelInstallState::Kind::notInstalled || models->state().kind == ModelInstallState::Kind::failed);
    if (offersDownload) {
        m_download = new QCheckBox(tr("Download the on-device model now"), this);
        m_download->setObjectName(QStringLiteral("downloadModelNow"));
        m_download->setChecked(true);
        column->addWidget(m_download);
    }

    m_privacy = secondaryLabel(tr("Data and messages are sent for the sole purpose of fulfilling your request. They are never "
                                  "logged, stored, or used to train models of any kind."),
        12, this);
    m_privacy->setObjectName(QStringLiteral("privacyDetails"));
    m_privacy->setVisible(false);
    column->addWidget(m_privacy);
    column->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    QLabel* badge = secondaryLabel(tr("Your data is never stored"), 11, this);
    badge->setWordWrap(false);
    badge->setMinimumWidth(badge->sizeHint().width());
    m_privacyButton = makePrivacyButton();
    connect(m_privacyButton, &QPushButton::toggled, m_privacy, &QWidget::setVisible);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_enable = new QPushButton(tr("Enable"), this);
    m_enable->setDefault(true);
    m_enable->setAutoDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_enable, &QPushButton::clicked, this, &QDialog::accept);
    // The privacy badge on a line of its own: beside the buttons it would not fit.
    auto* privacyRow = new QHBoxLayout;
    privacyRow->setSpacing(6);
    privacyRow->addWidget(badge);
    privacyRow->addWidget(m_privacyButton);
    privacyRow->addStretch(1);
    column->addLayout(privacyRow);
    actions->addStretch(1);
    actions->addWidget(m_cancel);
    actions->addWidget(m_enable);
    column->addLayout(actions);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addLayout(column, 1);
}

// The tinted strip at the left with the sparkles.
QLabel* IntelligenceConsentSheet::makeBanner()
{
    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("intelligenceBanner"));
    banner->setFixedWidth(280);
    banner->setAlignment(Qt::AlignCenter);
    banner->setAutoFillBackground(true);
    QPalette bannerPalette = banner->palette();
    QColor accent = bannerPalette.color(QPalette::Highlight);
    accent.setAlphaF(0.18);
    bannerPalette.setColor(QPalette::Window, accent);
    banner->setPalette(bannerPalette);
    const QColor symbol = symbolColor();
    banner->setPixmap(symbolIcon(QStringLiteral("sparkles"), symbol, QSize(48, 48)).pixmap(48, 48));
    return banner;
}

// The "i" that shows and hides the privacy details.
QPushButton* IntelligenceConsentSheet::makePrivacyButton()
{
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("privacyButton"));
    button->setIcon(hasSymbol(QStringLiteral("info.circle"))
            ? symbolIcon(QStringLiteral("info.circle"), symbolColor(), QSize(14, 14))
            : style()->standardIcon(QStyle::SP_MessageBoxInformation));
    button->setIconSize(QSize(14, 14));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tr("Data & Privacy"));
    button->setAccessibleName(tr("Data & Privacy"));
    button->setCheckable(true);
    return button;
}

QColor IntelligenceConsentSheet::symbolColor() const
{
    QColor symbol = palette().color(QPalette::WindowText);
    symbol.setAlphaF(0.5);
    return symbol;
}

bool IntelligenceActivationGate::requireEnabled(QWidget* host, IntelligenceProvider& provider, ModelProvisioningCoordinator* models,
    std::function<void()> then)
{
    if (provider.isEnabled())
        return true;
    if (!host || shownSheet)
        return false;
    auto* sheet = new IntelligenceConsentSheet(provider, models, host->window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    shownSheet = sheet;
    QObject::connect(sheet, &QDialog::finished, sheet, [sheet, &provider, models, then = std::move(then)](int result) {
        // Answered: the next call may ask again, while this sheet goes away.
        shownSheet = nullptr;
        if (result != QDialog::Accepted)
            return;
        // Consent first: the repeated operation passes the gate.
        provider.setEnabled(true);
        if (models && sheet->downloadCheckbox() && sheet->downloadCheckbox()->isChecked())
            models->download();
        if (then)
            then();
    });
    sheet->open();
    return false;
}

IntelligenceConsentSheet* IntelligenceActivationGate::presented() { return shownSheet.data(); }

} // namespace vorn
