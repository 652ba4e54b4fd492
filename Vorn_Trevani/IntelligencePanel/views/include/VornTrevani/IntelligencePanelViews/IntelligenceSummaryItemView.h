#pragma once
// The card that ends a run with the model's summary: a green badge, the
// title, the summary rendered from Markdown (GitHub dialect, HTML ignored)
// in a selectable body of at most 240 points that scrolls, "Done" and
// "Continue" (Return).
//
// The body never loads anything: links show as plain text, images are
// dropped and the document answers every resource request with nothing.
//
// Main thread only.

#include "VornTrevani/IntelligencePanelViews/StackableView.h"

#include <QTextDocument>
#include <QTextEdit>

namespace vorn {

class CardButtonRow;
class CardDivider;

// A document that loads no resource, whatever its text names.
class SummaryDocument : public QTextDocument {
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;
    [[nodiscard]] int resourceRequests() const { return m_requests; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    int m_requests = 0;
};

// Renders `markdown` into `document` in the card's styles: 13 pt body,
// headings 15 pt (level 1) and 14 pt semibold, code 12 pt monospaced, list
// items prefixed "•  " or "N. " in the secondary colour, tables with 0.5
// point borders, 5 points of padding and a tinted header row.
void renderSummaryMarkdown(QTextDocument& document, const QString& markdown, const QPalette& palette);
// The body's height for a rendered document: its layout at 456 points wide,
// rounded up, plus 8, at most 240.
[[nodiscard]] qreal measureSummaryBodyHeight(QTextDocument& document);

class SummaryBodyView : public QTextEdit {
    Q_OBJECT
public:
    explicit SummaryBodyView(QWidget* parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    // A body that scrolls keeps its wheel events, so a gesture over it
    // scrolls the text and not the deck.
    void wheelEvent(QWheelEvent* event) override;
};

class IntelligenceSummaryItemView : public StackableView {
    Q_OBJECT
public:
    IntelligenceSummaryItemView(const QString& title, const QString& markdown, QWidget* parent = nullptr);

    [[nodiscard]] qreal expandedHeight() const override { return m_bodyHeight + 108; }
    [[nodiscard]] qreal bodyHeight() const { return m_bodyHeight; }
    [[nodiscard]] SummaryDocument* bodyDocument() const { return m_document; }
    [[nodiscard]] SummaryBodyView* bodyView() const { return m_body; }
    [[nodiscard]] CardButtonRow* buttonRow() const { return m_row; }

signals:
    void doneRequested();
    void continueRequested();

protected:
    void applyBusy(bool busy) override;
    void applyCollapsed(bool collapsed, bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_markdown;
    ToolBadge* m_badge;
    CardLabel* m_title;
    CardDivider* m_divider;
    SummaryDocument* m_document;
    SummaryBodyView* m_body;
    CardButtonRow* m_row;
    qreal m_bodyHeight = 0;
};

} // namespace vorn
