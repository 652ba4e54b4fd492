#pragma once
// Reading the entries of a zip archive (an .xlsx workbook) with libzip
// (private to the engine).
//
// The archive is outside input: an entry is read only up to a limit the
// caller names, whatever size it declares, so a zip bomb ends in a clear
// error (error.file.too_large) rather than exhausting memory; libzip checks
// each entry's CRC as it is read to the end.

#include <zip.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cvorn {

class ZipArchive {
public:
    // Throws EngineFailure (error.file.not_found, error.file.unreadable,
    // error.file.parse_failed) naming `displayName`.
    static ZipArchive openFile(const std::string& path);
    // Over bytes held by the archive.
    static ZipArchive openBytes(std::vector<uint8_t> bytes, std::string displayName);

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    [[nodiscard]] bool contains(const std::string& name) const;
    // The whole entry; throws when it is missing (error.file.parse_failed),
    // longer than `limit` (error.file.too_large) or damaged.
    [[nodiscard]] std::string read(const std::string& name, uint64_t limit) const;

    // An entry read piece by piece.
    class Entry {
    public:
        ~Entry();
        Entry(Entry&&) noexcept;
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        // Up to `capacity` bytes into `buffer`; 0 at the end. Throws past the
        // entry's limit or on damage.
        size_t read(char* buffer, size_t capacity);

    private:
        friend class ZipArchive;
        Entry(zip_file_t* file, std::string name, std::string displayName, uint64_t limit);
        zip_file_t* m_file;
        std::string m_name;
        std::string m_displayName;
        uint64_t m_limit;
        uint64_t m_read = 0;
    };
    [[nodiscard]] Entry open(const std::string& name, uint64_t limit) const;

    [[nodiscard]] const std::string& displayName() const noexcept { return m_displayName; }

private:
    ZipArchive(zip_t* archive, std::shared_ptr<std::vector<uint8_t>> bytes, std::string displayName);
    zip_t* m_archive = nullptr;
    std::shared_ptr<std::vector<uint8_t>> m_bytes; // the source's memory, for openBytes
    std::string m_displayName;
};

} // namespace cvorn
