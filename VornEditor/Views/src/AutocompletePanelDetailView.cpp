/*
 * Shows one completion item as a wrapped title with optional trailing detail on its right and a
 * description below. The constructor builds the labels once; update() then fills them from the
 * stored item and theme, so a view can be reused for another item. Title fitting depends on the
 * label's width and maximum height, so showTitle() runs after update() has set that height, and
 * again when the view's width changes.
 */
#include "VornEditor/Views/AutocompletePanelDetailView.h"

#include "VornEditor/Completion/AutocompletePanelVocabulary.h"
#include "VornEditor/Views/EditorPalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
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
    // Fixed width: the detail takes its own hint, up to the maximum, and the title, with stretch
    // 1, gets the rest.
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
    // Needs all three labels to exist. Both arguments are moved from here, so the code below reads
    // the members instead.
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
    // At most five lines of the title's font.
    const QFontMetricsF metrics(editorFont());
    // Must precede showTitle(), which takes its limit from this height. A line spacing of 15.2
    // rounds up to 16, giving 80 for five lines.
    m_title->setMaximumHeight(int(std::ceil(titleMaxNumberOfLines * std::ceil(metrics.lineSpacing()))));
    showTitle();
    const auto detail = m_item.entity ? m_item.entity->attributedDetail(m_editorTheme) : std::nullopt;
    // Absent and empty details are treated alike: the label is hidden, so the layout leaves no
    // room for it beside the title.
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
    // Wrapping depends on width alone, so a change of height needs no new measuring.
    if (event->size().width() != event->oldSize().width())
        showTitle();
}

namespace {

// The first `length` characters of a styled text.
StyledText head(const StyledText& text, qsizetype length)
{
    StyledText result;
    for (const StyledRun& run : text.runs) {
        if (length <= 0)
            break;
        result.append(run.text.left(length), run.font, run.color);
        length -= run.text.size();
    }
    return result;
}

} // namespace

void AutocompletePanelDetailView::showTitle()
{
    // A title longer than five lines ends its fifth with "…" and carries its
    // whole text as its tool tip.
    const StyledText title = m_item.attributedTitle(m_editorTheme);
    const int width = std::max(1, m_title->width());
    const auto height = [&](const StyledText& text) {
        QTextDocument measure;
        measure.setDocumentMargin(0); // as a label lays its text out
        measure.setDefaultFont(m_title->font());
        measure.setHtml(toHtml(text));
        measure.setTextWidth(width);
        return measure.size().height();
    };
    // One pixel of slack: with a maximum height of 80, a layout 81 high still fits.
    const qreal limit = m_title->maximumHeight() + 1;
    if (title.runs.empty() || height(title) <= limit) {
        m_title->setText(toHtml(title));
        // Clears the tip left by an earlier, longer title or a narrower width.
        m_title->setToolTip(QString());
        return;
    }
    const StyledRun& last = title.runs.back();
    const auto cutAt = [&](qsizetype length) {
        StyledText cut = head(title, length);
        cut.append(QString(QChar(0x2026)), last.font, last.color);
        return cut;
    };
    // Binary search for the longest cut that fits with its ellipsis, taking height not to shrink
    // as text grows. The full length has already failed, so the search ends one below it: 100
    // characters start with 0 to 99 and try 49 first. If nothing fits, fits stays 0 and the
    // ellipsis stands alone.
    qsizetype fits = 0;
    qsizetype low = 0;
    qsizetype high = title.plainText().size() - 1;
    while (low <= high) {
        const qsizetype middle = (low + high) / 2;
        if (height(cutAt(middle)) <= limit) {
            fits = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    m_title->setText(toHtml(cutAt(fits)));
    m_title->setToolTip(title.plainText());
}

} // namespace vorn::editor
