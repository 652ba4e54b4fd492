/*
 * Shows a list of statistics as striped rows, the name at the left and the value at the right,
 * inside a rounded border. New values come in through update, which builds the rows again when the
 * statistics or their order differ, and otherwise cross-fades the value labels whose text changed.
 * The values, row widgets and value labels run parallel by index, so one index finds a statistic
 * and its label. The border is a sibling of the rows and has to be raised after rows are added, or
 * they would cover it.
 */
#include "VornTrevani/ProfileViews/ProfileStatsTable.h"

#include "VornTrevani/ControlsViews/TextWidth.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int cornerRadius = 6;
constexpr int countPixels = 12;
constexpr int fractionPixels = 10;

QFont sized(QFont font, int pixels, QFont::Weight weight)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    font.setStyleHint(QFont::Monospace); // digits of one width
    return font;
}

QColor tertiary(const QPalette& palette)
{
    return palette.color(QPalette::PlaceholderText);
}

// A statistic's value as two runs: the count in 12 medium, then its share
// "(12.5%)" in 10 regular and the tertiary colour; the em dash of an
// unknown value in 12 medium, tertiary. Its text stays the plain "4  (12.5%)".
class StatisticValueLabel final : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        const auto [count, fraction] = runs();
        const QFont countFont = sized(font(), countPixels, QFont::Medium);
        // Both widths are rounded separately, as in paintEvent, so at exactly this width the count
        // starts at x = 0.
        return {textWidth(countFont, count) + textWidth(sized(font(), fractionPixels, QFont::Normal), fraction),
            QFontMetrics(countFont).height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const auto [count, fraction] = runs();
        const QFont countFont = sized(font(), countPixels, QFont::Medium);
        const QFont fractionFont = sized(font(), fractionPixels, QFont::Normal);
        const QFontMetrics countMetrics(countFont);
        // Whole pixels rounded up, as the size hint counts them: the runs end
        // at the right edge, never past it.
        const int fractionWidth = textWidth(fractionFont, fraction);
        int x = width() - fractionWidth - textWidth(countFont, count);
        // Centres ascent plus descent in the height: with height 36, ascent 11 and descent 3 the
        // baseline is (36 + 11 - 3) / 2 = 22, leaving 11 above and below. The smaller share sits
        // on the same baseline.
        const int baseline = (height() + countMetrics.ascent() - countMetrics.descent()) / 2;
        painter.setFont(countFont);
        // A plain count without a share keeps the normal text colour; the dash alone turns
        // tertiary.
        painter.setPen(fraction.isEmpty() && count == QStringLiteral("\u2014") ? tertiary(palette())
                                                                                 : palette().color(QPalette::WindowText));
        painter.drawText(x, baseline, count);
        x += textWidth(countFont, count);
        painter.setFont(fractionFont);
        painter.setPen(tertiary(palette()));
        painter.drawText(x, baseline, fraction);
    }

private:
    // The count and "  (share)" parts of the text.
    std::pair<QString, QString> runs() const
    {
        const QString all = text();
        const qsizetype split = all.indexOf(QStringLiteral("  ("));
        // "4  (12.5%)" splits at index 1 into "4" and "  (12.5%)". The two spaces stay with the
        // share, so they are measured and drawn in its smaller font.
        return split < 0 ? std::pair{all, QString()} : std::pair{all.left(split), all.mid(split)};
    }
};

} // namespace

// The hair border over the rows, in the separator colour.
class ProfileStatsTable::RoundedBorder final : public QWidget {
public:
    explicit RoundedBorder(QWidget* parent)
        : QWidget(parent)
    {
        // The border covers the whole table, so without this the rows would get no mouse events.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel inwards keeps the 1 wide stroke wholly inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    }
};

ProfileStatsTable::ProfileStatsTable(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("ProfileStatistics"));
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_border = new RoundedBorder(this);
}

