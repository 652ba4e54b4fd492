#pragma once
// A one-line field for a date, a timestamp or a time: the editor's date input
// field (suggestions while typing) whose text belongs to its owner. Each
// keystroke, and each chosen suggestion (its canonical text: "yyyy-MM-dd",
// "yyyy-MM-dd HH:mm:ss" or "HH:mm:ss"), is one textChanged. It reads no value
// itself; its owner turns the text into one.
//
// Main thread only.

#include <VornCore/Types/CastableType.h>
#include <VornEditor/Dates/DateInputParser.h>

#include <QWidget>

#include <optional>

namespace vorn::editor {
class DateInputField;
}

namespace vorn {

// The date input mode for values of a column type: time, time with offset,
// date or timestamp; none for a type that holds no dates or times.
[[nodiscard]] std::optional<editor::DateInputParser::Mode> temporalInputMode(CastableTypeId type);

class TemporalValueTextField : public QWidget {
    Q_OBJECT

public:
    using Mode = editor::DateInputParser::Mode;

    TemporalValueTextField(Mode mode, const QString& placeholder, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;
    // Shows `text`; the text already shown is left alone (the insertion
    // point stays). Never emits textChanged.
    void setText(const QString& text);
    void setMode(Mode mode);
    [[nodiscard]] editor::DateInputField* field() const noexcept { return m_field; }

signals:
    void textChanged(const QString& text);

private:
    editor::DateInputField* m_field;
};

} // namespace vorn
