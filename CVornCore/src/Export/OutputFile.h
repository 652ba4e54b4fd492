#pragma once
// A new file that our export writers fill, written with the system's own
// calls so that a failure keeps its reason ("the disk is full", "File too
// large") rather than a stream's bare fail bit (private to the engine).
//
// One thread at a time. Throws EngineFailure (error.file.write_failed, with
// the details "path" and "reason").

#include "CVornCore/Support/OwnedDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cvorn {

class OutputFile {
public:
    // Creates the file; it must not exist yet.
    explicit OutputFile(std::string path);
    // Closes the file if close() was not called; its errors are then lost.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const uint8_t* data, size_t size);
    void write(const std::vector<uint8_t>& bytes) { write(bytes.data(), bytes.size()); }
    // Closes the file, reporting what the system reports only then.
    void close();

private:
    [[noreturn]] void fail(int errorNumber) const;

    std::string m_path;
    OwnedDescriptor m_descriptor;
};

} // namespace cvorn
