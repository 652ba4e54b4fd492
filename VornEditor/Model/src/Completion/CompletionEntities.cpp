/*
 * Supplies the styled texts, inserted text, search text and icon colour of column, frame and
 * column-value entries, and wraps lists of them into completion items. The search text is the bare
 * name or value, while the inserted text may add quotes or a call around it. The item builders at
 * the end copy each entity into shared ownership, so the items do not depend on the caller's
 * vectors.
 */
#include "VornEditor/Completion/CompletionEntities.h"

#include "Completion/EntityText.h"

#include <QCoreApplication>
#include <QLocale>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

namespace vorn::editor {

namespace {

// «name:» — the name in the plain style and the colon in the monospaced
// font of 12 points, the start of column and frame titles.
StyledText nameAndColon(const QString& name, const VornEditorTheme& theme)
{
    // append returns a reference to the temporary; returning by value copies the runs out before
    // it is destroyed.
    return StyledText()
        .append(name, theme.plainTextStyle)
        .append(QStringLiteral(":"), EditorFont::monospaced(12), theme.plainTextStyle.color);
}

QString quotedValue(const QString& value)
{
    return u'\'' + value + u'\'';
}

// 1234 → «1.2K» in English: ICU's short compact notation in the default
// locale. Empty when ICU cannot format it.
QString compactCount(qint64 count)
{
    // ICU calls do nothing when the status they are given already holds a failure, so it has to
    // start as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(QLocale().name().toUtf8().constData());
    const icu::UnicodeString text = icu::number::NumberFormatter::withLocale(locale)
                                        .notation(icu::number::Notation::compactShort())
                                        .formatInt(count, status)
                                        .toString(status);
    // On failure the plain decimal digits stand in, so a known count still shows.
    if (U_FAILURE(status))
        return QString::number(count);
    // Both sides hold UTF-16, so the units are copied as they are; the explicit length means no
    // terminator is needed.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

// Columns

StyledText ColumnReferenceEntity::attributedTitle(const VornEditorTheme& theme) const
{
    // A column «price» of type «INTEGER» reads «price: INTEGER», the space belonging to the type's
    // run.
    return nameAndColon(name, theme).append(u' ' + dataType, theme.dataTypeStyle);
}

std::optional<StyledText> ColumnReferenceEntity::attributedDetail(const VornEditorTheme&) const
{
    return std::nullopt;
}

std::optional<StyledText> ColumnReferenceEntity::attributedDescription(const VornEditorTheme& theme) const
{
    return descriptionText(description.value_or(QCoreApplication::translate("vorn::editor::CompletionEntities", "A column")), theme);
}

std::optional<QString> ColumnReferenceEntity::insertionText() const
{
    // The bare name; a CompletionItem of type columnName does not ask for it but quotes its own
    // title.
    return name;
}

QString ColumnReferenceEntity::searchText() const
{
    return name;
}

EditorColor ColumnReferenceEntity::iconColor(const VornEditorTheme*) const
{
    return EditorColor::named(EditorColor::System::green);
}

// Frames

StyledText FrameReferenceEntity::attributedTitle(const VornEditorTheme& theme) const
{
    return nameAndColon(name, theme).append(QLatin1Char(' ') + QCoreApplication::translate("vorn::editor::CompletionEntities", "Frame"), theme.dataTypeStyle);
}

std::optional<StyledText> FrameReferenceEntity::attributedDetail(const VornEditorTheme&) const
{
    return std::nullopt;
}

std::optional<StyledText> FrameReferenceEntity::attributedDescription(const VornEditorTheme& theme) const
{
    // A frame without a description shows no line here, whereas a column falls back to a general
    // text.
    if (!description)
        return std::nullopt;
    return descriptionText(*description, theme);
}

std::optional<QString> FrameReferenceEntity::insertionText() const
{
    // The id «f1» gives «frame_reference('f1')», so the frame is inserted by id while it is shown
    // and searched by name.
    return QStringLiteral("frame_reference('") + frameId + QStringLiteral("')");
}

QString FrameReferenceEntity::searchText() const
{
    return name;
}

EditorColor FrameReferenceEntity::iconColor(const VornEditorTheme*) const
{
    return EditorColor::named(EditorColor::System::purple);
}

// Values

StyledText ColumnValueEntity::attributedTitle(const VornEditorTheme& theme) const
{
    return StyledText().append(quotedValue(value), theme.stringStyle);
}

std::optional<StyledText> ColumnValueEntity::attributedDetail(const VornEditorTheme& theme) const
{
    // Tests whether a count is present, not its value: a count of 0 is still shown.
    if (!count)
        return std::nullopt;
    return StyledText().append(compactCount(*count), EditorFont::monospaced(11), theme.descriptionColor);
}

std::optional<StyledText> ColumnValueEntity::attributedDescription(const VornEditorTheme& theme) const
{
    // The column name is filled in after translation, so the lookup uses the fixed text and a
    // translation may place %1 elsewhere.
    return descriptionText(
        QCoreApplication::translate("vorn::editor::CompletionEntities", "Value from \"%1\"").arg(columnName), theme);
}

std::optional<QString> ColumnValueEntity::insertionText() const
{
    return quotedValue(value);
}

QString ColumnValueEntity::searchText() const
{
    // Without the quotes of the title, so that typing «Par» finds «Paris» as a prefix.
    return value;
}

EditorColor ColumnValueEntity::iconColor(const VornEditorTheme* theme) const
{
    // The theme may be null; red then replaces the string colour.
    return theme ? theme->stringStyle.color : EditorColor::named(EditorColor::System::red);
}

// Host entries

std::vector<CompletionItem> columnCompletionItems(const std::vector<ColumnReferenceEntity>& columns)
{
    // The fields are filled by position: title, a second text left empty here, type and entity.
    std::vector<CompletionItem> items;
    items.reserve(columns.size());
    for (const ColumnReferenceEntity& column : columns)
        items.push_back(
            {column.name, QString(), CompletionType::columnName, std::make_shared<ColumnReferenceEntity>(column)});
    return items;
}

std::vector<CompletionItem> frameCompletionItems(const std::vector<FrameReferenceEntity>& frames)
{
    // Frames take the type tableName, so the item's kind reads «Table» although the entity's own
    // title says «Frame».
    std::vector<CompletionItem> items;
    items.reserve(frames.size());
    for (const FrameReferenceEntity& frame : frames)
        items.push_back(
            {frame.name, QString(), CompletionType::tableName, std::make_shared<FrameReferenceEntity>(frame)});
    return items;
}

std::vector<CompletionItem> valueCompletionItems(const std::vector<ColumnValueEntity>& values)
{
    // The second field carries the column name here, which tells equal values of different columns
    // apart.
    std::vector<CompletionItem> items;
    items.reserve(values.size());
    for (const ColumnValueEntity& value : values)
        items.push_back({value.value, value.columnName, CompletionType::columnValue,
            std::make_shared<ColumnValueEntity>(value)});
    return items;
}

} // namespace vorn::editor
