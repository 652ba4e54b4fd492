// The room a text needs, against what eliding and painting do with it: a
// width from textWidth shows the text whole in every size of the machine's
// fonts, where the rounded QFontMetrics advance cuts some of them.

#include "VornTrevani/ControlsViews/TextWidth.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

const QStringList samples {QStringLiteral("Up to date"), QStringLiteral("-/-"), QStringLiteral("3 / 7"),
    QStringLiteral("12 / 120"), QStringLiteral("Calculating"), QStringLiteral("Updating Preview | sales"),
    QStringLiteral("customer_id"), QStringLiteral("Σ Revenue (€)"), QStringLiteral("1,234,567 rows")};

// The machine's three generic families in sizes from 9 to 16 pixels, regular and bold.
std::vector<QFont> fonts()
{
    std::vector<QFont> all;
    for (const QFont& base : {QApplication::font(), QFontDatabase::systemFont(QFontDatabase::FixedFont),
             QFontDatabase::systemFont(QFontDatabase::TitleFont)})
        for (int pixels = 9; pixels <= 16; ++pixels)
            for (const QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
                QFont font = base;
                font.setPixelSize(pixels);
                font.setWeight(weight);
                all.push_back(font);
            }
    return all;
}

QString describe(const QFont& font, const QString& text)
{
    return QStringLiteral("%1 in %2 %3 px%4")
        .arg(text, font.family())
        .arg(font.pixelSize())
        .arg(font.bold() ? QStringLiteral(" bold") : QString());
}

} // namespace

TEST(TextWidth, TheWidthItGivesShowsEveryTextWholeAndNoWiderThanAPixelMore)
{
    QStringList cut;
    for (const QFont& font : fonts())
        for (const QString& text : samples) {
            const int width = textWidth(font, text);
            if (QFontMetrics(font).elidedText(text, Qt::ElideRight, width) != text)
                cut << describe(font, text);
            EXPECT_LT(width - QFontMetricsF(font).horizontalAdvance(text), 1) << describe(font, text).toStdString();
            EXPECT_TRUE(textFits(font, text, width)) << describe(font, text).toStdString();
        }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
}

// textFits says what elidedText does with a whole number of pixels: a pixel
// less than the text's own width cuts it, and textFits says so, where the
// rounded advance would say it fits about half the time.
TEST(TextWidth, FitsExactlyWhenElidingKeepsTheText)
{
    for (const QFont& font : fonts())
        for (const QString& text : samples) {
            const QFontMetrics metrics(font);
            for (const int width : {textWidth(font, text) - 1, textWidth(font, text), metrics.horizontalAdvance(text)})
                EXPECT_EQ(textFits(font, text, width), metrics.elidedText(text, Qt::ElideRight, width) == text)
                    << describe(font, text).toStdString() << " in " << width;
        }
}

TEST(TextWidth, TheWidestOfSeveralTextsHoldsEachOfThem)
{
    const QFont font = QApplication::font();
    const int widest = widestTextWidth(font, samples);
    for (const QString& text : samples)
        EXPECT_EQ(QFontMetrics(font).elidedText(text, Qt::ElideRight, widest), text) << text.toStdString();
    EXPECT_EQ(widest, textWidth(font, QStringLiteral("Updating Preview | sales")));
    EXPECT_EQ(widestTextWidth(font, {}), 0);
}
