#pragma once
// What the number input and the number combo share: a borderless field over
// their rounded row, and the wiring of its edits to their NumberEditor.
// Private to the inspector's views; main thread.

#include "VornTrevani/ChartInspector/NumberEditor.h"

#include <functional>

class QLineEdit;
class QObject;
class QWidget;

namespace vorn::inspector {

// A field without frame or background (the row behind it draws both).
QLineEdit* bareField(QWidget* parent);

// Typing that reads stores the clamped number and calls `live`; the end of
// an edit shows the editor's text (`show`) and, when the text read, calls
// `live` then `commit`; when it did not read, `abandoned` (the previews of
// the typing must be taken back). The connections live as long as `context`.
void wireNumberField(QLineEdit* field, NumberEditor& editor, QObject* context, std::function<void()> show,
    std::function<void()> live, std::function<void()> commit, std::function<void()> abandoned = {});

} // namespace vorn::inspector
