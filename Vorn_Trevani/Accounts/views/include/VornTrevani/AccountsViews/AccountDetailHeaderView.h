#pragma once
// The header of every account detail sheet: the kind's logo (64 points on
// its backdrop), the sheet's title, and the status line — a spinner while
// connecting, otherwise the status symbol, and the words: "Connected. N
// remote tables" once a connected account's tables are counted, else the
// status's own ("Connected", "Disconnected", "Connecting..."). Under it, in
// small red text, the account's last problem when it has one (a failed
// listing, "MotherDuck is not supported in this version").
//
// Main thread only.

#include "VornTrevani/Accounts/AccountType.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace vorn {

class AccountLogoView;
class StatusSpinner;

class AccountDetailHeaderView : public QWidget {
    Q_OBJECT

public:
    explicit AccountDetailHeaderView(QWidget* parent = nullptr);

    void configure(AccountType type, const QString& title, AccountStatus status, std::optional<int> tableCount,
        const QString& problem = {});

    // The status line's words for a status and count.
    [[nodiscard]] static QString statusLineText(AccountStatus status, std::optional<int> tableCount);

    [[nodiscard]] AccountLogoView* logoView() const noexcept { return m_logo; }
    [[nodiscard]] QLabel* titleLabel() const noexcept { return m_title; }
    [[nodiscard]] QLabel* statusLabel() const noexcept { return m_statusText; }
    [[nodiscard]] QLabel* statusImage() const noexcept { return m_statusImage; }
    [[nodiscard]] StatusSpinner* statusSpinner() const noexcept { return m_spinner; }
    [[nodiscard]] QLabel* problemLabel() const noexcept { return m_problem; }
    [[nodiscard]] AccountStatus status() const noexcept { return m_status; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintStatusImage();

    AccountLogoView* m_logo;
    QLabel* m_title;
    StatusSpinner* m_spinner;
    QLabel* m_statusImage;
    QLabel* m_statusText;
    QLabel* m_problem;
    AccountStatus m_status = AccountStatus::disconnected;
};

} // namespace vorn
