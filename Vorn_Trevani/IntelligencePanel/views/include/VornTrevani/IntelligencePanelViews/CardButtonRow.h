#pragma once
// The row of pill buttons at the bottom right of a card: secondary first,
// 8 points apart, 28 high. The primary button answers Return anywhere in
// its card (the card forwards the key). Main thread only.

#include "VornTrevani/IntelligencePanelViews/CardControls.h"

#include <QWidget>

#include <vector>

namespace vorn {

class CardButtonRow : public QWidget {
    Q_OBJECT
public:
    explicit CardButtonRow(QWidget* parent = nullptr);

    PillButton* addButton(const QString& title, CardColor fill, CardColor titleColor, const QString& objectName);
    void setReturnButton(PillButton* button) { m_returnButton = button; }
    // Clicks the Return button when it can be clicked; true when it did.
    bool activateReturnButton();
    void setButtonsEnabled(bool enabled);
    [[nodiscard]] const std::vector<PillButton*>& buttons() const { return m_buttons; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<PillButton*> m_buttons;
    PillButton* m_returnButton = nullptr;
};

} // namespace vorn
