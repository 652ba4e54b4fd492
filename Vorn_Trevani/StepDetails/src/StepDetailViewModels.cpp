#include "VornTrevani/StepDetails/StepDetailViewModels.h"

#include <VornCore/Transforms/CapitalizeTransform.h>
#include <VornCore/Transforms/ColumnCastTransform.h>
#include <VornCore/Transforms/ColumnOrderTransform.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>
#include <VornCore/Transforms/DropDuplicatesTransform.h>
#include <VornCore/Transforms/FilterTransform.h>
#include <VornCore/Transforms/GroupByTransform.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/LowercaseTransform.h>
#include <VornCore/Transforms/MergeValuesTransform.h>
#include <VornCore/Transforms/NullifyTransform.h>
#include <VornCore/Transforms/ReorderColumnsTransform.h>
#include <VornCore/Transforms/ReplaceValuesTransform.h>
#include <VornCore/Transforms/SortTransform.h>
#include <VornCore/Transforms/TrimTransform.h>
#include <VornCore/Transforms/UppercaseTransform.h>
#include <VornCore/Values/ValueDisplayText.h>

namespace vorn {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

std::vector<QString> texts(const std::vector<std::string>& values)
{
    std::vector<QString> out;
    out.reserve(values.size());
    for (const std::string& value : values)
        out.push_back(text(value));
    return out;
}

std::vector<DetailText> cellTexts(const std::vector<OptionalDatabaseValue>& values)
{
    std::vector<DetailText> out;
    out.reserve(values.size());
    for (const OptionalDatabaseValue& value : values)
        out.push_back(cellValueText(value));
    return out;
}

DetailSection nameSection(const QString& title, const std::vector<QString>& names)
{
    DetailSection section{title, {}};
    for (const QString& name : names)
        section.rows.push_back(DetailRow::name(name));
    return section;
}

DetailSection valueSection(const QString& title, const std::vector<DetailText>& values)
{
    DetailSection section{title, {}};
    for (const DetailText& value : values)
        section.rows.push_back(DetailRow::line({{value, DetailTone::name}}));
    return section;
}

} // namespace

// --- Filter

void FilterDetailViewModel::load()
{
    const auto* filter = step<FilterTransform>();
    if (!filter)
        return;
    m_rules.clear();
    for (const FilterRule& rule : filter->rules)
        m_rules.push_back({text(rule.column), QString::fromUtf8(caseName(rule.comparisonOperator).data(),
                                                  static_cast<qsizetype>(caseName(rule.comparisonOperator).size())),
            joinedCellValues(rule.values)});
    emit changed();
}

DetailForm FilterDetailViewModel::form() const
{
    if (m_rules.empty())
        return {{tr("Filter"), {}}};
    DetailSection section{countedTitle(tr("Filter Rules"), m_rules.size()), {}};
    for (const Rule& rule : m_rules)
        section.rows.push_back(DetailRow::line({{rule.column, DetailTone::name},
            {rule.comparisonOperator, DetailTone::operatorLabel}, {rule.values, DetailTone::secondaryName}}));
    return {section};
}

// --- Sort

void SortDetailViewModel::load()
{
    const auto* sort = step<SortTransform>();
    if (!sort)
        return;
    m_descriptors.clear();
    for (const FrameSortDescriptor& descriptor : sort->descriptors)
        m_descriptors.push_back({text(descriptor.column),
            descriptor.order == SortOrder::forward ? tr("\u2191 Ascending") : tr("\u2193 Descending")});
    emit changed();
}

DetailForm SortDetailViewModel::form() const
{
    DetailSection section{tr("Sort"), {}};
    for (const Descriptor& descriptor : m_descriptors)
        section.rows.push_back(DetailRow::line(
            {{descriptor.column, DetailTone::name}, {descriptor.direction, DetailTone::secondaryLabel}}));
    return {section};
}

// --- Column lists

ColumnListDetailViewModel::ColumnListDetailViewModel(TransformType kind)
    : m_kind(kind)
{
}

void ColumnListDetailViewModel::load()
{
    const std::vector<std::string>* columns = nullptr;
    switch (m_kind) {
    case TransformType::dropDuplicates:
        if (const auto* drop = step<DropDuplicatesTransform>()) {
            // The keep option's texts are the step's own, not localised.
            m_keep = drop->keep == DropDuplicatesKeepOption::ANY ? QStringLiteral("Any (first occurrence)")
                                                                 : QStringLiteral("None (remove all)");
            columns = &drop->columns;
        }
        break;
    case TransformType::keepColumns:
        if (const auto* keep = step<KeepColumnsTransform>())
            columns = &keep->columns;
        break;
    case TransformType::deleteColumns:
        if (const auto* drop = step<DeleteColumnsTransform>())
            columns = &drop->columns;
        break;
    case TransformType::columnOrder:
        if (const auto* order = step<ColumnOrderTransform>())
            columns = &order->columns;
        break;
    case TransformType::reorderColumns:
        if (const auto* order = step<ReorderColumnsTransform>())
            columns = &order->columns;
        break;
    // Not a column-list kind: the factory makes another view for it.
    case TransformType::capitalize:
    case TransformType::lowercase:
    case TransformType::uppercase:
    case TransformType::trim:
    case TransformType::nullify:
    case TransformType::renameColumn:
    case TransformType::columnCast:
    case TransformType::mergeValues:
    case TransformType::replaceValues:
    case TransformType::groupBy:
    case TransformType::sort:
    case TransformType::filter:
    case TransformType::customColumn:
        break;
    }
    if (!columns)
        return;
    m_columns = texts(*columns);
    emit changed();
}

