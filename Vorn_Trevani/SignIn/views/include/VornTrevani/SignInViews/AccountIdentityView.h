#pragma once
// The signed-in user's card: an avatar, the display name, the e-mail
// address and a "Logout" link. It holds nothing but its labels: its host
// calls configure() with the current user whenever it shows the card, and
// decides what Logout does (the shell asks the quit's questions first).
// Without a user both lines are empty and Logout is hidden.
//
// Main thread only.

#include "VornTrevani/SignIn/SignInSession.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace vorn {

class AccountIdentityView final : public QWidget {
    Q_OBJECT

public:
    explicit AccountIdentityView(QWidget* parent = nullptr);

    void configure(const std::optional<SignInUser>& user);

    [[nodiscard]] QLabel* nameLabel() const noexcept { return m_name; }
    [[nodiscard]] QLabel* emailLabel() const noexcept { return m_email; }
    [[nodiscard]] QPushButton* logoutButton() const noexcept { return m_logout; }

signals:
    void logoutRequested();

private:
    QLabel* m_name;
    QLabel* m_email;
    QPushButton* m_logout;
};

} // namespace vorn
