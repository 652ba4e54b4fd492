#pragma once
// Reading the members of a project file's top level so that an error names
// where it happened ("folders[1]: …"), for the document's own members and the
// item kinds and managers the features register.

#include <VornCore/Foundation/Json.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn {

// Runs one read; a failure becomes a DecodingError whose message starts with
// `where` (an index path like "[2]: …" from below joins it as "where[2]: …").
// Running out of memory is not bad content and passes through.
template <class Read>
auto readProjectPart(const std::string& where, Read&& read) -> decltype(read())
{
    const auto named = [&where](const char* message) {
        const bool isIndexPath = message[0] == '[' && message[1] >= '0' && message[1] <= '9';
        return where + (isIndexPath ? "" : ": ") + message;
    };
    try {
        return read();
    } catch (const DecodingError& error) {
        throw DecodingError(error.kind(), named(error.what()));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // A reader below reported bad content in its own way.
        throw DecodingError(DecodingError::Kind::dataCorrupted, named(error.what()));
    }
}

// The records of a stored array, each read by `read`, in order. Throws a
// DecodingError naming `what` when the value is no array, and "[i]: …" for
// the first record that does not read.
template <class Record, class Read>
std::vector<Record> readProjectRecords(const Json& stored, const std::string& what, Read&& read)
{
    json::requireArray(stored, what);
    std::vector<Record> out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i)
        out.push_back(readProjectPart("[" + std::to_string(i) + "]", [&] { return read(stored[i]); }));
    return out;
}

// The records of the top-level array `key`; none when the member is absent.
// Errors name the member and the index ("frames[3]: …").
template <class Record, class Read>
std::vector<Record> readProjectArray(const Json& top, const std::string& key, Read&& read)
{
    const Json* stored = json::optionalMember(top, key);
    if (!stored)
        return {};
    return readProjectPart(key, [&] { return readProjectRecords<Record>(*stored, "\"" + key + "\"", read); });
}

} // namespace vorn
