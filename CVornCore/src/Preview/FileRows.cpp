/*
 * Estimates row counts and read parts without parsing whole files. One function samples the start
 * of a CSV file and scales its line count to the file's size; the other sums such estimates over a
 * list, through whatever per-file function the caller passes.
 */
#include "FileRows.h"

#include "Sql/LocalFileReader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

namespace cvorn {

std::optional<FileRows> csvFileRows(const std::string& path)
{
    // With an error code, a missing file gives no estimate instead of an exception.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0)
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::array<char, 64 * 1024> sample{};
    file.read(sample.data(), std::streamsize(sample.size()));
    const auto read = size_t(file.gcount());
    // A file that fails to open also ends here, with zero bytes read.
    if (read == 0)
        return std::nullopt;
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(sample[at]); };
    const bool gzip = read >= 2 && byte(0) == 0x1f && byte(1) == 0x8b;
    const bool zstd = read >= 4 && byte(0) == 0x28 && byte(1) == 0xb5 && byte(2) == 0x2f && byte(3) == 0xfd;
    if (gzip || zstd)
        return std::nullopt;
    const auto lines = std::count(sample.begin(), sample.begin() + std::ptrdiff_t(read), '\n');
    if (lines == 0)
        return std::nullopt;
    // The whole file read: its lines, less nothing (a header is one row more
    // or less in an estimate).
    const double rows = read == size ? double(lines) : double(size) * double(lines) / double(read);
    // The last buffer holds what is left.
    const auto bufferBytes = uint64_t(sqlcompile::defaultCsvReadBufferSize);
    // Rounds up: 5 MiB in 2 MiB buffers makes 3 parts.
    return FileRows{int64_t(rows), int64_t((size + bufferBytes - 1) / bufferBytes)};
}

std::optional<FileRows> filesRows(
    const std::vector<std::string>& files, const std::function<std::optional<FileRows>(const std::string&)>& rowsOf)
{
    // An empty list yields zero rows and zero parts, not nothing.
    FileRows all;
    for (const std::string& file : files) {
        const std::optional<FileRows> rows = rowsOf(file);
        // One unknown file voids the total, since a partial sum would read as complete.
        if (!rows)
            return std::nullopt;
        all.rows += rows->rows;
        all.parts += rows->parts;
    }
    return all;
}

} // namespace cvorn
