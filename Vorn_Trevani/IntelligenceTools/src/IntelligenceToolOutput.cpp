/*
 * Turns tool results into the text a model reads, and joins skills and contexts into one system
 * text. An output holds plain text, a table or a context, and modelText() picks the writer that
 * fits. A table is written as markdown, bounded in columns and in cell length, with notes telling
 * the model what was left out. Skills are read from files, contexts carry their own text, and
 * composeSystemText() puts the two together.
 */
#include "VornTrevani/IntelligenceTools/IntelligenceToolOutput.h"

#include <QFile>
#include <QString>

namespace vorn {

namespace {

// The search resumes after the inserted text, so a replacement that contains the searched text, as
// "\|" contains "|", isn't matched again. `from` must not be empty: an empty string is found at
// every position.
std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

} // namespace

std::string IntelligenceTable::markdownRow(const std::vector<std::string>& cells)
{
    std::string line = "| ";
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += " | ";
        // A line break or bare pipe would break the table row. The "\r\n" pair goes first, or it
        // would leave two spaces.
        std::string cell = replaceAll(cells[i], "\r\n", " ");
        cell = replaceAll(cell, "\n", " ");
        cell = replaceAll(cell, "\r", " ");
        cell = replaceAll(cell, "|", "\\|");
        bool cut = false;
        cell = leadingCharacters(cell, maxCellLength, &cut);
        if (cut)
            cell += "\u2026";
        line += cell;
    }
    return line + " |";
}

std::optional<std::string> IntelligenceTable::pagingFooter() const
{
    // No footer is given when the total is unknown or the first page already holds every row. With
    // offset 20, 10 rows and a total of 95 it reads "Showing rows 21-30 of 95."; a page without
    // rows reads "0 of 95 rows."
    const auto n = static_cast<int64_t>(rows.size());
    if (!totalRowCount || (offset == 0 && n >= *totalRowCount))
        return std::nullopt;
    if (n > 0)
        return "Showing rows " + std::to_string(offset + 1) + "-" + std::to_string(offset + n) + " of "
            + std::to_string(*totalRowCount) + ".";
    return "0 of " + std::to_string(*totalRowCount) + " rows.";
}

std::string IntelligenceTable::markdown() const
{
    std::vector<std::string> lines;
    if (caption && !caption->empty()) {
        lines.push_back(*caption);
        lines.emplace_back();
    }
    const size_t shown = std::min(columnTitles.size(), maxColumns);
    // Cuts a row to the header's width, and only when the header itself is cut. The row's own size
    // is tested too, so the end iterator stays inside a shorter row.
    const auto cutRow = [&](const std::vector<std::string>& row) {
        return row.size() > maxColumns && columnTitles.size() > maxColumns
            ? std::vector<std::string>(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(maxColumns))
            : row;
    };
    if (!rows.empty()) {
        lines.push_back(markdownRow(std::vector<std::string>(columnTitles.begin(), columnTitles.begin() + static_cast<std::ptrdiff_t>(shown))));
        lines.push_back(markdownRow(std::vector<std::string>(shown, "---")));
        for (const auto& row : rows)
            lines.push_back(markdownRow(cutRow(row)));
    } else {
        lines.emplace_back("No rows.");
    }
    if (columnTitles.size() > maxColumns) {
        lines.emplace_back();
        lines.push_back("Showing the first " + std::to_string(maxColumns) + " of " + std::to_string(columnTitles.size())
            + " columns; select fewer columns to see the others.");
    }
    if (const auto footer = pagingFooter()) {
        lines.emplace_back();
        lines.push_back(*footer);
    }
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    return text;
}

std::string IntelligenceContext::text() const
{
    return title.empty() ? body : "## " + title + "\n" + body;
}

std::string IntelligenceToolOutput::modelText() const
{
    // The context is what remains after the other two, so it is dereferenced without a test.
    if (const auto* value = asText())
        return *value;
    if (const auto* value = asTable())
        return value->markdown();
    return asContext()->text();
}

std::vector<IntelligenceSkill> IntelligenceSkill::load(const std::vector<std::string>& names, const std::string& folder)
{
    std::vector<IntelligenceSkill> skills;
    for (const std::string& name : names) {
        QFile file(QString::fromStdString(folder) + "/" + QString::fromStdString(name) + ".md");
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        const QString text = QString::fromUtf8(bytes);
        // Decoding replaces malformed bytes, so encoding the text again gives the same bytes only
        // if the file was valid.
        if (text.toUtf8() != bytes)
            continue; // not UTF-8
        skills.push_back({name, text.trimmed().toStdString()});
    }
    return skills;
}

std::string composeSystemText(const std::vector<IntelligenceSkill>& skills, const std::vector<IntelligenceContext>& contexts)
{
    std::vector<std::string> parts;
    for (const IntelligenceSkill& skill : skills)
        parts.push_back(skill.markdown);
    for (const IntelligenceContext& context : contexts)
        parts.push_back(context.text());
    std::string text;
    for (const std::string& part : parts) {
        // Empty parts are passed over so that they leave no extra blank lines.
        if (part.empty())
            continue;
        if (!text.empty())
            text += "\n\n";
        text += part;
    }
    return text;
}

} // namespace vorn
