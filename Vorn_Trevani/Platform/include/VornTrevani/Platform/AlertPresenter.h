#pragma once
// Modal alerts go through an AlertPresenter handed to whoever needs to ask
// the user, so the window layer shows real dialogs and tests answer from a
// script.
//
// Main thread only.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace vorn {

struct Alert {
    enum class Style { informational, warning, critical };

    Style style = Style::warning;
    QString message;         // the bold first line
    QString informativeText; // the explanation below it; may be empty
    QStringList buttons;     // in order; the first is the default button

    // The buttons every alert shares, in the user's language: a presenter
    // knows the cancelling one by its title.
    static QString okTitle() { return QCoreApplication::translate("vorn::Alert", "OK"); }
    static QString cancelTitle() { return QCoreApplication::translate("vorn::Alert", "Cancel"); }
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;

    // Shows `alert` modally and returns the index in alert.buttons of the
    // button the user chose; -1 when the alert was dismissed without one
    // (callers treat that like the last, cancelling, button).
    virtual int runModal(const Alert& alert) = 0;
};

} // namespace vorn
