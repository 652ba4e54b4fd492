#pragma once
// The header the onboarding and sign-in windows share: the application's
// icon at 120 × 120, "Welcome To", "Vorn Trevani" and "Version <version>"
// ("Unknown" when the application has no version).
//
// Main thread only.

#include <QWidget>

namespace vorn {

class SignInHeader final : public QWidget {
    Q_OBJECT

public:
    explicit SignInHeader(QWidget* parent = nullptr);

    // "Version " and the version, or "Unknown" for an empty one.
    [[nodiscard]] static QString versionLine(const QString& version);
};

} // namespace vorn
