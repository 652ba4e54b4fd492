#pragma once
// The application's alerts as modal message boxes: the style picks the icon,
// the first button is the default one, Escape answers the button named
// "Cancel" when there is one (else dismisses, answering -1).
//
// Main thread only.

#include "VornTrevani/Platform/AlertPresenter.h"

#include <QPointer>

class QWidget;

namespace vorn {

class DialogAlertPresenter final : public AlertPresenter {
public:
    // The alerts are modal to `parent`'s window when given (else to the
    // application); `parentOf()` may pick the active window at each alert.
    explicit DialogAlertPresenter(QWidget* parent = nullptr);

    int runModal(const Alert& alert) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace vorn
