/*
 * Answers modal alerts from a queue of scripted button titles and records each alert presented. It
 * returns the button's index, or -1 with a warning.
 */
#include "VornTrevani/Platform/ScriptedAlertPresenter.h"

#include <QtGlobal>

namespace vorn {

int ScriptedAlertPresenter::runModal(const Alert& alert)
{
    m_presented.append(alert);
    if (m_answers.isEmpty()) {
        qWarning("Unexpected alert \"%s\": no scripted answer", qUtf8Printable(alert.message));
        return -1;
    }
    // Taken off the queue before the lookup, so an answer that names no button is used up too.
    const QString title = m_answers.takeFirst();
    const qsizetype index = alert.buttons.indexOf(title);
    if (index < 0) {
        qWarning("Alert \"%s\" has no button \"%s\" (buttons: %s)", qUtf8Printable(alert.message),
                 qUtf8Printable(title), qUtf8Printable(alert.buttons.join(QStringLiteral(", "))));
        return -1;
    }
    return int(index);
}

} // namespace vorn
