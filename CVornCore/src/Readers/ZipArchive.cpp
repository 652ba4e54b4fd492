/*
 * Opens a zip archive through libzip, from a path or from bytes in memory, and reads its entries
 * under a size limit. Both factories yield a ZipArchive that owns the libzip handle; open finds an
 * entry by name and returns an Entry, whose read counts the inflated bytes, and the whole-entry
 * read loops over that. libzip failures become EngineFailure exceptions that carry the display
 * name. An Entry does not keep its archive alive, so it must be used while the ZipArchive still
 * exists.
 */
#include "ZipArchive.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <filesystem>
#include <utility>

namespace cvorn {

namespace {

// Being noreturn, it lets callers go on to use a handle right after the null check without an else
// branch.
[[noreturn]] void damaged(const std::string& displayName, const std::string& what)
{
    throw EngineFailure(errorcode::fileParseFailed, "The workbook \"" + displayName + "\" is damaged: " + what,
        {{"path", displayName}});
}

std::string zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

ZipArchive::ZipArchive(zip_t* archive, std::shared_ptr<std::vector<uint8_t>> bytes, std::string displayName)
    : m_archive(archive)
    , m_bytes(std::move(bytes))
    , m_displayName(std::move(displayName))
{
}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : m_archive(std::exchange(other.m_archive, nullptr))
    , m_bytes(std::move(other.m_bytes))
    , m_displayName(std::move(other.m_displayName))
{
}

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept
{
    if (this != &other) {
        // The old archive may still point into the old m_bytes, so it is discarded before they are
        // replaced.
        if (m_archive)
            zip_discard(m_archive);
        m_archive = std::exchange(other.m_archive, nullptr);
        m_bytes = std::move(other.m_bytes);
        m_displayName = std::move(other.m_displayName);
    }
    return *this;
}

ZipArchive::~ZipArchive()
{
    // Runs before the members are destroyed, so the bytes outlive the archive that reads them.
    // Discarding closes it without writing anything.
    if (m_archive)
        zip_discard(m_archive);
}

ZipArchive ZipArchive::openFile(const std::string& path)
{
    std::error_code error;
    // The error_code overload reports trouble through the status instead of throwing a
    // filesystem_error.
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        throw EngineFailure(errorcode::fileNotFound, "The file \"" + path + "\" does not exist", {{"path", path}});
    if (!std::filesystem::is_regular_file(status))
        throw EngineFailure(errorcode::fileUnreadable, "\"" + path + "\" is not a file", {{"path", path}});
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        // Failures to open or read the file are kept apart from bad content: these two codes give
        // fileUnreadable, the others fileParseFailed.
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
            throw EngineFailure(errorcode::fileUnreadable, "The file \"" + path + "\" cannot be read: " + zipErrorText(code),
                {{"path", path}});
        damaged(path, "it is not a zip archive (" + zipErrorText(code) + ")");
    }
    return ZipArchive(archive, nullptr, path);
}

ZipArchive ZipArchive::openBytes(std::vector<uint8_t> bytes, std::string displayName)
{
    // The vector sits on the heap behind a shared_ptr, so the address given to libzip stays the
    // same when the ZipArchive moves.
    auto held = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer; m_bytes owns it.
    zip_source_t* source = zip_source_buffer_create(held->data(), held->size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw EngineFailure(errorcode::internalError, "A zip source cannot be made");
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        const std::string text = zip_error_strerror(&error);
        // zip_open_from_source takes over the source only when it succeeds, so on failure it is
        // freed here. The message is copied first, as zip_error_fini ends its lifetime.
        zip_source_free(source);
        zip_error_fini(&error);
        damaged(displayName, "it is not a zip archive (" + text + ")");
    }
    zip_error_fini(&error);
    return ZipArchive(archive, std::move(held), std::move(displayName));
}

bool ZipArchive::contains(const std::string& name) const { return zip_name_locate(m_archive, name.c_str(), 0) >= 0; }

ZipArchive::Entry ZipArchive::open(const std::string& name, uint64_t limit) const
{
    const zip_int64_t index = zip_name_locate(m_archive, name.c_str(), 0);
    if (index < 0)
        damaged(m_displayName, "it has no part \"" + name + "\"");
    zip_file_t* file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file)
        damaged(m_displayName, "its part \"" + name + "\" cannot be opened (" + zip_strerror(m_archive) + ")");
    return Entry(file, name, m_displayName, limit);
}

std::string ZipArchive::read(const std::string& name, uint64_t limit) const
{
    Entry entry = open(name, limit);
    std::string out;
    char buffer[65536];
    // Zero can only mean the end here, since errors throw. A piece that crosses the limit throws
    // before it is appended, so out never exceeds the limit.
    while (const size_t count = entry.read(buffer, sizeof buffer))
        out.append(buffer, count);
    return out;
}

ZipArchive::Entry::Entry(zip_file_t* file, std::string name, std::string displayName, uint64_t limit)
    : m_file(file)
    , m_name(std::move(name))
    , m_displayName(std::move(displayName))
    , m_limit(limit)
{
}

ZipArchive::Entry::Entry(Entry&& other) noexcept
    : m_file(std::exchange(other.m_file, nullptr))
    , m_name(std::move(other.m_name))
    , m_displayName(std::move(other.m_displayName))
    , m_limit(other.m_limit)
    , m_read(other.m_read)
{
}

ZipArchive::Entry::~Entry()
{
    if (m_file)
        zip_fclose(m_file);
}

size_t ZipArchive::Entry::read(char* buffer, size_t capacity)
{
    const zip_int64_t count = zip_fread(m_file, buffer, capacity);
    // Damage can surface as late as the end of the entry, where libzip compares the CRC, so a
    // caller that stops before 0 may miss it.
    if (count < 0)
        damaged(m_displayName, "its part \"" + m_name + "\" cannot be read (" + zip_file_strerror(m_file) + ")");
    m_read += uint64_t(count);
    // The total counts bytes actually inflated, and exactly m_limit is allowed. With a limit of
    // 100000 and full reads of 65536, the first passes and the second, at 131072, throws.
    if (m_read > m_limit)
        throw EngineFailure(errorcode::fileTooLarge,
            "The workbook \"" + m_displayName + "\" is too large to read: its part \"" + m_name + "\" inflates to more than "
                + std::to_string(m_limit) + " bytes",
            {{"path", m_displayName}});
    return size_t(count);
}

} // namespace cvorn
