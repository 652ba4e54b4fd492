/*
 * Generates the benchmark's sales table with DuckDB and keeps it on disk between runs.
 * BenchData::prepare derives a folder from the data version and row count, then writeOnce exports
 * the same query to Parquet and to CSV, skipping a file that already exists. rowCountLabel and
 * parseRowCount turn counts into short forms such as 10M and back.
 */
#include "BenchData.h"

#include "BareDuckDB.h"

#include "CVornCore/Sql/SqlQuoting.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <iostream>
#include <stdexcept>
#include <sys/stat.h>

namespace vornbench {

namespace {

namespace fs = std::filesystem;

// Bump when the generated content changes, so old files are not reused.
constexpr const char* dataVersion = "v1";

// Every column is computed from the row number i, so both exports describe the same rows. quantity
// is cast to text, and note is 63 characters long: 32 of md5, a dash and 30 more.
std::string generatorQuery(int64_t rows)
{
    return "SELECT i AS id, "
           "['North','South','East','West','Central','Nordic','Iberia','Baltic'][(hash(i) % 8)::INTEGER + 1] AS region, "
           "['Books','Garden','Toys','Music','Tools','Food','Sport','Office','Beauty','Health','Auto','Pets']"
           "[(hash(i * 3 + 1) % 12)::INTEGER + 1] AS category, "
           "round((hash(i * 7 + 2) % 100000)::DOUBLE / 100.0, 2) AS price, "
           "((hash(i * 11 + 3) % 50) + 1)::VARCHAR AS quantity, "
           "DATE '2020-01-01' + (hash(i * 13 + 4) % 1500)::INTEGER AS order_date, "
           "md5(i::VARCHAR) || '-' || substr(md5((i + 7)::VARCHAR), 1, 30) AS note "
           "FROM range(" + std::to_string(rows) + ") AS t(i)";
}

} // namespace

void writeOnce(const BareDuckDB& duck, const std::string& query, const std::string& path, const std::string& format)
{
    // Only the path is checked, so a changed query or format has no effect until the path changes
    // too.
    if (fs::exists(path))
        return;
    const fs::path folder = fs::path(path).parent_path();
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0700);
    // COPY writes to a side name, and a failed query throws before the rename, so a half-written
    // export never passes the existence check above.
    const std::string partial = path + ".partial";
    std::cerr << "Generating " << path << " …" << std::endl;
    (void)duck.run("COPY (" + query + ") TO " + cvorn::quoteLiteral(partial) + " (" + format + ")");
    fs::rename(partial, path);
}

BenchData BenchData::prepare(const std::string& root, int64_t rows)
{
    BenchData data;
    data.rowCount = rows;
    // The 10-million-row set keeps the folder it always had.
    const std::string name = rows == 10'000'000 ? std::string(dataVersion) : std::string(dataVersion) + "-" + std::to_string(rows);
    data.folder = (fs::path(root) / name).string();
    fs::create_directories(data.folder);
    ::chmod(root.c_str(), 0700);
    ::chmod(data.folder.c_str(), 0700);
    data.parquetPath = (fs::path(data.folder) / "sales.parquet").string();
    data.csvPath = (fs::path(data.folder) / "sales.csv").string();

    const BareDuckDB duck;
    writeOnce(duck, generatorQuery(rows), data.parquetPath, "FORMAT parquet");
    writeOnce(duck, generatorQuery(rows), data.csvPath, "FORMAT csv, HEADER true");
    return data;
}

std::string BenchData::sizeText() const
{
    char text[64];
    std::snprintf(text, sizeof text, " rows, CSV %.2f GB", double(fs::file_size(csvPath)) / 1e9);
    return rowsLabel() + text;
}

std::string BenchData::rowsLabel() const { return rowCountLabel(rowCount); }

std::string rowCountLabel(int64_t rows)
{
    // 10,000,000 gives "10M", 2,500,000 falls through to "2500k" and 1,234 stays "1234"; zero is
    // kept out because it divides evenly and would read "0M".
    if (rows > 0 && rows % 1'000'000 == 0)
        return std::to_string(rows / 1'000'000) + "M";
    if (rows > 0 && rows % 1'000 == 0)
        return std::to_string(rows / 1'000) + "k";
    return std::to_string(rows);
}

std::optional<int64_t> parseRowCount(std::string_view text)
{
    int64_t scale = 1;
    if (!text.empty() && (text.back() == 'M' || text.back() == 'm'))
        scale = 1'000'000;
    else if (!text.empty() && (text.back() == 'k' || text.back() == 'K'))
        scale = 1'000;
    if (scale != 1)
        text.remove_suffix(1);
    int64_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // The end check rejects trailing characters, as in "10x", and a lone "M" is empty by now.
    // Dividing the maximum by scale keeps the multiplication below from overflowing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || count <= 0
        || count > std::numeric_limits<int64_t>::max() / scale)
        return std::nullopt;
    return count * scale;
}

} // namespace vornbench
