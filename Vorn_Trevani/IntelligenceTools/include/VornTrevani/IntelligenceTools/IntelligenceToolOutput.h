#pragma once
// What a tool returns, and the exact text the model reads for it: free text,
// a result table (rendered as Markdown with a paging footer) or a titled
// context block. Also the instruction files ("skills") a conversation's
// system text is made of.
//
// Plain values; any thread.

// Cells are cut to their first characters (leadingCharacters).
#include <VornSupport/Graphemes.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

struct IntelligenceTable {
    // The most columns a table shows the model; a wider result says how many
    // it left out, so one wide SELECT * cannot flood the conversation.
    static constexpr size_t maxColumns = 50;
    // The longest cell, in user-perceived characters, before "…".
    static constexpr int maxCellLength = 200;

    std::optional<std::string> caption;
    std::vector<std::string> columnTitles;
    std::vector<std::vector<std::string>> rows;
    int64_t offset = 0;
    std::optional<int64_t> totalRowCount;

    [[nodiscard]] std::string markdown() const;
    // "| a | b |" of cleaned, cut cells.
    [[nodiscard]] static std::string markdownRow(const std::vector<std::string>& cells);
    // "Showing rows 101-200 of 5000." or "0 of 120 rows.", or none.
    [[nodiscard]] std::optional<std::string> pagingFooter() const;

    friend bool operator==(const IntelligenceTable&, const IntelligenceTable&) = default;
};

enum class IntelligenceDetailLevel { reference, summary, full };

struct IntelligenceContext {
    std::string id;
    std::string kind;
    std::string title;
    std::string body;
    IntelligenceDetailLevel detail = IntelligenceDetailLevel::summary;

    // "## <title>\n<body>", or the body alone under an empty title.
    [[nodiscard]] std::string text() const;
    friend bool operator==(const IntelligenceContext&, const IntelligenceContext&) = default;
};

class IntelligenceToolOutput {
public:
    static IntelligenceToolOutput text(std::string value) { return IntelligenceToolOutput(std::move(value)); }
    static IntelligenceToolOutput table(IntelligenceTable value) { return IntelligenceToolOutput(std::move(value)); }
    static IntelligenceToolOutput context(IntelligenceContext value) { return IntelligenceToolOutput(std::move(value)); }

    [[nodiscard]] const std::string* asText() const { return std::get_if<std::string>(&m_value); }
    [[nodiscard]] const IntelligenceTable* asTable() const { return std::get_if<IntelligenceTable>(&m_value); }
    [[nodiscard]] const IntelligenceContext* asContext() const { return std::get_if<IntelligenceContext>(&m_value); }

    // The text of the tool message.
    [[nodiscard]] std::string modelText() const;

    friend bool operator==(const IntelligenceToolOutput&, const IntelligenceToolOutput&) = default;

private:
    template <class T>
    explicit IntelligenceToolOutput(T value)
        : m_value(std::move(value))
    {
    }
    std::variant<std::string, IntelligenceTable, IntelligenceContext> m_value;
};

struct IntelligenceSkill {
    std::string name;     // the file's name without ".md"
    std::string markdown; // its text, trimmed

    // The skills of `names` found as "<name>.md" in `folder` (a directory or
    // a Qt resource prefix such as ":/skills"), in the order of `names`;
    // missing or unreadable files are skipped.
    [[nodiscard]] static std::vector<IntelligenceSkill> load(const std::vector<std::string>& names, const std::string& folder);
    friend bool operator==(const IntelligenceSkill&, const IntelligenceSkill&) = default;
};

// The skills' texts, then the blocks' texts, empty parts dropped, joined by
// one empty line.
[[nodiscard]] std::string composeSystemText(const std::vector<IntelligenceSkill>& skills,
    const std::vector<IntelligenceContext>& contexts);

} // namespace vorn