void ProfileStatsTable::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_border->setGeometry(rect());
    m_border->raise();
    // The striped rows end in the rounded corners.
    QPainterPath corners;
    corners.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // The mask also clips the child rows. It is built from the current size, so each resize has to
    // set it again.
    setMask(QRegion(corners.toFillPolygon().toPolygon()));
}

QSize ProfileStatsTable::sizeHint() const
{
    return {360, rowHeight * static_cast<int>(m_values.size())};
}

void ProfileStatsTable::update(const std::vector<ProfileStatisticValue>& values)
{
    // Compared by position against the old m_values, so this has to run before they are replaced.
    bool sameRows = values.size() == m_values.size() && m_valueLabels.size() == values.size();
    for (size_t i = 0; sameRows && i < values.size(); ++i)
        sameRows = values[i].statistic == m_values[i].statistic;
    m_values = values;
    if (!sameRows) {
        rebuild();
        return;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const QString text = valueText(values[i]);
        // Compares the shown text, so a change that rounds to the same text starts no fade.
        if (m_valueLabels[i]->text() != text)
            crossFade(m_valueLabels[i], text);
    }
}

void ProfileStatsTable::rebuild()
{
    ++m_rebuilds;
    // The labels are children of their row and go with it; the immediate delete also empties
    // m_rows before new rows are added.
    for (QWidget* row : m_rowWidgets)
        delete row;
    m_rowWidgets.clear();
    m_valueLabels.clear();
    for (size_t i = 0; i < m_values.size(); ++i) {
        auto* row = new QWidget(this);
        row->setFixedHeight(rowHeight);
        row->setAutoFillBackground(true);
        row->setBackgroundRole(i % 2 == 0 ? QPalette::Base : QPalette::AlternateBase);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(14, 0, 14, 0);
        auto* name = new QLabel(title(m_values[i].statistic), row);
        QFont nameFont = name->font();
        nameFont.setPixelSize(12);
        name->setFont(nameFont);
        auto* value = new StatisticValueLabel(valueText(m_values[i]), row);
        // The stretch gives spare width to the name, which keeps the value at the right.
        layout->addWidget(name, 1);
        layout->addWidget(value);
        m_rows->addWidget(row);
        m_rowWidgets.push_back(row);
        m_valueLabels.push_back(value);
    }
    m_border->raise();
    // The size hint follows the number of rows, so a parent layout has to ask again.
    updateGeometry();
}

void ProfileStatsTable::crossFade(QLabel* label, const QString& text)
{
    // The old text fades out above the new one fading in.
    QWidget* row = label->parentWidget();
    auto* old = new QLabel(row);
    // Grabbed before setText, or the picture would already show the new text.
    old->setPixmap(label->grab());
    old->setGeometry(label->geometry());
    old->setAttribute(Qt::WA_TransparentForMouseEvents);
    old->show();
    old->raise();
    label->setText(text);
    auto* fadeOut = new QGraphicsOpacityEffect(old);
    old->setGraphicsEffect(fadeOut);
    auto* fadeIn = new QGraphicsOpacityEffect(label);
    label->setGraphicsEffect(fadeIn);
    // Both animations belong to the old picture and are destroyed with it.
    auto* outAnimation = new QPropertyAnimation(fadeOut, "opacity", old);
    outAnimation->setDuration(fadeMilliseconds);
    outAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    outAnimation->setStartValue(1.0);
    outAnimation->setEndValue(0.0);
    auto* inAnimation = new QPropertyAnimation(fadeIn, "opacity", old);
    inAnimation->setDuration(fadeMilliseconds);
    inAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    inAnimation->setStartValue(0.0);
    inAnimation->setEndValue(1.0);
    ++m_runningFades;
    connect(outAnimation, &QPropertyAnimation::finished, this, [this, label, old] {
        --m_runningFades;
        // Clearing the effect deletes it, and the label paints directly again at full opacity.
        label->setGraphicsEffect(nullptr);
        // The handler runs inside a signal of outAnimation, a child of old, so deleting old at
        // once would destroy the sender while it is still emitting.
        old->deleteLater();
    });
    outAnimation->start();
    inAnimation->start();
}

} // namespace vorn
