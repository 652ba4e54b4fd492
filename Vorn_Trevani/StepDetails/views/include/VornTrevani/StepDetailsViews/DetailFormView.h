#pragma once
// A detail form laid out as Qt lays out settings: one group box per section
// (its title the section's), each over a form layout — a titled value as a
// label beside its value, a line of parts as styled labels in a row, a
// block as selectable monospaced text. Cell-value tokens (NULL, EMPTY) are
// drawn in italics in the placeholder colour, invisible characters as
// symbols in the grid's symbol colour.
//
// Every value can be selected with the mouse and read by a screen reader.
// Main thread only.

#include "VornTrevani/StepDetails/DetailForm.h"

#include <QWidget>

class QVBoxLayout;

namespace vorn {

class DetailFormView final : public QWidget {
    Q_OBJECT

public:
    explicit DetailFormView(QWidget* parent = nullptr);

    // Replaces what is shown.
    void setForm(const DetailForm& form);
    [[nodiscard]] const DetailForm& form() const noexcept { return m_form; }

    // The HTML of a text's runs (escaped), as the value labels show it.
    [[nodiscard]] static QString html(const DetailText& text);

private:
    QVBoxLayout* m_layout = nullptr;
    DetailForm m_form;
};

} // namespace vorn
