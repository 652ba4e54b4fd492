#pragma once
// What the account sheets reach outside themselves, given by their owner so
// tests answer in place of the user: the alerts, the file chooser, the
// viewer of the setup guides, the AWS files the profile import reads, and
// the usage events.
//
// Main thread only. Nothing here is owned.

#include "VornTrevani/AccountsViews/SetupGuideButton.h"

#include <QString>

#include <functional>

class QWidget;

namespace vorn {

class AlertPresenter;

struct AccountSheetServices {
    // Asks the user; the sheets' alerts (unavailable account, removal,
    // disconnection, failed sign-ins). Required.
    AlertPresenter* alerts = nullptr;
    // A file to open: (parent, caption, name filter) → its path, empty when
    // the user cancelled. A file dialog when empty.
    std::function<QString(QWidget* parent, const QString& caption, const QString& filter)> chooseFile;
    // Opens a setup guide (the desktop's viewer when empty).
    SetupGuideButton::Opener openGuide;
    // The AWS credentials and configuration files (the user's, as the AWS
    // variables name them, when empty).
    QString awsCredentialsFile;
    QString awsConfigFile;
    // Usage events and screens (a successful sign-in, a sign-in sheet
    // shown); none are recorded when empty.
    std::function<void(const QString& event)> trackEvent;
    std::function<void(const QString& screen)> trackScreen;

    // chooseFile, or a file dialog.
    [[nodiscard]] QString chooseFileToOpen(QWidget* parent, const QString& caption, const QString& filter) const;
    void track(const QString& event) const;
    void screen(const QString& name) const;
};

} // namespace vorn
