#pragma once
// The source of a frame that reads one file on the local disk (CSV, TSV,
// Parquet, JSON Lines, Arrow, Feather, or one sheet of an Excel workbook),
// with optional import options. Without options the engine detects the
// format and its settings itself.
//
// A value type; every field may be replaced. Changing a source means
// wrapping the changed copy in a new AnyFlowSource.

#include "VornCore/Sources/AnySourceOption.h"
#include "VornCore/Sources/FileUrl.h"
#include "VornCore/Sources/FlowSource.h"

#include <optional>
#include <string>

namespace vorn {

class LocalFlowSource final : public FlowSourceKind<LocalFlowSource> {
public:
    // A new source with a fresh id.
    explicit LocalFlowSource(FileUrl url, std::optional<AnySourceOption> sourceOption = std::nullopt);
    LocalFlowSource(const Uuid& id, FileUrl url, std::optional<AnySourceOption> sourceOption = std::nullopt);

    [[nodiscard]] Uuid id() const override { return m_id; }
    void setId(const Uuid& id) noexcept { m_id = id; }
    [[nodiscard]] const FileUrl& url() const noexcept { return m_url; }
    void setUrl(FileUrl url) { m_url = std::move(url); }
    [[nodiscard]] const std::optional<AnySourceOption>& sourceOption() const noexcept { return m_sourceOption; }
    void setSourceOption(std::optional<AnySourceOption> option) { m_sourceOption = std::move(option); }

    // The file name without its extension, split at "-", each piece
    // capitalised word by word, joined: "monthly-SALES-report.csv" gives
    // "MonthlySalesReport", "my data-file.csv" gives "My DataFile".
    [[nodiscard]] std::string friendlyFileName() const;

    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::local; }
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override { return FlowSourceLocation::local; }
    // The friendly file name; for a workbook sheet, followed by " - " and the sheet.
    [[nodiscard]] std::string title() const override;
    // The path without its leading "/"; for a workbook sheet, followed by
    // " - ", the sheet, a blank line and one "Label:  TRUE|FALSE" line per
    // Excel setting.
    [[nodiscard]] std::string description() const override;
    // The folders holding the file, "/" first, separated by the chevron
    // symbol; for a workbook sheet, followed by " - " and the sheet.
    [[nodiscard]] RichText formattedUserFriendlyLocation() const override;

    // {"id", "url", "sourceOption"?}; an absent option writes no key.
    [[nodiscard]] Json toJson() const override;
    // "id" and "url" required; "sourceOption" may be missing or null.
    static LocalFlowSource fromJson(const Json& value);

    // Equal when id, url and options are all equal.
    friend bool operator==(const LocalFlowSource& a, const LocalFlowSource& b);

private:
    Uuid m_id;
    FileUrl m_url;
    std::optional<AnySourceOption> m_sourceOption;
};

} // namespace vorn
