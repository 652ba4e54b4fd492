#include "VornEditor/Views/AutocompletePanelDetailView.h"

#include "VornEditor/Completion/AutocompletePanelVocabulary.h"
#include "VornEditor/Views/EditorPalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace vorn::editor {

AutocompletePanelDetailView::AutocompletePanelDetailView(CompletionItem item, VornEditorTheme editorTheme, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AutocompletePanelDetailView"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("CompletionDetailTitle"));
    m_title->setTextFormat(Qt::RichText);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_detail = new QLabel(this);
    m_detail->setObjectName(QStringLiteral("CompletionDetailTrailing"));
    m_detail->setTextFormat(Qt::RichText);
    m_detail->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_detail->setMaximumWidth(maximumDetailWidth);
    m_detail->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_detail->hide();
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("CompletionDetailDescription"));
    m_description->setTextFormat(Qt::RichText);
    m_description->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->setSpacing(padding);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_title, 1);
    top->addWidget(m_detail, 0, Qt::AlignTop);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(padding);
    stack->addLayout(top);
    stack->addWidget(m_description);
    setAutoFillBackground(true);
    update(std::move(item), std::move(editorTheme));
    // A freshly made view hides an empty description; an update keeps a
    // present one shown, even empty.
    const auto description = m_item.entity ? m_item.entity->attributedDescription(m_editorTheme) : std::nullopt;
    m_description->setVisible(description && !description->plainText().isEmpty());
}

void AutocompletePanelDetailView::update(CompletionItem item, VornEditorTheme editorTheme)
{
    m_item = std::move(item);
    m_editorTheme = std::move(editorTheme);
    m_title->setText(toHtml(m_item.attributedTitle(m_editorTheme)));
    // At most five lines of the title's font.
    const QFontMetricsF metrics(editorFont());
    m_title->setMaximumHeight(int(std::ceil(titleMaxNumberOfLines * std::ceil(metrics.lineSpacing()))));
    const auto detail = m_item.entity ? m_item.entity->attributedDetail(m_editorTheme) : std::nullopt;
    if (detail && !detail->plainText().isEmpty()) {
        m_detail->setText(toHtml(*detail));
        m_detail->show();
    } else {
        m_detail->clear();
        m_detail->hide();
    }
    const auto description = m_item.entity ? m_item.entity->attributedDescription(m_editorTheme) : std::nullopt;
    if (description) {
        m_description->setText(toHtml(*description));
        m_description->show();
    } else {
        m_description->clear();
        m_description->hide();
    }
    applyTheme();
    updateTitleToolTip();
    updateGeometry();
}

void AutocompletePanelDetailView::applyTheme()
{
    const AutocompletePanelPalette palette = AutocompletePanelPalette::of(m_editorTheme.panelTheme);
    QPalette colours = this->palette();
    colours.setColor(QPalette::Window, toQColor(palette.background));
    setPalette(colours);
}

void AutocompletePanelDetailView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateTitleToolTip();
}

void AutocompletePanelDetailView::updateTitleToolTip()
{
    // A title cut at five lines carries its whole text as its tool tip.
    QTextDocument measure;
    measure.setHtml(m_title->text());
    measure.setTextWidth(std::max(1, m_title->width()));
    const bool cut = measure.size().height() > m_title->maximumHeight() + 1;
    m_title->setToolTip(cut ? m_item.attributedTitle(m_editorTheme).plainText() : QString());
}

} // namespace vorn::editor
