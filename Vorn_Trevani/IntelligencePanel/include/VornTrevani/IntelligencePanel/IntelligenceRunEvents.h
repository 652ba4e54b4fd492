#pragma once
// What the assistant's runs tell the toolbar items of every window, as
// typed signals of the application's one run-events object (main thread):
//   backgrounded      the panel closed while a run goes on (the host)
//   foregrounded      the panel was shown (the host)
//   finished          the end of every run (the session)
//   attentionChanged  a run asks for the user: a question, a summary or an
//                     error (the session; the host when the panel closes
//                     during a question)
// The toolbar indicators connect to it; the session and the host emit.

#include <QObject>
#include <QString>

namespace vorn {

// What a run asks of the user's attention.
enum class IntelligenceAttention { question, summary, error };
[[nodiscard]] QString attentionKindText(IntelligenceAttention attention);

class IntelligenceRunEvents final : public QObject {
    Q_OBJECT

public:
    // The application's runs: one assistant session serves every window.
    [[nodiscard]] static IntelligenceRunEvents& application();

signals:
    void backgrounded();
    void foregrounded();
    void finished();
    void attentionChanged(vorn::IntelligenceAttention attention);

private:
    IntelligenceRunEvents() = default;
};

} // namespace vorn
