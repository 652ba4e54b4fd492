#pragma once
// The sheet in which the user enables the intelligence features once: what
// they do, where requests go (this computer with On-Device, once its model
// is downloaded; the configured endpoint with Cloud; nowhere without one,
// nor On-Device in a build without a model, which says what to set up
// instead), and — On-Device, with a model configured but not on the
// disk — the offer to download it now.
//
// 700 × 380: the banner column (280 wide) at the left; at the right the
// title, the message, what the requests do, the action row (the privacy
// badge with its "i", whose popover tells the data policy, then Cancel and
// Enable) and the legal line under it. "Enable" (Return) accepts, "Cancel"
// (Escape) rejects; the sheet itself changes no setting:
// IntelligenceActivationGate does.
//
// Main thread.

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace vorn {

class IntelligenceProvider;
class ModelProvisioningCoordinator;
class Popover;

class IntelligenceConsentSheet final : public QDialog {
    Q_OBJECT

public:
    IntelligenceConsentSheet(IntelligenceProvider& provider, ModelProvisioningCoordinator* models, QWidget* parent = nullptr);

    [[nodiscard]] QLabel* destinationLabel() const noexcept { return m_destination; }
    // None when there is no model to offer.
    [[nodiscard]] QCheckBox* downloadCheckbox() const noexcept { return m_download; }
    [[nodiscard]] QPushButton* enableButton() const noexcept { return m_enable; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }
    [[nodiscard]] QLabel* privacyBadge() const noexcept { return m_badge; }
    [[nodiscard]] QLabel* legalLine() const noexcept { return m_legal; }
    // The "i" beside the badge, and the popover it opens and closes.
    [[nodiscard]] QToolButton* privacyButton() const noexcept;
    [[nodiscard]] Popover* privacyPopover() const noexcept { return m_privacy; }

private:
    QLabel* makeBanner();
    Popover* makePrivacyPopover();
    [[nodiscard]] QColor symbolColor() const;
    QLabel* m_destination;
    QCheckBox* m_download = nullptr;
    QPushButton* m_enable;
    QPushButton* m_cancel;
    QLabel* m_badge;
    QLabel* m_legal;
    Popover* m_privacy;
};

// The one check in front of the intelligence features: true when they are
// enabled; otherwise shows the consent sheet over `host` and returns false,
// and after "Enable" stores the consent, starts the offered download when
// it was kept ticked, and runs `then`. "Cancel" drops `then`.
class IntelligenceActivationGate {
public:
    static bool requireEnabled(QWidget* host, IntelligenceProvider& provider, ModelProvisioningCoordinator* models,
        std::function<void()> then);
    // The sheet shown now, if any (tests).
    [[nodiscard]] static IntelligenceConsentSheet* presented();
};

} // namespace vorn
