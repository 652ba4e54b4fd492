/*
 * Shows a small button above a read-only text box of fixed height that can be folded away. A click
 * on the button goes to toggle, while setExpanded stores the state, shows or hides the text and
 * brings the button's icon and title into line. A change is reported by a signal and then by an
 * optional callback, unless the caller asks for silence.
 */
#include "VornTrevani/ControlsViews/DisclosureDetailView.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

DisclosureDetailView::DisclosureDetailView(QString collapsedTitle, QString expandedTitle, int maxHeight, QWidget* parent)
    : QWidget(parent)
    , m_collapsedTitle(std::move(collapsedTitle))
    , m_expandedTitle(std::move(expandedTitle))
    , m_maxHeight(maxHeight)
{
    setObjectName(QStringLiteral("DisclosureDetailView"));
    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("DisclosureToggle"));
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setAutoRaise(true);
    m_toggle->setIconSize(QSize(10, 10));
    QFont toggleFont = m_toggle->font();
    // 12 * 0.75 * 1.33 comes to 11.97 points; the text box's font below, with 11 in place of 12,
    // comes to 10.97.
    toggleFont.setPointSizeF(12 * 0.75 * 1.33);
    toggleFont.setWeight(QFont::Medium);
    m_toggle->setFont(toggleFont);
    m_toggle->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(m_toggle, &QToolButton::clicked, this, &DisclosureDetailView::toggle);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("DisclosureText"));
    m_text->setAccessibleName(tr("Details"));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(11 * 0.75 * 1.33);
    m_text->setFont(mono);
    m_text->document()->setDocumentMargin(8);
    m_text->setFixedHeight(m_maxHeight);
    m_text->setForegroundRole(QPalette::PlaceholderText);
    QPalette textPalette = m_text->palette();
    // Plain text is painted in the palette's Text colour, so that role is given the dimmer
    // placeholder colour.
    textPalette.setColor(QPalette::Text, textPalette.color(QPalette::PlaceholderText));
    m_text->setPalette(textPalette);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(m_toggle, 0, Qt::AlignLeft);
    stack->addWidget(m_text);
    // Comes last, as it touches both the button and the text box, and without notice, as the
    // object is still being built.
    setExpanded(false, false);
}

void DisclosureDetailView::setText(const QString& text)
{
    m_text->setPlainText(text);
    m_text->moveCursor(QTextCursor::Start);
}

// Listeners are told after the state, the text box and the button have changed, so they see the
// finished result. The new value is not compared with the old one: setting the same state again
// with `notify` reports it again.
void DisclosureDetailView::setExpanded(bool expanded, bool notify)
{
    m_expanded = expanded;
    m_text->setVisible(expanded);
    updateToggleAppearance();
    updateGeometry();
    if (!notify)
        return;
    emit expandedChanged(expanded);
    if (onToggleExpanded)
        onToggleExpanded(expanded);
}

void DisclosureDetailView::updateToggleAppearance()
{
    // The icon is drawn in the palette's colour of the moment, so a palette change must come back
    // here through changeEvent.
    m_toggle->setIcon(symbolIcon(m_expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
        palette().color(QPalette::ButtonText), QSize(10, 10)));
    m_toggle->setText(m_expanded ? m_expandedTitle : m_collapsedTitle);
    m_toggle->setAccessibleName(m_toggle->text());
}

void DisclosureDetailView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        updateToggleAppearance();
    QWidget::changeEvent(event);
}

} // namespace vorn
