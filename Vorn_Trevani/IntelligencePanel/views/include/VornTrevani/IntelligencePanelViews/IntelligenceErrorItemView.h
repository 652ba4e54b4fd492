#pragma once
// The card that ends a run with an error: a red badge, the title, the
// message in up to six lines (plain text), "Done" and "Try Again" (Return).
// Main thread only.

#include "VornTrevani/IntelligencePanelViews/StackableView.h"

namespace vorn {

class CardButtonRow;

class IntelligenceErrorItemView : public StackableView {
    Q_OBJECT
public:
    IntelligenceErrorItemView(const QString& title, const QString& message, QWidget* parent = nullptr);

    [[nodiscard]] qreal expandedHeight() const override { return m_messageHeight + 108; }
    [[nodiscard]] qreal messageHeight() const { return m_messageHeight; }
    // The message's height: one line height × its lines at 456 points, 1 … 6.
    [[nodiscard]] static qreal measureMessageHeight(const QString& message);
    [[nodiscard]] CardLabel* messageLabel() const { return m_message; }
    [[nodiscard]] CardButtonRow* buttonRow() const { return m_row; }

signals:
    void doneRequested();
    void retryRequested();

protected:
    void applyBusy(bool busy) override;
    void applyCollapsed(bool collapsed, bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ToolBadge* m_badge;
    CardLabel* m_title;
    QWidget* m_divider;
    CardLabel* m_message;
    CardButtonRow* m_row;
    qreal m_messageHeight;
};

// A 1-point hairline in the separator colour.
class CardDivider : public QWidget {
public:
    explicit CardDivider(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vorn