DetailForm ColumnListDetailViewModel::form() const
{
    const auto counted = [&](const QString& title) {
        return m_columns.empty() ? title : countedTitle(title, m_columns.size());
    };
    const auto numbered = [&](const QString& title) {
        DetailSection section{title, {}};
        for (size_t i = 0; i < m_columns.size(); ++i)
            section.rows.push_back(DetailRow::name(tr("%1. %2").arg(i + 1).arg(m_columns[i])));
        return section;
    };
    switch (m_kind) {
    case TransformType::dropDuplicates: {
        DetailForm form{{tr("Drop Duplicates"), {DetailRow::labelled(tr("Keep"), m_keep)}}};
        if (!m_columns.empty())
            form.push_back(nameSection(countedTitle(tr("Columns"), m_columns.size()), m_columns));
        return form;
    }
    case TransformType::keepColumns:
        return {nameSection(counted(tr("Keep Columns")), m_columns)};
    case TransformType::deleteColumns:
        return {nameSection(counted(tr("Delete Columns")), m_columns)};
    case TransformType::columnOrder:
        return {numbered(tr("Column Order"))};
    case TransformType::reorderColumns:
    case TransformType::capitalize:
    case TransformType::lowercase:
    case TransformType::uppercase:
    case TransformType::trim:
    case TransformType::nullify:
    case TransformType::renameColumn:
    case TransformType::columnCast:
    case TransformType::mergeValues:
    case TransformType::replaceValues:
    case TransformType::groupBy:
    case TransformType::sort:
    case TransformType::filter:
    case TransformType::customColumn:
        break;
    }
    return {numbered(tr("Reorder Columns"))};
}

// --- Replace values

void ReplaceValuesDetailViewModel::load()
{
    const auto* replace = step<ReplaceValuesTransform>();
    if (!replace)
        return;
    m_column = text(replace->column);
    m_mappings.clear();
    for (const ReplaceValuesMap& mapping : replace->mappings)
        m_mappings.push_back({cellValueText(mapping.fromValue), cellValueText(mapping.toValue)});
    emit changed();
}

DetailForm ReplaceValuesDetailViewModel::form() const
{
    DetailForm form{{tr("Replace Values"), {DetailRow::labelled(tr("Column"), m_column)}}};
    if (!m_mappings.empty()) {
        DetailSection section{countedTitle(tr("Mappings"), m_mappings.size()), {}};
        for (const Mapping& mapping : m_mappings)
            section.rows.push_back(DetailRow::line({{mapping.fromValue, DetailTone::name},
                {tr("\u2192"), DetailTone::arrow}, {mapping.toValue, DetailTone::accentName}}));
        form.push_back(std::move(section));
    }
    return form;
}

// --- Merge values and nullify

QString valueRangeText(const ValueRange& range)
{
    return QObject::tr("%1 to %2").arg(text(summaryText(range.start)), text(summaryText(range.end)));
}

void MergeValuesDetailViewModel::load()
{
    const auto* merge = step<MergeValuesTransform>();
    if (!merge)
        return;
    m_column = text(merge->column);
    m_toValue = cellValueText(merge->toValue);
    if (merge->valueRange) {
        m_valueRange = valueRangeText(*merge->valueRange);
        m_values.clear();
    } else {
        m_valueRange.reset();
        m_values = cellTexts(merge->values);
    }
    emit changed();
}

DetailForm MergeValuesDetailViewModel::form() const
{
    DetailForm form{{tr("Merge Values"),
        {DetailRow::labelled(tr("Column"), m_column), DetailRow::labelled(tr("Merge Into"), m_toValue)}}};
    if (m_valueRange)
        form.push_back({tr("Value Range"), {DetailRow::line({{tr("Range: %1").arg(*m_valueRange), DetailTone::plain}})}});
    else if (!m_values.empty())
        form.push_back(valueSection(countedTitle(tr("Source Values"), m_values.size()), m_values));
    return form;
}

void NullifyDetailViewModel::load()
{
    const auto* nullify = step<NullifyTransform>();
    if (!nullify)
        return;
    m_column = text(nullify->column);
    if (nullify->valueRange) {
        m_valueRange = valueRangeText(*nullify->valueRange);
        m_valueSubset.clear();
    } else {
        m_valueRange.reset();
        m_valueSubset = cellTexts(nullify->valueSubset);
    }
    emit changed();
}

