/*
 * Connects a line edit to a NumberEditor, so that the number views share one handling of typing
 * and of the end of an edit.
 */
#include "NumberFieldWiring.h"

#include <QLineEdit>

namespace vorn::inspector {

QLineEdit* bareField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setFrame(false);
    QPalette clear = field->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(clear);
    return field;
}

void wireNumberField(QLineEdit* field, NumberEditor& editor, QObject* context, std::function<void()> show,
    std::function<void()> live, std::function<void()> commit, std::function<void()> abandoned)
{
    // The editor is held by reference, so it must live as long as context; the callbacks are
    // copied.
    QObject::connect(field, &QLineEdit::textEdited, context, [&editor, live](const QString& text) {
        if (editor.textEdited(text))
            live();
    });
    QObject::connect(field, &QLineEdit::editingFinished, context, [field, &editor, show, live, commit, abandoned] {
        // Read the text before show() runs, because show() may replace it.
        const bool read = editor.editingEnded(field->text());
        show();
        if (!read) {
            if (abandoned)
                abandoned();
            return;
        }
        live();
        commit();
    });
}

} // namespace vorn::inspector
