#pragma once
// The entities a host offers beside the language's names: the columns and
// frames of its document and the values of a column. Plain values that a
// host builds; completion reads them.

#include "VornEditor/Completion/CompletionItem.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vorn::editor {

struct ColumnReferenceEntity final : CompletionItemEntity {
    QString name;
    QString referenceDataFrameName; // the name of the column's frame
    QString dataType;               // the column's type as the language writes it
    std::optional<QString> description;

    ColumnReferenceEntity(QString columnName, QString frameName, QString typeName, std::optional<QString> text)
        : name(std::move(columnName))
        , referenceDataFrameName(std::move(frameName))
        , dataType(std::move(typeName))
        , description(std::move(text))
    {
    }

    [[nodiscard]] StyledText attributedTitle(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<StyledText> attributedDetail(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<StyledText> attributedDescription(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<QString> insertionText() const override;
    [[nodiscard]] QString searchText() const override;
    [[nodiscard]] EditorColor iconColor(const VornEditorTheme* theme) const override;
};

struct FrameReferenceEntity final : CompletionItemEntity {
    QString name;    // the frame's display name
    QString frameId; // the identifier written inside frame references
    std::optional<QString> description;

    FrameReferenceEntity(QString frameName, QString id, std::optional<QString> text)
        : name(std::move(frameName))
        , frameId(std::move(id))
        , description(std::move(text))
    {
    }

    [[nodiscard]] StyledText attributedTitle(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<StyledText> attributedDetail(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<StyledText> attributedDescription(const VornEditorTheme& theme) const override;
    // «frame_reference('<id>')», which the editor turns into a frame pill.
    [[nodiscard]] std::optional<QString> insertionText() const override;
    [[nodiscard]] QString searchText() const override;
    [[nodiscard]] EditorColor iconColor(const VornEditorTheme* theme) const override;
};

struct ColumnValueEntity final : CompletionItemEntity, StringLiteralValueProviding {
    // How the value is to be read; the host takes it from the column's type.
    enum class ValueType {
        string,
        date,
        timestamp,
        time,
        timeWithOffset,
    };

    QString value; // one distinct value of the column, as text
    QString columnName;
    std::optional<qint64> count; // how often the value occurs
    ValueType valueType = ValueType::string;

    ColumnValueEntity(QString valueText, QString column, std::optional<qint64> occurrences, ValueType type)
        : value(std::move(valueText))
        , columnName(std::move(column))
        , count(occurrences)
        , valueType(type)
    {
    }

    [[nodiscard]] StyledText attributedTitle(const VornEditorTheme& theme) const override;
    // The count in the compact notation of the default locale (QLocale()),
    // «1.2K» in English; none without a count.
    [[nodiscard]] std::optional<StyledText> attributedDetail(const VornEditorTheme& theme) const override;
    [[nodiscard]] std::optional<StyledText> attributedDescription(const VornEditorTheme& theme) const override;
    // The value between single quotation marks, inner quotes unchanged.
    [[nodiscard]] std::optional<QString> insertionText() const override;
    [[nodiscard]] QString searchText() const override;
    [[nodiscard]] EditorColor iconColor(const VornEditorTheme* theme) const override;
    // The value itself, written into the literal being typed.
    [[nodiscard]] QString stringLiteralValue() const override { return value; }
};

// The host's entities as completion candidates, in the given order: columns
// and frames titled by their name, values by their text with the column as
// subtitle.
[[nodiscard]] std::vector<CompletionItem> columnCompletionItems(const std::vector<ColumnReferenceEntity>& columns);
[[nodiscard]] std::vector<CompletionItem> frameCompletionItems(const std::vector<FrameReferenceEntity>& frames);
[[nodiscard]] std::vector<CompletionItem> valueCompletionItems(const std::vector<ColumnValueEntity>& values);

} // namespace vorn::editor
