#include "VornTrevani/InsertColumnViews/InsertColumnFooter.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/InsertColumn/CustomColumnEdit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vorn {

InsertColumnFooter::InsertColumnFooter(DataFrame& frame, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    setObjectName(QStringLiteral("InsertColumnFooter"));
    setFixedHeight(barHeight);
    setAutoFillBackground(true);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("InsertColumnName"));
    m_name->setPlaceholderText(tr("Column name"));
    m_name->setAccessibleName(tr("Column Name"));
    m_name->setMaximumWidth(240);
    m_warningDivider = new QFrame(this);
    m_warningDivider->setFrameShape(QFrame::VLine);
    m_warning = new QLabel(this);
    m_warning->setPixmap(symbolIcon(QStringLiteral("exclamationmark.triangle.fill"), QColor(0xE0, 0xA0, 0x00)).pixmap(16, 16));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("InsertColumnCancel"));
    // The Frame menu's Insert Column ends an edit under way as this does.
    m_cancel->setToolTip(
        tr("Cancel Insert Column (%1)").arg(QKeySequence(Qt::CTRL | Qt::Key_I).toString(QKeySequence::NativeText)));
    m_apply = new QPushButton(tr("Insert"), this);
    m_apply->setObjectName(QStringLiteral("InsertColumnApply"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->addWidget(m_name);
    layout->addStretch(1);
    layout->addWidget(m_warning);
    layout->addWidget(m_warningDivider);
    layout->addWidget(m_cancel);
    layout->addWidget(m_apply);

    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        renameCustomColumn(dataFrame(), text.toStdString());
        updateState();
    });
    connect(m_name, &QLineEdit::returnPressed, this, &InsertColumnFooter::apply);
    m_name->installEventFilter(this);
    connect(m_cancel, &QPushButton::clicked, this, &InsertColumnFooter::cancel);
    connect(m_apply, &QPushButton::clicked, this, &InsertColumnFooter::apply);
    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            if (changes & FrameChange::customColumn)
                updateState();
        });
    updateState();
}

void InsertColumnFooter::updateState()
{
    const FrameState& frame = *dataFrame().state();
    const QString name = QString::fromStdString(frame.customColumnName);
    if (m_name->text() != name)
        m_name->setText(name);
    QString problem;
    if (frame.customColumnOutcome && frame.customColumnOutcome->errorMessage)
        problem = QString::fromStdString(*frame.customColumnOutcome->errorMessage);
    else if (frame.customColumnError)
        problem = QString::fromStdString(frame.customColumnError->errorDescription());
    m_warning->setToolTip(problem);
    m_warning->setVisible(!problem.isEmpty());
    m_warningDivider->setVisible(!problem.isEmpty());
    m_apply->setEnabled(problem.isEmpty() && !frame.customColumnExpression.empty()
        && !QString::fromStdString(frame.customColumnName).trimmed().isEmpty());
}

void InsertColumnFooter::apply()
{
    if (!m_apply->isEnabled()) {
        if (document().services().beep)
            document().services().beep();
        return;
    }
    (void)finishCustomColumn(dataFrame());
}

void InsertColumnFooter::cancel()
{
    endCustomColumn(dataFrame());
}

bool InsertColumnFooter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        cancel();
        return true;
    }
    return DataFrameWidget::eventFilter(watched, event);
}

} // namespace vorn
