#pragma once
// A folder only this user can enter (mkdtemp), removed with its content when
// the owner goes (private to the engine). Conversions and exports write into
// one next to their target, so the finished file is renamed into place within
// one file system.

#include <string>

namespace cvorn {

class PrivateFolder {
public:
    // Makes "<parent>/<prefix>XXXXXX"; throws EngineFailure
    // (error.file.write_failed) when it cannot.
    PrivateFolder(const std::string& parent, const std::string& prefix);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    [[nodiscard]] const std::string& path() const noexcept { return m_path; }

    // Makes such a folder and hands it over: nothing removes it.
    [[nodiscard]] static std::string makeUnder(const std::string& parent, const std::string& prefix);

private:
    std::string m_path;
};

} // namespace cvorn
