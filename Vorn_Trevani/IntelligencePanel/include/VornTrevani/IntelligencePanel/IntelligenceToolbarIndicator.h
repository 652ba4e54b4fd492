#pragma once
// What the assistant's toolbar button shows while a run goes on behind a
// closed panel: nothing, running, a question, a summary or an error. It
// follows the run events of the session host it is given (before that no
// run can have started, so it shows nothing); the button's view reads
// `indicator()` and its icon name and tint. The application keeps one for
// the session, from which each new window's indicator starts.
//
// Main thread.

#include <QColor>
#include <QObject>
#include <QString>

namespace vorn {

class IntelligenceRunEvents;

class IntelligenceToolbarIndicator final : public QObject {
    Q_OBJECT

public:
    enum class Indicator { none, running, question, summary, error };

    explicit IntelligenceToolbarIndicator(QObject* parent = nullptr);
    ~IntelligenceToolbarIndicator() override;

    [[nodiscard]] Indicator indicator() const noexcept { return m_indicator; }
    [[nodiscard]] bool isBackgrounded() const noexcept { return m_isBackgrounded; }
    // Follows `runs` from now on (they may go first).
    void follow(const IntelligenceRunEvents& runs);
    // Takes on what `session` shows (one that has followed the run from the
    // start) and announces it: a window opened while a run works behind a
    // closed panel shows that run, not idle.
    void startFrom(const IntelligenceToolbarIndicator& session);

    struct Look {
        QString symbol;
        QColor tint; // invalid: the template (untinted) icon
    };
    [[nodiscard]] static Look look(Indicator indicator);

signals:
    void indicatorChanged(vorn::IntelligenceToolbarIndicator::Indicator indicator);

private:
    void setIndicator(Indicator indicator);

    Indicator m_indicator = Indicator::none;
    bool m_isBackgrounded = false;
};

} // namespace vorn
