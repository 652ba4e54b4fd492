#pragma once
// The sheet in which the user enables the intelligence features once: what
// they do, where requests go (this computer with On-Device; the configured
// endpoint with Cloud; nowhere without one), and — On-Device, with a model
// configured but not on the disk — the offer to download it now.
//
// "Enable" (Return) accepts, "Cancel" (Escape) rejects; the sheet itself
// changes no setting: IntelligenceActivationGate does.
//
// Main thread.

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vorn {

class IntelligenceProvider;
class ModelProvisioningCoordinator;

class IntelligenceConsentSheet final : public QDialog {
    Q_OBJECT

public:
    IntelligenceConsentSheet(IntelligenceProvider& provider, ModelProvisioningCoordinator* models, QWidget* parent = nullptr);

    [[nodiscard]] QLabel* destinationLabel() const noexcept { return m_destination; }
    // None when there is no model to offer.
    [[nodiscard]] QCheckBox* downloadCheckbox() const noexcept { return m_download; }
    [[nodiscard]] QPushButton* enableButton() const noexcept { return m_enable; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }
    [[nodiscard]] QWidget* privacyDetails() const noexcept { return m_privacy; }
    [[nodiscard]] QPushButton* privacyButton() const noexcept { return m_privacyButton; }

private:
    QLabel* makeBanner();
    QPushButton* makePrivacyButton();
    [[nodiscard]] QColor symbolColor() const;
    QLabel* m_destination;
    QCheckBox* m_download = nullptr;
    QPushButton* m_enable;
    QPushButton* m_cancel;
    QWidget* m_privacy;
    QPushButton* m_privacyButton;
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
