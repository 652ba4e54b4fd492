#include "VornTrevani/InsertColumnViews/InsertColumnEditor.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/InsertColumnViews/InsertColumnFooter.h"

#include <VornEditor/Views/PillTextView.h>

#include <QKeyEvent>
#include <QVBoxLayout>

namespace vorn {

InsertColumnEditor::InsertColumnEditor(DataFrame& frame, InsertColumnFooter& footer, QWidget* parent)
    : DataFrameWidget(frame, parent)
    , m_footer(footer)
{
    setObjectName(QStringLiteral("InsertColumnEditor"));
    m_textView = new editor::PillTextView(this);
    m_textView->setPlaceholderText(tr("Expression, e.g. amount * 2"));
    m_textView->setAccessibleName(tr("Column Expression"));
    m_textView->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textView);

    connect(m_textView, &QPlainTextEdit::textChanged, this, [this] {
        const std::string text = m_textView->toPlainText().toStdString();
        if (text == dataFrame().customColumnExpression())
            return;
        dataFrame().setCustomColumnExpression(text);
        m_footer.updateState();
    });
    // A new edit starts from an empty expression: the text view follows.
    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            if (!(changes & FrameChange::customColumn))
                return;
            const QString expression = QString::fromStdString(dataFrame().customColumnExpression());
            if (m_textView->toPlainText() != expression)
                m_textView->setPlainText(expression);
        });
}

editor::PillTextView* InsertColumnEditor::firstPillTextView() const
{
    return findChild<editor::PillTextView*>();
}

bool InsertColumnEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Cancel)) {
            m_footer.cancel();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers().testFlag(Qt::ShiftModifier)) {
            m_footer.apply();
            return true;
        }
    }
    return DataFrameWidget::eventFilter(watched, event);
}

} // namespace vorn
