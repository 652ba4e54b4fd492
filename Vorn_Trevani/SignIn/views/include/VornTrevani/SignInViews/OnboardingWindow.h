#pragma once
// The first window of a user who is not signed in: the header and one main
// button, "Continue", that asks for the sign-in (the account window). It is
// 380 × 450, neither resizable nor minimisable; Return presses Continue.
//
// The window registry shows and closes it (ManagedWindow). When the user
// closes it, nothing else is open to go on with: closedByUser() asks the
// application to quit.
//
// Main thread only. One for the life of the process.

#include "VornTrevani/Shell/WindowManager.h"

#include <QWidget>

class QMenuBar;

namespace vorn {

class OnboardingMainButton;

class OnboardingWindow final : public QWidget, public ManagedWindow {
    Q_OBJECT

public:
    explicit OnboardingWindow(QWidget* parent = nullptr);

    void showWindow(bool activate) override;
    void close() override;
    [[nodiscard]] bool isVisible() const override { return QWidget::isVisible(); }

    [[nodiscard]] OnboardingMainButton* continueButton() const noexcept { return m_continue; }
    // The onboarding menu bar, above the content (the window grows by its height).
    void installMenuBar(QMenuBar* menuBar);

signals:
    void continueRequested();
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    OnboardingMainButton* m_continue;
    bool m_closingOnRequest = false;
};

} // namespace vorn
