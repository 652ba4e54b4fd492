#pragma once
// A time of day typed or stepped, as time fields do: it shows "HH:mm:ss",
// its stepper and the Up and Down keys change the hour, minute or second
// under the caret, and text typed over it — the whole text selected with
// Ctrl+A, or a field edited in place — is read as a time once it reads as
// one: "17:00:00", "17:00", "9:30", "5pm", or digits alone ("17", "1700",
// "093015"). A field changed in place counts at once; other texts when the
// edit ends (Return, Tab, the focus leaving), and one that reads as no time
// gives way to the time the field held.
//
// Main thread only.

#include <QAbstractSpinBox>
#include <QTime>

#include <optional>

namespace vorn {

class TimeField : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit TimeField(QWidget* parent = nullptr);

    [[nodiscard]] QTime time() const noexcept { return m_time; }
    // Whole seconds; shows it at once. Emits timeChanged when it differs.
    void setTime(const QTime& time);

    // What a typed text reads as; none when it reads as no time of day.
    [[nodiscard]] static std::optional<QTime> timeFromText(const QString& text);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;

signals:
    void timeChanged(const QTime& time);

protected:
    [[nodiscard]] StepEnabled stepEnabled() const override;

private:
    void textEdited(const QString& text);
    void finishEditing();
    void showTime();

    QTime m_time{0, 0, 0};
};

} // namespace vorn
