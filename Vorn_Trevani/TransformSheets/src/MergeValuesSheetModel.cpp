/*
 * Turns the user's choice into one replacement value for a list of column values or for a range.
 * Typing and picking a row both write the same state: the text, a null flag and the selected row.
 * newValue reads that state as the column's type, refusal words the reason when no value results,
 * and apply adds the transform with the document's undo manager. List merges are also reported to
 * the tracking service.
 */
#include "VornTrevani/TransformSheets/MergeValuesSheetModel.h"

#include "VornTrevani/ColumnOps/FrameEdits.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/FrameRunner.h"
#include "VornTrevani/TransformSheets/SheetFrame.h"

#include <VornCore/Transforms/MergeValuesTransform.h>

#include <QCoreApplication>

namespace vorn {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vorn::MergeValuesSheet)
};

QString valueText(const OptionalDatabaseValue& value, CastableTypeId type)
{
    return value ? QString::fromStdString(value->toString(type)) : QStringLiteral("NULL");
}

QString shortened(const QString& text)
{
    // Only text above ten characters is cut: "abcdefghijklm" has 13 and becomes "abcdefghij...".
    return text.size() > 10 ? text.left(10) + QStringLiteral("...") : text;
}

} // namespace

MergeValuesSheetModel::MergeValuesSheetModel(MergeValuesItem item)
    : m_item(std::move(item))
{
    const CastableTypeId type = m_item.columnType.id;
    // A range has no rows to pick from, so m_rows stays empty and the text begins as the start
    // value, uncut.
    if (m_item.valueRange) {
        m_text = valueText(m_item.valueRange->start, type);
        return;
    }
    for (const OptionalDatabaseValue& value : m_item.values.value_or(std::vector<OptionalDatabaseValue> {}))
        m_rows.push_back(valueText(value, type));
}

QString MergeValuesSheetModel::title() const
{
    if (m_item.valueRange) {
        const CastableTypeId type = m_item.columnType.id;
        // Both arguments go into one arg call, which fills the places in a single pass. Chained
        // calls would treat a "%2" inside the first value as a placeholder.
        return Texts::tr("Merge values of range \"%1\" to \"%2\" into one")
            .arg(shortened(valueText(m_item.valueRange->start, type)), shortened(valueText(m_item.valueRange->end, type)));
    }
    // The noun agrees with its count ("1 value", "3 values").
    if (m_rows.size() == 1)
        return Texts::tr("Merge 1 value into one");
    return Texts::tr("Merge %1 values into one").arg(m_rows.size());
}

void MergeValuesSheetModel::setText(const QString& text)
{
    // Unchanged text must leave the null flag and selected row alone; otherwise writing the
    // current text back would undo a picked row.
    if (text == m_text)
        return;
    m_text = text;
    m_null = false;
    m_selected.reset();
}

void MergeValuesSheetModel::selectRow(size_t row)
{
    const std::vector<OptionalDatabaseValue>& values = *m_item.values;
    if (isRange() || row >= values.size())
        return;
    m_selected = row;
    // The flag is needed because a null row leaves the text empty, and an empty text is itself a
    // value in a String column. m_rows can share the index since the constructor fills it in the
    // order of the values.
    m_null = !values[row].has_value();
    m_text = m_null ? QString() : m_rows[row];
}

// The two optional layers differ: an empty outer one means the text cannot be read, while a filled
// outer one with an empty inner one means merge into NULL.
std::optional<OptionalDatabaseValue> MergeValuesSheetModel::newValue() const
{
    if (m_null)
        return OptionalDatabaseValue();
    const CastableType& type = m_item.columnType;
    const std::string text = m_text.toStdString();
    // Decimals are parsed directly rather than through toDatabaseValue, so "1.50" is accepted and
    // "1,5" gives no value.
    if (type.id == CastableTypeId::Decimal) {
        const std::optional<Decimal> decimal = Decimal::fromString(text);
        if (!decimal)
            return std::nullopt;
        return OptionalDatabaseValue(AnyDatabaseValue(*decimal));
    }
    // Empty text counts as a value only for String columns, where it is the empty string and not
    // NULL.
    if (text.empty() && type.id != CastableTypeId::String)
        return std::nullopt;
    std::optional<AnyDatabaseValue> value = type.toDatabaseValue(text);
    if (!value)
        return std::nullopt;
    return OptionalDatabaseValue(std::move(*value));
}

std::optional<QString> MergeValuesSheetModel::refusal() const
{
    if (canMerge())
        return std::nullopt;
    const QString type = QString::fromStdString(m_item.columnType.description());
    if (m_text.isEmpty())
        return Texts::tr("Type a new value for this %1 column, or pick one from the list.").arg(type);
    return Texts::tr("“%1” cannot be read as %2.").arg(m_text, type);
}

bool MergeValuesSheetModel::apply(Document& document) const
{
    const std::shared_ptr<DataFrame> frame = sheetFrame(document, m_item.frameId);
    const std::optional<OptionalDatabaseValue> to = newValue();
    // Neither values nor a range: nothing to merge (the sheet beeps).
    if (!frame || !to || (!m_item.valueRange && !m_item.values))
        return false;
    UndoManager* undo = &document.undoManager();
    if (m_item.valueRange) {
        frameRunner(*frame).prioritizeColumns({m_item.columnName});
        addTransforms(*frame, {AnyTransform(MergeValuesTransform(m_item.columnName, *m_item.valueRange, *to))}, undo);
        return true;
    }
    const std::vector<OptionalDatabaseValue> values = m_item.values.value_or(std::vector<OptionalDatabaseValue> {});
    frameRunner(*frame).prioritizeColumns({m_item.columnName});
    addTransforms(*frame, {AnyTransform(MergeValuesTransform(m_item.columnName, values, *to))}, undo);
    document.services().track(QStringLiteral("Merge Column Values"), {{QStringLiteral("n_values"), qlonglong(values.size())}});
    return true;
}

} // namespace vorn
