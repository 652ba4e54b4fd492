/*
 * Turns column and frame tasks into model requests and turns the model's reply into a description
 * fit to store. distinctSamples and columnWindow choose which values and neighbouring names a
 * request shows, and columnRequest and datasetRequest lay them out as text that requestOf pairs
 * with a system message. cleanedDescription works on the way back. The functions keep no state
 * between calls.
 */
#include "VornTrevani/DictionaryDiscovery/DiscoveryRequests.h"

#include "DiscoveryPrompts.h"

#include <QString>

#include <algorithm>
#include <set>

namespace vorn {

// Keeps the order of the cells and the first spelling of each text. Null cells are skipped, but an
// empty text counts as a value.
std::vector<std::string> distinctSamples(const std::vector<std::optional<std::string>>& cells, size_t limit)
{
    std::vector<std::string> samples;
    std::set<QString> seen;
    for (const std::optional<std::string>& cell : cells) {
        if (samples.size() >= limit)
            break;
        if (!cell)
            continue;
        // Unicode equality: the same text however it was composed.
        const QString key = QString::fromStdString(*cell).normalized(QString::NormalizationForm_C);
        // An "é" stored as one character and one stored as "e" with a combining accent give the
        // same key, so only the first becomes a sample.
        if (seen.insert(key).second)
            samples.push_back(*cell);
    }
    return samples;
}

// The names around `name`, without the name itself. A name that is not found is treated as if it
// stood first.
std::vector<std::string> columnWindow(const std::vector<std::string>& names, const std::string& name)
{
    const auto found = std::find(names.begin(), names.end(), name);
    const int64_t n = int64_t(names.size());
    const int64_t k = found == names.end() ? 0 : int64_t(found - names.begin());
    const int64_t span = int64_t(discoveryWindowWidth) + 1;
    int64_t start = std::max<int64_t>(0, k - int64_t(discoveryWindowWidth / 2));
    const int64_t end = std::min(start + span, n);
    // Near the end of the list the window is moved back to stay full. Were the width 4, the last
    // of 10 names (k = 9) would give start 7 and end 10; start then becomes 5, and indices 5 to 8
    // remain once the name itself is left out.
    start = std::max<int64_t>(0, end - span);
    std::vector<std::string> window;
    for (int64_t i = start; i < end; ++i) {
        if (names[size_t(i)] != name)
            window.push_back(names[size_t(i)]);
    }
    return window;
}

std::string rowCountText(const std::optional<uint64_t>& rowCount)
{
    return rowCount ? std::to_string(*rowCount) + " rows" : std::string("unknown rows");
}

namespace {

std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += separator;
        text += parts[i];
    }
    return text;
}

IntelligenceRequest requestOf(const std::string& system, std::string user)
{
    IntelligenceRequest request;
    request.messages.push_back({IntelligenceRole::system(), system, std::nullopt, std::nullopt});
    request.messages.push_back({IntelligenceRole::user(), std::move(user), std::nullopt, std::nullopt});
    request.maxTokens = 1024;
    request.temperature = 0.2;
    // cleanedDescription still removes think blocks, for a model that writes them regardless.
    request.reasoning = false;
    return request;
}

} // namespace

IntelligenceRequest columnRequest(const ColumnDiscoveryTask& task)
{
    std::string others = joined(task.otherColumns, ", ");
    // Tells the model that the list is only a part: "a, b" out of 40 becomes "a, b … (40 total)".
    // The escapes are the UTF-8 bytes of the ellipsis.
    if (int64_t(task.otherColumns.size()) < task.totalColumnCount)
        others += " \xE2\x80\xA6 (" + std::to_string(task.totalColumnCount) + " total)";
    std::string user = "Dataset: " + task.dataFrameName + " (" + rowCountText(task.rowCount) + ")\n";
    user += "Other columns: " + others + "\n\n";
    user += "Column: \"" + task.columnName + "\"\n";
    user += "Type: " + task.columnType + "\n";
    user += "Sample values: " + joined(task.sampleValues, ", ");
    return requestOf(discovery::columnPrompt(), std::move(user));
}

IntelligenceRequest datasetRequest(const DatasetDiscoveryTask& task)
{
    std::string user = "Dataset: " + task.dataFrameName + " (" + rowCountText(task.rowCount) + ")\n\nColumns:\n";
    std::vector<std::string> lines;
    // One line for each column, such as "age" (INTEGER): Age of the patient.
    for (const DescribedColumn& column : task.columns)
        lines.push_back("  \"" + column.name + "\" (" + column.type + "): " + column.description);
    user += joined(lines, "\n");
    return requestOf(discovery::framePrompt(), std::move(user));
}

// No value when there is no content or nothing readable is left of it, so a returned description
// is not blank.
std::optional<std::string> cleanedDescription(const std::optional<std::string>& content)
{
    if (!content)
        return std::nullopt;
    std::string text = *content;
    // Think blocks, over any number of lines; one left open runs to the end.
    while (true) {
        const size_t open = text.find("<think>");
        if (open == std::string::npos)
            break;
        // The 8 is the length of the closing tag. For "<think>a</think>Hi" open is 0 and close is
        // 8, so 16 characters go and "Hi" stays.
        const size_t close = text.find("</think>", open);
        text.erase(open, close == std::string::npos ? std::string::npos : close + 8 - open);
    }
    // A stray closing tag (the block opened before the reply) takes what precedes it.
    if (const size_t close = text.rfind("</think>"); close != std::string::npos)
        text.erase(0, close + 8);
    QString readable = QString::fromUtf8(text.data(), qsizetype(text.size()));
    QString kept;
    kept.reserve(readable.size());
    // Line feeds stay, tabs become spaces, and other control and format characters are dropped, so
    // a carriage return before a line feed disappears.
    for (const QChar c : readable) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            kept.append(QLatin1Char(c == QLatin1Char('\t') ? ' ' : '\n'));
        else if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            kept.append(c);
    }
    kept = kept.trimmed();
    if (kept.isEmpty())
        return std::nullopt;
    QByteArray bytes = kept.toUtf8();
    // The limit counts UTF-8 bytes, not characters, so accented text reaches it sooner.
    if (size_t(bytes.size()) > discoveryDescriptionLimit) {
        qsizetype cut = qsizetype(discoveryDescriptionLimit);
        // Not inside a character: back to the start of one.
        while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
        // Trimmed again, as the cut may fall just after a space.
        bytes = QString::fromUtf8(bytes).trimmed().toUtf8();
    }
    return bytes.toStdString();
}

} // namespace vorn