DetailForm NullifyDetailViewModel::form() const
{
    DetailForm form{{tr("Nullify Values"), {DetailRow::labelled(tr("Column"), m_column)}}};
    if (m_valueRange)
        form.push_back({tr("Value Range"), {DetailRow::line({{tr("Range: %1").arg(*m_valueRange), DetailTone::plain}})}});
    else if (!m_valueSubset.empty())
        form.push_back(valueSection(countedTitle(tr("Values to Nullify"), m_valueSubset.size()), m_valueSubset));
    return form;
}

// --- String steps and casts

StringTransformDetailViewModel::StringTransformDetailViewModel(TransformType displayTransformType)
    : m_kind(displayTransformType)
{
    switch (m_kind) {
    case TransformType::capitalize: m_sectionTitle = tr("Capitalize"); break;
    case TransformType::lowercase: m_sectionTitle = tr("Lowercase"); break;
    case TransformType::uppercase: m_sectionTitle = tr("Uppercase"); break;
    case TransformType::trim: m_sectionTitle = tr("Trim"); break;
    // Not a string kind: the factory makes another view for it.
    case TransformType::nullify:
    case TransformType::renameColumn:
    case TransformType::columnCast:
    case TransformType::columnOrder:
    case TransformType::deleteColumns:
    case TransformType::reorderColumns:
    case TransformType::keepColumns:
    case TransformType::mergeValues:
    case TransformType::replaceValues:
    case TransformType::groupBy:
    case TransformType::sort:
    case TransformType::filter:
    case TransformType::customColumn:
    case TransformType::dropDuplicates:
        m_sectionTitle = tr("String Transform");
        break;
    }
}

void StringTransformDetailViewModel::load()
{
    const auto fill = [this](const auto* transform) {
        if (!transform)
            return;
        m_column = text(transform->column);
        m_valueSubset = texts(transform->valueSubset);
        emit changed();
    };
    // The kind the view was made for decides; another string step stays out.
    switch (m_kind) {
    case TransformType::capitalize: fill(step<CapitalizeTransform>()); break;
    case TransformType::lowercase: fill(step<LowercaseTransform>()); break;
    case TransformType::uppercase: fill(step<UppercaseTransform>()); break;
    case TransformType::trim: fill(step<TrimTransform>()); break;
    case TransformType::nullify:
    case TransformType::renameColumn:
    case TransformType::columnCast:
    case TransformType::columnOrder:
    case TransformType::deleteColumns:
    case TransformType::reorderColumns:
    case TransformType::keepColumns:
    case TransformType::mergeValues:
    case TransformType::replaceValues:
    case TransformType::groupBy:
    case TransformType::sort:
    case TransformType::filter:
    case TransformType::customColumn:
    case TransformType::dropDuplicates:
        break;
    }
}

DetailForm StringTransformDetailViewModel::form() const
{
    DetailForm form{{m_sectionTitle, {DetailRow::labelled(tr("Column"), m_column)}}};
    if (!m_valueSubset.empty())
        form.push_back(nameSection(countedTitle(tr("Value Subset"), m_valueSubset.size()), m_valueSubset));
    return form;
}

void ColumnCastDetailViewModel::load()
{
    const auto* cast = step<ColumnCastTransform>();
    if (!cast)
        return;
    m_column = text(cast->column);
    m_targetType = text(cast->toType.description());
    emit changed();
}

DetailForm ColumnCastDetailViewModel::form() const
{
    return {{tr("Cast Column"),
        {DetailRow::labelled(tr("Column"), m_column), DetailRow::labelled(tr("Target Type"), m_targetType)}}};
}

// --- Group by

void GroupByDetailViewModel::load()
{
    const auto* groupBy = step<GroupByTransform>();
    if (!groupBy)
        return;
    m_groupingColumns = texts(groupBy->groupingColumns);
    m_aggregates.clear();
    for (const GroupByAggregateItem& item : groupBy->groupingAggregates) {
        const std::string_view name = rawValue(item.aggregation);
        m_aggregates.push_back({text(item.column), QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))});
    }
    emit changed();
}

DetailForm GroupByDetailViewModel::form() const
{
    DetailForm form;
    if (!m_groupingColumns.empty())
        form.push_back(nameSection(countedTitle(tr("Grouping Columns"), m_groupingColumns.size()), m_groupingColumns));
    if (!m_aggregates.empty()) {
        DetailSection section{countedTitle(tr("Aggregates"), m_aggregates.size()), {}};
        for (const Aggregate& aggregate : m_aggregates)
            section.rows.push_back(
                DetailRow::line({{aggregate.column, DetailTone::name}, {aggregate.aggregation, DetailTone::badge}}));
        form.push_back(std::move(section));
    }
    return form;
}

} // namespace vorn
