#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"

#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/Intelligence/ModelProvisioningCoordinator.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

QPointer<IntelligenceConsentSheet> shownSheet;

// The sheet measures its text in logical pixels, as it does its geometry.
QFont sheetFont(const QWidget* widget, int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QLabel* secondaryLabel(const QString& text, int pixels, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(sheetFont(label, pixels));
    QPalette palette = label->palette();
    QColor secondary = palette.color(QPalette::WindowText);
    secondary.setAlphaF(0.65);
    palette.setColor(QPalette::WindowText, secondary);
    label->setPalette(palette);
    return label;
}

// Where the requests go, as this build and these settings have it: never a
// model that is not there.
QString destinationText(IntelligenceProvider& provider)
{
    if (provider.storedRoute() == IntelligenceLocalityRoute::remote) {
        if (const std::optional<QUrl> endpoint = provider.endpoint())
            return IntelligenceConsentSheet::tr("Requests are sent to %1 (Cloud, chosen in Settings \u203a Intelligence).")
                .arg(endpoint->host());
        return IntelligenceConsentSheet::tr("Cloud is chosen, but no endpoint is configured: nothing is sent anywhere. "
                                            "Set one in Settings \u203a Intelligence.");
    }
    if (!provider.configuredModel()) {
        if (const std::optional<QUrl> endpoint = provider.endpoint())
            return IntelligenceConsentSheet::tr(
                "This build has no on-device model: nothing answers on this computer, and nothing is sent anywhere. "
                "To use the assistant, choose Cloud in Settings \u203a Intelligence; requests then go to %1.")
                .arg(endpoint->host());
        return IntelligenceConsentSheet::tr(
            "This build has no on-device model: nothing answers on this computer, and nothing is sent anywhere. "
            "To use the assistant, set a Cloud endpoint and choose Cloud in Settings \u203a Intelligence.");
    }
    if (!provider.isModelInstalled())
        return IntelligenceConsentSheet::tr(
            "Requests are processed on this computer by the on-device model once it is downloaded (On-Device, chosen in "
            "Settings \u203a Intelligence). Nothing leaves this machine.");
    return IntelligenceConsentSheet::tr(
        "Requests are processed on this computer by the on-device model (On-Device, chosen in Settings \u203a Intelligence). "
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
    title->setFont(sheetFont(title, 22, QFont::Bold));
    title->setWordWrap(true);
    QLabel* message = secondaryLabel(
        tr("Accelerate your workflow across a variety of tasks with unified, high-quality intelligence models."), 14, this);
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
    column->addSpacerItem(new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // The action row: the privacy badge and its "i", then the buttons.
    m_badge = secondaryLabel(tr("Your data is never stored"), 12, this);
    m_badge->setObjectName(QStringLiteral("privacyBadge"));
    m_badge->setWordWrap(false);
    m_privacy = makePrivacyPopover();
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_enable = new QPushButton(tr("Enable"), this);
    m_enable->setDefault(true);
    m_enable->setAutoDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_enable, &QPushButton::clicked, this, &QDialog::accept);
    // The keyboard starts on the download's offer, else on Enable (Return
    // enables): not on the policy's "i", which comes first in the row.
    (m_download ? static_cast<QWidget*>(m_download) : m_enable)->setFocus(Qt::OtherFocusReason);
    auto* badgeRow = new QHBoxLayout;
    badgeRow->setSpacing(6);
    badgeRow->addWidget(m_badge);
    badgeRow->addWidget(m_privacy);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    actions->addLayout(badgeRow);
    actions->addStretch(1);
    actions->addWidget(m_cancel);
    actions->addWidget(m_enable);

    // The terms have no page of ours to open: their name is said, not linked.
    m_legal = secondaryLabel(tr("By clicking Enable, you agree to our Terms of Service"), 8, this);
    m_legal->setObjectName(QStringLiteral("legalLine"));
    m_legal->setWordWrap(false);
    m_legal->setAlignment(Qt::AlignHCenter);
    // The legal line sits 5 nearer the buttons it speaks of than the
    // column's spacing would put it.
    auto* closing = new QVBoxLayout;
    closing->setSpacing(12 - 5);
    closing->addLayout(actions);
    closing->addWidget(m_legal);
    column->addLayout(closing);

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

// The "i" that opens the data policy in a popover (a second click closes it).
Popover* IntelligenceConsentSheet::makePrivacyPopover()
{
    auto* popover = new Popover(QStringLiteral("info.circle"), std::nullopt, [this](bool) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("privacyDetails"));
        content->setFixedWidth(290);
        auto* stack = new QVBoxLayout(content);
        stack->setContentsMargins(14, 14, 14, 14);
        stack->setSpacing(10);
        auto* heading = new QLabel(tr("Data & Privacy"), content);
        heading->setFont(sheetFont(heading, 14, QFont::DemiBold));
        // The policy has no page of ours to open: its name is said, not linked.
        QLabel* text = secondaryLabel(tr("Data and messages are sent for the sole purpose of fulfilling your request. They are "
                                         "never logged, stored, or used to train models of any kind, in line with our Privacy "
                                         "Policy."),
            12, content);
        stack->addWidget(heading);
        stack->addWidget(text);
        return content;
    }, this);
    popover->setObjectName(QStringLiteral("privacyPopover"));
    // The policy hangs below the "i", over the sheet's lower edge, where the
    // screen has room for it there.
    connect(popover, &Popover::popoverShown, popover, [popover] {
        QFrame* window = popover->popoverWindow();
        const QToolButton* anchor = popover->button();
        const QPoint bottom = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
        const QRect below(QPoint(bottom.x() - window->width() / 2, bottom.y() + 4), window->size());
        const QScreen* screen = anchor->screen();
        if (!screen || screen->availableGeometry().contains(below))
            window->move(below.topLeft());
    });
    QToolButton* button = popover->button();
    button->setObjectName(QStringLiteral("privacyButton"));
    // A plain symbol beside the badge that a click leaves the keyboard
    // where it was; Tab reaches it too, as every control a pointer can use
    // (Space opens the policy, Escape closes it).
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolTip(tr("Data & Privacy"));
    button->setAccessibleName(tr("Data & Privacy"));
    return popover;
}

QToolButton* IntelligenceConsentSheet::privacyButton() const noexcept { return m_privacy->button(); }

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
