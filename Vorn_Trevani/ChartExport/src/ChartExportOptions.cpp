/*
 * Holds the export settings behind the panel and works out from them the texts and states it
 * shows. Each setter here changes a copy of the settings and hands it to store, which replaces the
 * held ones and signals the change. Sizes stay in points whatever the unit, so the unit matters
 * only where a typed value comes in or a value is shown.
 */
#include "VornTrevani/ChartExport/ChartExportOptions.h"

#include <QLocale>

#include <algorithm>

namespace vorn {

namespace {

double withinSides(double points)
{
    return std::clamp(points, ChartExportSettings::smallestSide, ChartExportSettings::largestSide);
}

} // namespace

ChartExportOptions::ChartExportOptions(ChartExportSettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
{
}

// The typed value is read in the current unit and clamped first; a locked other side then scales
// from the clamped value. Typing 60 as the width of 1280 × 720 gives 720 / 1280 × 60 = 33.75 for
// the height, which is raised to 50, so at the limits the ratio gives way.
void ChartExportOptions::setDimension(Edge edge, double typed)
{
    ChartExportSettings next = m_settings;
    const double edited = withinSides(unitToPoints(typed, m_settings.unit));
    double& editedSide = edge == Edge::width ? next.width : next.height;
    double& otherSide = edge == Edge::width ? next.height : next.width;
    const double oldEdited = editedSide;
    // applySize stores sides unclamped, so the old side may be zero; it then has no ratio to keep
    // and must not be divided by.
    if (m_isAspectLocked && oldEdited > 0)
        otherSide = withinSides(otherSide / oldEdited * edited);
    editedSide = edited;
    store(next);
}

// Neither the side limits nor the aspect lock apply here, so a preset's size is kept exactly and
// still finds its name.
void ChartExportOptions::applySize(double width, double height)
{
    ChartExportSettings next = m_settings;
    next.width = width;
    next.height = height;
    store(next);
}

void ChartExportOptions::setUnit(ChartExportUnit unit)
{
    ChartExportSettings next = m_settings;
    next.unit = unit;
    store(next);
}

void ChartExportOptions::setFormat(ChartExportFormat format)
{
    ChartExportSettings next = m_settings;
    next.format = format;
    store(next);
}

void ChartExportOptions::setScale(int scale)
{
    ChartExportSettings next = m_settings;
    next.scale = std::clamp(scale, 1, 3);
    store(next);
}

void ChartExportOptions::setTransparent(bool transparent)
{
    ChartExportSettings next = m_settings;
    next.isTransparent = transparent;
    store(next);
}

// Signals on every call, even when nothing differs. The settings are replaced first, so a slot
// that asks this object reads the new values.
void ChartExportOptions::store(ChartExportSettings settings)
{
    m_settings = settings;
    emit settingsChanged(m_settings);
}

double ChartExportOptions::displayValue(Edge edge) const
{
    return pointsToUnit(edge == Edge::width ? m_settings.width : m_settings.height, m_settings.unit);
}

double ChartExportOptions::displayMinimum() const
{
    return pointsToUnit(ChartExportSettings::smallestSide, m_settings.unit);
}

double ChartExportOptions::displayMaximum() const
{
    return pointsToUnit(ChartExportSettings::largestSide, m_settings.unit);
}

bool ChartExportOptions::showsDecimals() const
{
    return m_settings.unit != ChartExportUnit::points;
}

QString ChartExportOptions::presetName() const
{
    if (const auto preset = ChartExportPreset::matching(m_settings.width, m_settings.height))
        return preset->name;
    return tr("Custom");
}

QString ChartExportOptions::sizeDescription() const
{
    return sizeDescription(m_settings.unit, m_settings.width, m_settings.height);
}

QString ChartExportOptions::sizeDescription(ChartExportUnit unit, double width, double height)
{
    const QLocale locale;
    const int decimals = unit == ChartExportUnit::points ? 0 : 2;
    const auto number = [&](double points) {
        // At most `decimals` fraction digits, trailing zeros dropped.
        QString text = locale.toString(pointsToUnit(points, unit), 'f', decimals);
        // "10.00" loses its zeros down to the point, then the point itself, leaving "10". Only a
        // text with a point is trimmed, or a whole number would lose zeros that count.
        if (decimals > 0 && text.contains(locale.decimalPoint())) {
            while (text.endsWith(locale.zeroDigit()))
                text.chop(1);
            if (text.endsWith(locale.decimalPoint()))
                text.chop(locale.decimalPoint().size());
        }
        return text;
    };
    return QStringLiteral("%1 \u00D7 %2 %3").arg(number(width), number(height), suffix(unit));
}

QString ChartExportOptions::outputText() const
{
    if (const QString problem = exportProblem(); !problem.isEmpty())
        return problem;
    const QSize pixels = m_settings.pixelSize();
    return QStringLiteral("%1 \u00D7 %2 px").arg(pixels.width()).arg(pixels.height());
}

bool ChartExportOptions::transparencyEnabled() const
{
    return m_settings.format != ChartExportFormat::jpeg;
}

// The stored choice outlives a spell under JPEG, so going back to another format shows it ticked
// again.
bool ChartExportOptions::transparencyChecked() const
{
    return m_settings.isTransparent && m_settings.format != ChartExportFormat::jpeg;
}

QString ChartExportOptions::exportProblem() const
{
    return exportProblem(m_settings.pixelSize());
}

// Tests upper limits only; renderChartImage turns away empty sizes itself before asking here.
QString ChartExportOptions::exportProblem(QSize pixels)
{
    // Widened before multiplying, as the product of two large int sides can overflow int.
    const qint64 count = qint64(pixels.width()) * qint64(pixels.height());
    if (pixels.width() > largestPixelSide || pixels.height() > largestPixelSide || count > largestPixelCount)
        return tr("%1 \u00D7 %2 px is too large to export (at most %3 px a side)")
            .arg(pixels.width())
            .arg(pixels.height())
            .arg(largestPixelSide);
    return {};
}

} // namespace vorn
