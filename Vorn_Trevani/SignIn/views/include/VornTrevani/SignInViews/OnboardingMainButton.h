#pragma once
// The wide main button of the onboarding and sign-in forms: the prominent
// variant in the accent colour, the other in the window's button colour;
// while loading, a small spinner before the title. It never disables itself:
// the forms do where they need it.
//
// Main thread only.

#include <QPushButton>

namespace vorn {

class SpinnerView;

class OnboardingMainButton final : public QPushButton {
    Q_OBJECT

public:
    OnboardingMainButton(const QString& title, bool isMain, QWidget* parent = nullptr);

    void setLoading(bool loading);
    [[nodiscard]] bool isLoading() const noexcept { return m_loading; }
    [[nodiscard]] SpinnerView* spinner() const noexcept { return m_spinner; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSpinner();

    SpinnerView* m_spinner;
    bool m_loading = false;
};

} // namespace vorn
