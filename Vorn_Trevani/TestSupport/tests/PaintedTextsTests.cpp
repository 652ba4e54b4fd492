// The readers of painted texts the widget tests rely on: what a widget
// paints, and which of its texts its rectangles, its clip or its own edges
// cut.

#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

using namespace vorn::test;

namespace {

// Draws one text at a point, or into a rectangle, as a custom control does.
class TextPainter final : public QWidget {
public:
    TextPainter(QString text, std::optional<QRect> box)
        : m_text(std::move(text))
        , m_box(box)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_box)
            painter.drawText(*m_box, Qt::AlignLeft | Qt::AlignVCenter, m_text);
        else
            painter.drawText(QPoint(0, fontMetrics().ascent()), m_text);
    }

private:
    QString m_text;
    std::optional<QRect> m_box;
};

} // namespace

TEST(PaintedTexts, ReadsTheTextsAWidgetPaints)
{
    QLabel label(QStringLiteral("Revenue"));
    EXPECT_EQ(paintedTexts(label), QStringList {QStringLiteral("Revenue")});
}

TEST(CutTexts, TellsATextShownWholeFromOneItsRectangleOrItsWidgetCuts)
{
    const QString text = QStringLiteral("Revenue by region");
    QLabel whole(text);
    whole.resize(whole.sizeHint());
    EXPECT_EQ(cutTexts(whole), QStringList());

    QLabel narrow(text);
    narrow.resize(30, narrow.sizeHint().height());
    EXPECT_EQ(cutTexts(narrow), QStringList {text}) << "a label narrower than its text";

    TextPainter boxed(text, QRect(0, 0, 20, 20));
    boxed.resize(300, 20);
    EXPECT_EQ(cutTexts(boxed), QStringList {text}) << "a rectangle narrower than its text";

    TextPainter past(text, std::nullopt);
    past.resize(20, 20);
    EXPECT_EQ(cutTexts(past), QStringList {text}) << "a text running past the widget's edge";
    past.resize(300, 20);
    EXPECT_EQ(cutTexts(past), QStringList());

    // Cut with an ellipsis to the room it has: shown as meant, no cut.
    const QString elided = QFontMetrics(boxed.font()).elidedText(text, Qt::ElideRight, 40);
    TextPainter cutToFit(elided, QRect(0, 0, 40, 20));
    cutToFit.resize(300, 20);
    EXPECT_EQ(cutTexts(cutToFit), QStringList());
}
