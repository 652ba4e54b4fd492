/*
 * Lets the user name the new column and finish or give up its insert, beside a theme picker and a
 * warning that says why Apply is off. The frame holds the state of the edit: a change in the name
 * field goes to renameCustomColumn, the frame announces FrameChange::customColumn, and updateState
 * reads the state back into the widgets. Apply and Cancel likewise call the frame's own operations
 * and leave the widgets to follow. The look has a path of its own, from the editor theme or the
 * application palette to applyAppearance.
 */
#include "VornTrevani/InsertColumnViews/InsertColumnFooter.h"

#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/AccessoryBarTextInput.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/EditorViews/EditorAppearance.h"
#include "VornTrevani/EditorViews/EditorThemePicker.h"
#include "VornTrevani/EditorViews/FrameControllerFollower.h"
#include "VornTrevani/InsertColumn/CustomColumnEdit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vorn {

InsertColumnFooter::InsertColumnFooter(DataFrame& frame, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    setObjectName(QStringLiteral("InsertColumnFooter"));
    setFixedHeight(barHeight);
    // A plain child widget does not fill its background by default; without this the window colour
    // set by applyAppearance would not be painted.
    setAutoFillBackground(true);

    m_picker = new EditorThemePicker(document(), this);
    m_name = new AccessoryBarTextInput(tr("Column name"), QString(), true, this);
    m_name->setFixedSize(200, 20);
    m_name->textField()->setObjectName(QStringLiteral("InsertColumnName"));
    m_name->textField()->setAccessibleName(tr("Column name"));
    {
        const QString keys = tr("The new column's name. %1: apply the column. Escape: cancel.")
                                 .arg(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return).toString(QKeySequence::NativeText));
        m_name->textField()->setToolTip(keys);
        m_name->textField()->setAccessibleDescription(keys);
    }
    m_warningDivider = new VerticalDivider(this);
    m_warningDivider->setFixedHeight(12);
    m_warningDivider->hide();
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("InsertColumnWarning"));
    m_warning->setAccessibleName(tr("Warning"));
    // The symbol is drawn once in a fixed colour, so it stays the same when the theme changes the
    // palette.
    m_warning->setPixmap(symbolIcon(QStringLiteral("exclamationmark.triangle.fill"), QColor(220, 174, 55)).pixmap(16, 16));
    m_warning->hide();
    m_cancel = new AccessoryBarTextButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("InsertColumnCancel"));
    // The Frame menu's Insert Column ends an edit under way as this does.
    m_cancel->setToolTip(tr("Cancel Insert Column (%1)").arg(QKeySequence(Qt::CTRL | Qt::Key_I).toString(QKeySequence::NativeText)));
    m_apply = new AccessoryBarTextButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("InsertColumnApply"));
    m_apply->setToolTip(tr("Apply changes into the dataframe (%1)")
                            .arg(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return).toString(QKeySequence::NativeText)));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 0, 8, 0);
    bar->setSpacing(8);
    bar->addWidget(m_picker, 0, Qt::AlignVCenter);
    auto* pickerDivider = new VerticalDivider(this);
    pickerDivider->setFixedHeight(12);
    bar->addWidget(pickerDivider, 0, Qt::AlignVCenter);
    bar->addWidget(m_name, 0, Qt::AlignVCenter);
    // The stretch takes all spare width: picker and name keep to one end, the warning and the
    // buttons to the other.
    bar->addStretch(1);
    bar->addWidget(m_warning, 0, Qt::AlignVCenter);
    bar->addWidget(m_warningDivider, 0, Qt::AlignVCenter);
    bar->addWidget(m_cancel, 0, Qt::AlignVCenter);
    bar->addWidget(m_apply, 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new HorizontalDivider(this);
    top->setFixedHeight(1);
    column->addWidget(top);
    column->addLayout(bar, 1);

    // Every edit of the name is the frame's; its controller's announcement
    // brings this footer and the editor up to date.
    m_name->onChange = [this](const QString& text) { renameCustomColumn(dataFrame(), text.toStdString()); };
    // An empty name is passed on like any other, not refused here; the blocker's reason then comes
    // back through updateState.
    m_name->onClear = [this] { renameCustomColumn(dataFrame(), {}); };
    // A submit from the keyboard can come while the button is disabled, so apply checks for that
    // itself.
    connect(m_name, &AccessoryBarTextInput::submitRequested, this, &InsertColumnFooter::apply);
    // Key presses go to the inner line edit that has the focus, so Escape has to be caught there,
    // in eventFilter.
    m_name->textField()->installEventFilter(this);
    connect(m_cancel, &QPushButton::clicked, this, &InsertColumnFooter::cancel);
    connect(m_apply, &QPushButton::clicked, this, &InsertColumnFooter::apply);
    m_follower = new FrameControllerFollower(frame, [this](FrameChanges changes) {
        if (changes & FrameChange::customColumn)
            updateState();
    }, this);
    if (DocumentLayoutManager* layout = document().layoutManager())
        connect(layout, &DocumentLayoutManager::editorThemeChanged, this, &InsertColumnFooter::applyAppearance);
    // Both run once by hand: the theme and the edit may have been set before the connections above
    // existed, and nothing announces them again.
    applyAppearance();
    updateState();
}

QWidget* InsertColumnFooter::textField() const
{
    return m_name->textField();
}

// One optional reason drives the warning, its divider and the button, so they cannot disagree.
// With an empty expression the reason is "The expression cannot be empty": the warning shows with
// that tool tip and Apply is off. With no reason both are hidden and Apply is on.
void InsertColumnFooter::updateState()
{
    const FrameState& state = *dataFrame().state();
    // Equal texts are left alone: the caret stays where the user types.
    m_name->setText(QString::fromStdString(state.customColumnName));
    const std::optional<QString> reason = customColumnBlocker(state);
    m_warning->setToolTip(reason.value_or(QString()));
    m_warning->setAccessibleDescription(reason.value_or(QString()));
    m_warning->setVisible(reason.has_value());
    m_warningDivider->setVisible(reason.has_value());
    m_apply->setEnabled(!reason);
}

// Ends the edit by adding the column. The button's enabled state, as updateState last set it, is
// the guard for every caller; a refused call beeps if the document has a beep, and leaves the edit
// open.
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
    // Escape in the name field ends the edit, as Cancel does.
    if (watched == m_name->textField() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        cancel();
        // The key is consumed here, so it does not travel on to keyPressEvent and cancel a second
        // time.
        return true;
    }
    return DataFrameWidget::eventFilter(watched, event);
}

void InsertColumnFooter::keyPressEvent(QKeyEvent* event)
{
    // Escape on the footer's buttons or picker ends the edit too.
    if (event->matches(QKeySequence::Cancel)) {
        cancel();
        event->accept();
        return;
    }
    DataFrameWidget::keyPressEvent(event);
}

// The application's palette is passed on, not this widget's: the widget's own is the result of an
// earlier call and would no longer tell the desktop's appearance.
void InsertColumnFooter::applyAppearance()
{
    // The footer's light or dark look follows the document's editor theme;
    // "system" the application's own appearance.
    setPalette(editorBarPalette(editorThemeIsDark(document().layoutManager(), QApplication::palette())));
}

// Only the application's palette change is answered. The setPalette in applyAppearance sends this
// widget a PaletteChange, and reacting to that as well would lead back here.
void InsertColumnFooter::changeEvent(QEvent* event)
{
    DataFrameWidget::changeEvent(event);
    // The desktop's appearance changed: "system" follows it.
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyAppearance();
}

} // namespace vorn
