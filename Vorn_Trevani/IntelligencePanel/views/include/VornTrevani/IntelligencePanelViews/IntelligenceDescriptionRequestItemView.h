#pragma once
// The card that asks the user for a column's description: a blue warning
// badge, the model's one-sentence reason (two lines), the column with its
// dataset ("\"city\" — customers", shown as given), a field prefilled with
// the current description, and Skip, Generate and Save (Return). Save with
// only white space does nothing. 186 points high.
//
// Main thread only.

#include "VornTrevani/IntelligencePanelViews/StackableView.h"

namespace vorn {

class CardButtonRow;
class CardDivider;

class IntelligenceDescriptionRequestItemView : public StackableView {
    Q_OBJECT
public:
    IntelligenceDescriptionRequestItemView(const QString& message, const QString& column, const QString& dataset,
                                           const QString& currentDescription, QWidget* parent = nullptr);

    [[nodiscard]] qreal expandedHeight() const override { return 186; }
    [[nodiscard]] QString descriptionText() const;
    [[nodiscard]] CardTextField* descriptionField() const { return m_field; }
    [[nodiscard]] CardLabel* columnLabel() const { return m_column; }
    [[nodiscard]] CardLabel* messageLabel() const { return m_message; }
    [[nodiscard]] CardLabel* summaryLabel() const { return m_summary; }
    [[nodiscard]] CardButtonRow* buttonRow() const { return m_row; }

signals:
    // The trimmed, non-empty text the user saves.
    void saveRequested(const QString& description);
    void generateRequested();
    void skipRequested();

protected:
    void applyBusy(bool busy) override;
    void applyCollapsed(bool collapsed, bool animated) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ToolBadge* m_badge;
    CardLabel* m_message;
    CardLabel* m_summary;
    CardDivider* m_divider;
    CardLabel* m_column;
    CardTextField* m_field;
    CardButtonRow* m_row;
};

} // namespace vorn
