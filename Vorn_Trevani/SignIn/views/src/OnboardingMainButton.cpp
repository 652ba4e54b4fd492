/*
 * Shows a push button with a small spinner to the left of its title while work is running.
 * setLoading turns the spinner on or off and resizeEvent follows the button's size; both end in
 * placeSpinner, which works out the position afresh from the current font, title and size.
 */
#include "VornTrevani/SignInViews/OnboardingMainButton.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"

#include <QFontMetrics>
#include <QPalette>

namespace vorn {

OnboardingMainButton::OnboardingMainButton(const QString& title, bool isMain, QWidget* parent)
    : QPushButton(title, parent)
    , m_spinner(new SpinnerView(this))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // 12 points semibold, 10 above and below the title and 8 beside it.
    QFont bold = font();
    bold.setPixelSize(12);
    bold.setWeight(QFont::DemiBold);
    setFont(bold);
    if (isMain) {
        // The accent colour of the desktop's palette, with text that reads on it.
        const QPalette palette = this->palette();
        setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 6px; padding: 10px 8px; }"
                                     "QPushButton:disabled { background: %3; }")
                          .arg(palette.color(QPalette::Highlight).name(), palette.color(QPalette::HighlightedText).name(),
                               palette.color(QPalette::Highlight).lighter(140).name()));
    }
    m_spinner->setFixedSize(14, 14);
    m_spinner->hide();
}

void OnboardingMainButton::setLoading(bool loading)
{
    m_loading = loading;
    // Loading leaves the button enabled, so a click still emits clicked.
    m_spinner->setVisible(loading);
    placeSpinner();
}

void OnboardingMainButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    placeSpinner();
}

void OnboardingMainButton::placeSpinner()
{
    // Just before the centred title.
    const int titleWidth = QFontMetrics(font()).horizontalAdvance(text());
    // In a button 300 wide with a title 60 wide, x is 120 - 14 - 8 = 98. A title too long for that
    // leaves the spinner 4 from the left edge.
    const int x = (width() - titleWidth) / 2 - m_spinner->width() - 8;
    m_spinner->move(qMax(4, x), (height() - m_spinner->height()) / 2);
}

} // namespace vorn
