#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"

#include "VornTrevani/ChartInspector/ElementId.h"

#include "VornTrevani/Controls/SystemColors.h"

#include "ChartSpec/Items/AxisStyle.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vorn::InspectorSectionBuilder {

const std::vector<std::pair<QString, chart::ScaleType>>& scaleTypeOptions()
{
    static const std::vector<std::pair<QString, chart::ScaleType>> options = [] {
        std::vector<std::pair<QString, chart::ScaleType>> made;
        for (const chart::ScaleType type : chart::allCases<chart::ScaleType>()) {
            QString title = QString::fromLatin1(chart::rawValue(type).data(), qsizetype(chart::rawValue(type).size()));
            if (!title.isEmpty())
                title[0] = title[0].toUpper();
            made.emplace_back(title, type);
        }
        return made;
    }();
    return options;
}

const std::vector<std::pair<QString, chart::FontWeight>>& fontWeightOptions()
{
    using chart::FontWeight;
    static const std::vector<std::pair<QString, FontWeight>> options {
        {QCoreApplication::translate("InspectorSectionBuilder", "Thin"), FontWeight::w100},
        {QCoreApplication::translate("InspectorSectionBuilder", "Extra Light"), FontWeight::w200},
        {QCoreApplication::translate("InspectorSectionBuilder", "Light"), FontWeight::w300},
        {QCoreApplication::translate("InspectorSectionBuilder", "Regular"), FontWeight::w400},
        {QCoreApplication::translate("InspectorSectionBuilder", "Medium"), FontWeight::w500},
        {QCoreApplication::translate("InspectorSectionBuilder", "Semi Bold"), FontWeight::w600},
        {QCoreApplication::translate("InspectorSectionBuilder", "Bold"), FontWeight::w700},
        {QCoreApplication::translate("InspectorSectionBuilder", "Extra Bold"), FontWeight::w800},
        {QCoreApplication::translate("InspectorSectionBuilder", "Black"), FontWeight::w900},
    };
    return options;
}

const std::vector<chart::TextAlignment>& horizontalAlignmentOptions()
{
    static const std::vector<chart::TextAlignment> options {
        chart::TextAlignment::leading, chart::TextAlignment::center, chart::TextAlignment::trailing};
    return options;
}

const std::vector<chart::TextVerticalAlignment>& verticalAlignmentOptions()
{
    static const std::vector<chart::TextVerticalAlignment> options {
        chart::TextVerticalAlignment::top, chart::TextVerticalAlignment::center, chart::TextVerticalAlignment::bottom};
    return options;
}

QString systemFontTitle() { return QCoreApplication::translate("InspectorSectionBuilder", "System Font"); }

QStringList fontFamilyNames(const QStringList& available)
{
    QStringList names;
    for (const QString& name : available) {
        if (!name.startsWith(QLatin1Char('.')))
            names.append(name);
    }
    // QString compares UTF-16 code units, which is code-point order for
    // every family name of the basic plane.
    std::sort(names.begin(), names.end());
    names.prepend(systemFontTitle());
    return names;
}

QString familyDisplayTitle(std::string_view family)
{
    if (family.empty() || family == chart::Font::defaultFamily)
        return systemFontTitle();
    const QString text = QString::fromUtf8(family.data(), qsizetype(family.size()));
    const QStringList pieces = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QString first = pieces.isEmpty() ? text : pieces.first();
    const auto trimmable = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\'') || c == QLatin1Char('"'); };
    qsizetype begin = 0;
    qsizetype end = first.size();
    while (begin < end && trimmable(first[begin]))
        ++begin;
    while (end > begin && trimmable(first[end - 1]))
        --end;
    first = first.mid(begin, end - begin);
    return first.isEmpty() ? systemFontTitle() : first;
}

std::string elementKind(std::string_view id)
{
    using inspector::ElementIdKind;
    const inspector::ElementId read = inspector::parseElementId(id);
    switch (read.kind) {
    case ElementIdKind::background:
        return "background";
    case ElementIdKind::annotationLine:
        return "annotationComponent";
    case ElementIdKind::grid:
        return read.edge ? "grid" : "";
    case ElementIdKind::part:
        // "label" is an annotation's label or an axis's title; which one is
        // the chart's to say (the inspector shows an axis's in the text panel).
        if (read.part == inspector::ElementPart::label)
            return "annotation-label";
        if (read.part && inspector::isLegendPart(*read.part))
            return "legend-part";
        return "axis-part";
    case ElementIdKind::item:
    case ElementIdKind::unknown:
        break;
    }
    return "";
}

QString fontChangeActionName(const chart::Font& previous, const chart::Font& changed)
{
    const bool family = previous.family != changed.family;
    const bool size = previous.size != changed.size;
    const bool weight = previous.weight != changed.weight;
    const bool italic = previous.italic != changed.italic;
    const int differences = int(family) + int(size) + int(weight) + int(italic);
    const char* name = QT_TRANSLATE_NOOP("InspectorSectionBuilder", "Change Font");
    if (differences == 0 || (differences == 1 && size))
        name = QT_TRANSLATE_NOOP("InspectorSectionBuilder", "Change Font Size");
    else if (differences == 1 && weight)
        name = QT_TRANSLATE_NOOP("InspectorSectionBuilder", "Change Font Weight");
    else if (differences == 1 && italic)
        name = QT_TRANSLATE_NOOP("InspectorSectionBuilder", "Change Font Style");
    return QCoreApplication::translate("InspectorSectionBuilder", name);
}

chart::Anchor anchorForCell(int column, int row)
{
    static constexpr chart::Anchor table[3][3] = {
        {chart::Anchor::topLeft, chart::Anchor::top, chart::Anchor::topRight},
        {chart::Anchor::left, chart::Anchor::center, chart::Anchor::right},
        {chart::Anchor::bottomLeft, chart::Anchor::bottom, chart::Anchor::bottomRight},
    };
    return table[std::clamp(row, 0, 2)][std::clamp(column, 0, 2)];
}

chart::MarkStyle strokeWithChange(const chart::MarkStyle& style, std::optional<chart::Color> color, std::optional<double> width)
{
    const std::optional<chart::StrokeStyle>& stroke = style.stroke();
    const chart::Color newColor = color ? *color : (stroke ? stroke->color() : systemColors::gray);
    double newWidth = width ? *width : (stroke ? stroke->width() : 1);
    if (std::isnan(newWidth) || newWidth < 0)
        newWidth = 0;
    chart::StrokeStyle made = stroke ? chart::StrokeStyle(newColor, newWidth, stroke->cap(), stroke->join(), stroke->dashArray())
                                     : chart::StrokeStyle(newColor, newWidth);
    return chart::MarkStyle(style.fill(), std::move(made), style.cornerRadius(), style.shadow(), std::clamp(style.opacity(), 0.0, 1.0));
}

} // namespace vorn::InspectorSectionBuilder
