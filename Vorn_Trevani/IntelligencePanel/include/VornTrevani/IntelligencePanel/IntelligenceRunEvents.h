#pragma once
// What the assistant's runs tell the toolbar items of every window, as
// typed signals. The session host owns them (one for the application's
// assistant, which serves every window); the sessions it makes and the host
// itself emit, on the main thread:
//   backgrounded      the panel closed while a run goes on (the host)
//   foregrounded      the panel was shown (the host)
//   finished          the end of every run (the session)
//   attentionChanged  a run asks for the user: a question, a summary or an
//                     error (the session; the host when the panel closes
//                     during a question)
// The toolbar indicators and the panel's controller connect to them.

#include <QObject>
#include <QString>

namespace vorn {

// What a run asks of the user's attention.
enum class IntelligenceAttention { question, summary, error };
[[nodiscard]] QString attentionKindText(IntelligenceAttention attention);

class IntelligenceRunEvents final : public QObject {
    Q_OBJECT

public:
    explicit IntelligenceRunEvents(QObject* parent = nullptr);
    ~IntelligenceRunEvents() override;

signals:
    void backgrounded();
    void foregrounded();
    void finished();
    void attentionChanged(vorn::IntelligenceAttention attention);
};

} // namespace vorn
