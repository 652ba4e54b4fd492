#pragma once
// An AlertPresenter for tests: answers each alert with the next scripted
// button title and records every alert it was shown, so a test states which
// alerts it expects and what the user chooses.
//
// An alert with no scripted answer left, or whose buttons lack the scripted
// title, is a test failure: it is reported with a warning (which the test
// harness turns into a failure) and answered -1, the cancelling answer.

#include "VornTrevani/Platform/AlertPresenter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vorn {

class ScriptedAlertPresenter : public AlertPresenter {
public:
    ScriptedAlertPresenter() = default;
    explicit ScriptedAlertPresenter(QStringList answers)
        : m_answers(std::move(answers))
    {
    }

    // Appends the title of the button to choose for the next unanswered alert.
    void answer(const QString& buttonTitle) { m_answers.append(buttonTitle); }

    int runModal(const Alert& alert) override
    {
        m_presented.append(alert);
        if (m_answers.isEmpty()) {
            qWarning("Unexpected alert \"%s\": no scripted answer", qUtf8Printable(alert.message));
            return -1;
        }
        const QString title = m_answers.takeFirst();
        const qsizetype index = alert.buttons.indexOf(title);
        if (index < 0) {
            qWarning("Alert \"%s\" has no button \"%s\" (buttons: %s)", qUtf8Printable(alert.message),
                     qUtf8Printable(title), qUtf8Printable(alert.buttons.join(QStringLiteral(", "))));
            return -1;
        }
        return int(index);
    }

    [[nodiscard]] const QList<Alert>& presented() const noexcept { return m_presented; }
    [[nodiscard]] qsizetype unansweredCount() const noexcept { return m_answers.size(); }

private:
    QStringList m_answers;
    QList<Alert> m_presented;
};

} // namespace vorn
