/*
 * Shows one cell value as read-only text that can be folded away, with a status line below it. A
 * new value goes through setTextValue(), which fills the text, the status and the height together,
 * so the widget can stay open while the selected cell changes. The height follows the number of
 * laid-out lines between two limits.
 */
#include "VornTrevani/InspectorViews/PreviewContentSection.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Inspector/ValueInformation.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

PreviewContentSection::PreviewContentSection(std::optional<QString> textValue, bool isPreviewExpanded, QWidget* parent)
    : QWidget(parent)
    , m_expanded(isPreviewExpanded)
{
    setObjectName(QStringLiteral("PreviewContentSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(6);

    auto* header = new QLabel(tr("Preview"), this);
    QFont headline = header->font();
    headline.setBold(true);
    header->setFont(headline);
    header->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(header);

    m_disclosure = new QToolButton(this);
    m_disclosure->setObjectName(QStringLiteral("ContentPreviewDisclosure"));
    m_disclosure->setText(tr("Content Preview"));
    m_disclosure->setAccessibleName(tr("Content Preview"));
    m_disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_disclosure->setAutoRaise(true);
    m_disclosure->setIconSize(QSize(10, 10));
    layout->addWidget(m_disclosure);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("ContentPreview"));
    m_text->setAccessibleName(tr("Cell value"));
    // Read-only: typing changes nothing, selecting and copying work.
    m_text->setReadOnly(true);
    // Set after setReadOnly(), which picks interaction flags of its own; in the other order
    // selecting by keyboard would be lost.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_text->setBackgroundRole(QPalette::Base);
    layout->addWidget(m_text);

    auto* statusRow = new QHBoxLayout;
    statusRow->addStretch(1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ValueStatus"));
    m_status->setForegroundRole(QPalette::PlaceholderText);
    statusRow->addWidget(m_status);
    layout->addLayout(statusRow);
    layout->addStretch(1);

    connect(m_disclosure, &QToolButton::clicked, this, [this] { setPreviewExpanded(!m_expanded); });
    connect(m_text->document(), &QTextDocument::contentsChanged, this, &PreviewContentSection::updateTextHeight);
    // Both setters run once here, so the first state is built by the same code as every later one.
    setPreviewExpanded(m_expanded);
    setTextValue(std::move(textValue));
}

// A missing value and an empty string both leave the text area blank. Only the status tells them
// apart, and it turns italic for the missing one.
void PreviewContentSection::setTextValue(std::optional<QString> textValue)
{
    m_textValue = std::move(textValue);
    m_text->setPlainText(m_textValue.value_or(QString()));
    m_status->setText(valueStatusText(m_textValue));
    QFont font = m_status->font();
    font.setItalic(!m_textValue.has_value());
    m_status->setFont(font);
    updateTextHeight();
}

void PreviewContentSection::setPreviewExpanded(bool expanded)
{
    m_expanded = expanded;
    m_disclosure->setAccessibleDescription(expanded ? tr("Expanded") : tr("Collapsed"));
    m_disclosure->setIcon(symbolIcon(expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
        palette().color(QPalette::WindowText), QSize(10, 10)));
    // Folding hides the text alone; the status line stays readable.
    m_text->setVisible(expanded);
}

void PreviewContentSection::updateTextHeight()
{
    // As tall as the text, between 100 and 400 points; past that it scrolls.
    const QFontMetrics metrics(m_text->font());
    int lines = 0;
    // Wrapped lines count one by one. A block with no layout lines yet counts as one, so the
    // height never comes out too small for the number of blocks.
    for (QTextBlock block = m_text->document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    // With a line spacing of 16 and a document margin of 4, ten lines want 160 + 8 + 8 = 176. One
    // line wants 32 and is raised to the minimum.
    const int wanted = lines * metrics.lineSpacing() + 2 * int(m_text->document()->documentMargin()) + 8;
    m_text->setFixedHeight(std::clamp(wanted, minimumTextHeight, maximumTextHeight));
}

} // namespace vorn
