#pragma once
// How an account's status looks wherever it shows (detail headers, list
// rows): "checkmark.circle.fill" in green when connected, "circle" in the
// secondary text colour when disconnected, a spinner instead of a symbol
// while connecting; and the few colours the account screens share.
//
// Main thread only (GUI).

#include "VornTrevani/Accounts/AccountType.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QWidget;

namespace vorn {

// The symbol of a status; empty while connecting (a spinner shows).
[[nodiscard]] QString statusSymbolName(AccountStatus status);
[[nodiscard]] QColor statusTint(AccountStatus status, const QPalette& palette);
[[nodiscard]] QColor connectedGreen(const QPalette& palette);
[[nodiscard]] QColor errorRed(const QPalette& palette);
[[nodiscard]] QColor secondaryText(const QPalette& palette);

// The small system font (11 of the usual 13 points).
[[nodiscard]] QFont smallFont(const QFont& font);
void useSmallFont(QWidget& widget);
// The widget's `role` colour set to the secondary text colour, or to the error red.
void useSecondaryText(QWidget& widget, QPalette::ColorRole role = QPalette::WindowText);
void useErrorText(QWidget& widget, QPalette::ColorRole role = QPalette::WindowText);

} // namespace vorn
