/*
 * Rewrites a text file as UTF-8 in chunks, so its size does not bound the memory used. The
 * encoding's name is first mapped to one ICU knows, then ICU converts each chunk through a UTF-16
 * pivot buffer into the output file. The two converters and the pivot pointers carry unfinished
 * text from one call to the next, so the chunks must be passed in order and the last one flushed.
 */
#include "TextTranscoding.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <unicode/ucnv.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace cvorn {

std::optional<std::string> icuEncodingName(const std::string& encoding)
{
    std::string name;
    // Only ASCII letters are folded, whatever the locale; spaces are not trimmed, so " utf-16"
    // finds no match.
    for (const char c : encoding)
        name += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    if (name == "windows-1252" || name == "cp1252")
        return "windows-1252";
    if (name == "latin-1" || name == "latin1" || name == "iso-8859-1" || name == "iso8859-1" || name == "iso_8859-1")
        return "ISO-8859-1";
    if (name == "utf-16" || name == "utf16")
        return "UTF-16";
    if (name == "utf-16le")
        return "UTF-16LE";
    if (name == "utf-16be")
        return "UTF-16BE";
    return std::nullopt;
}

void transcodeToUtf8(const std::string& from, const std::string& encoding, const std::string& to,
    const std::function<bool()>& cancelled)
{
    const std::optional<std::string> icuName = icuEncodingName(encoding);
    if (!icuName)
        throw EngineFailure(errorcode::csvUnsupportedEncoding, "The text encoding \"" + encoding + "\" is not supported",
            {{"path", from}, {"encoding", encoding}});
    std::ifstream input(from, std::ios::binary);
    if (!input) {
        // Read at once, before another call can change errno.
        const std::string reason = std::strerror(errno);
        throw EngineFailure(errorcode::fileUnreadable, "The file \"" + from + "\" cannot be read: " + reason,
            {{"path", from}, {"reason", reason}});
    }
    // Opened only after the encoding and the input are accepted, so a refusal there leaves an
    // existing `to` untouched.
    std::ofstream output(to, std::ios::binary | std::ios::trunc);
    if (!output)
        throw EngineFailure(errorcode::fileWriteFailed, "The file \"" + to + "\" cannot be written", {{"path", to}});

    UErrorCode status = U_ZERO_ERROR;
    using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;
    Converter source(ucnv_open(icuName->c_str(), &status), ucnv_close);
    Converter target(ucnv_open("UTF-8", &status), ucnv_close);
    // One check covers both converters: ICU does nothing when handed a status that already failed.
    if (U_FAILURE(status))
        throw EngineFailure(errorcode::csvUnsupportedEncoding,
            "The text encoding \"" + encoding + "\" is not available: " + u_errorName(status),
            {{"path", from}, {"encoding", encoding}});

    std::vector<char> in(1 << 16);
    std::vector<char> out(1 << 18);
    std::vector<UChar> pivot(1 << 14);
    UChar* pivotSource = pivot.data();
    UChar* pivotTarget = pivot.data();
    bool reset = true;
    for (bool last = false; !last;) {
        if (cancelled && cancelled())
            throw EngineFailure(errorcode::taskCancelled, "The task was cancelled.");
        input.read(in.data(), std::streamsize(in.size()));
        const auto count = size_t(input.gcount());
        // A short read marks the end. A file of exactly 65,536 bytes takes a second, empty read,
        // which still flushes the converters.
        last = count < in.size();
        const char* inputAt = in.data();
        const char* inputEnd = in.data() + count;
        do {
            char* outputAt = out.data();
            // An overflow left in `status` would make ICU return at once, and the loop would never
            // end.
            status = U_ZERO_ERROR;
            ucnv_convertEx(target.get(), source.get(), &outputAt, out.data() + out.size(), &inputAt, inputEnd,
                pivot.data(), &pivotSource, &pivotTarget, pivot.data() + pivot.size(), reset, last, &status);
            // Resetting again would drop a surrogate pair split between two chunks.
            reset = false;
            output.write(out.data(), outputAt - out.data());
            if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
                throw EngineFailure(errorcode::fileReadFailed,
                    "The file \"" + from + "\" cannot be converted from " + encoding + ": " + u_errorName(status),
                    {{"path", from}, {"encoding", encoding}});
        } while (status == U_BUFFER_OVERFLOW_ERROR);
    }
    // Failed writes in the loop leave the stream failed, so this one check catches them too.
    output.flush();
    if (!output)
        throw EngineFailure(errorcode::fileWriteFailed, "The file \"" + to + "\" cannot be written", {{"path", to}});
}

} // namespace cvorn
