#pragma once
// The impute-null-values sheet's action: every NULL of one column becomes
// the value the user entered, as one replace-values step (NULL → value)
// with undo. The value is typed for the column (TypedValueInput, no NULL
// offered): text, whole numbers (the unsigned 64-bit range whole), floating
// and decimal numbers, dates and times, and true or false. The value reaches
// the engine as a bound parameter, never as query text.
//
// Main thread only.

#include "VornTrevani/Controls/TypedValueInput.h"

namespace vorn {

class Document;
struct ImputeNullValuesItem;

[[nodiscard]] TypedValueInput imputeValueInput(const ImputeNullValuesItem& item);
// The input holds a usable value (not NULL).
[[nodiscard]] bool canImpute(const TypedValueInput& input);
// Appends the step when the frame is still there and the value is usable.
// Answers whether a step was appended.
bool applyImputeNullValues(Document& document, const ImputeNullValuesItem& item, const TypedValueInput& input);

} // namespace vorn
