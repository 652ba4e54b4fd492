#include "VornTrevani/StepDetailsViews/RenameColumnDetailView.h"

#include "VornTrevani/StepDetails/RenameColumnDetailViewModel.h"
#include "VornTrevani/StepDetailsViews/DetailFormView.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace vorn {

RenameColumnDetailView::RenameColumnDetailView(QWidget* parent)
    : ChangeHistoryDetailView(std::make_unique<RenameColumnDetailViewModel>(), parent)
{
    setObjectName(QStringLiteral("RenameColumnDetailView"));
    // Built by hand: the new name is a field, not a label.
    formView()->hide();
    auto* box = new QGroupBox(tr("Rename Column"), content());
    auto* rows = new QFormLayout(box);
    rows->setLabelAlignment(Qt::AlignRight);
    m_original = new QLabel(box);
    m_original->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_original->setFocusPolicy(Qt::NoFocus);
    m_newName = new QLineEdit(box);
    m_newName->setAccessibleName(tr("New name"));
    m_newName->setMinimumWidth(160);
    m_newName->installEventFilter(this);
    m_refusal = new QLabel(box);
    m_refusal->setObjectName(QStringLiteral("RenameRefusal"));
    m_refusal->setWordWrap(true);
    QPalette palette = m_refusal->palette();
    palette.setColor(QPalette::WindowText, QColor(0xC0, 0x39, 0x2B));
    m_refusal->setPalette(palette);
    m_refusal->hide();
    rows->addRow(tr("Original Name"), m_original);
    rows->addRow(tr("New Name"), m_newName);
    // The reason sits right under the field, in the field's column, so a
    // long reason wraps instead of being cut.
    rows->addRow(QString(), m_refusal);
    auto* column = static_cast<QVBoxLayout*>(content()->layout());
    column->insertWidget(0, box);
    column->setContentsMargins(16, 16, 16, 16);
    column->addStretch(1);

    connect(m_newName, &QLineEdit::textEdited, this, [this](const QString& text) { renameModel().setTypedName(text); });
    connect(&renameModel(), &RenameColumnDetailViewModel::refusalChanged, this, [this] { showRefusal(); });
    connect(&renameModel(), &StepDetailViewModel::editingChanged, this, [this](bool editing) { showEditing(editing); });
    showEditing(false);
}

RenameColumnDetailViewModel& RenameColumnDetailView::renameModel() const
{
    return static_cast<RenameColumnDetailViewModel&>(model());
}

void RenameColumnDetailView::refresh()
{
    m_original->setText(renameModel().originalName());
    showNewName();
    showRefusal();
}

void RenameColumnDetailView::showNewName()
{
    // Out of editing a name too long for the field is cut at its end with
    // an ellipsis, as a label would; editing shows it whole.
    const QString name = renameModel().newName();
    const QString shown = isEditing() ? name
                                      : m_newName->fontMetrics().elidedText(name, Qt::ElideRight,
                                            m_newName->contentsRect().width() - 2 * m_newName->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4);
    if (m_newName->text() != shown)
        m_newName->setText(shown);
    if (!isEditing())
        m_newName->setToolTip(shown != name ? name : QString());
    m_newName->setCursorPosition(0);
}

bool RenameColumnDetailView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_newName && event->type() == QEvent::Resize && !isEditing())
        showNewName();
    return ChangeHistoryDetailView::eventFilter(watched, event);
}

void RenameColumnDetailView::showEditing(bool editing)
{
    // Display mode reads as plain text: no frame, no caret.
    m_newName->setReadOnly(!editing);
    m_newName->setFrame(editing);
    m_newName->setFocusPolicy(editing ? Qt::StrongFocus : Qt::NoFocus);
    // Out of editing the name reads like the label above it.
    QPalette palette = this->palette();
    if (!editing)
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_newName->setPalette(palette);
    showNewName();
    if (editing)
        m_newName->setFocus(Qt::OtherFocusReason);
    showRefusal();
}

void RenameColumnDetailView::showRefusal()
{
    const std::optional<QString> refusal = isEditing() ? renameModel().refusal() : std::nullopt;
    m_refusal->setText(refusal.value_or(QString()));
    m_refusal->setVisible(refusal.has_value());
    // Editing, the field's tip is the reason; out of it, the whole name.
    if (isEditing())
        m_newName->setToolTip(refusal.value_or(QString()));
}

} // namespace vorn
