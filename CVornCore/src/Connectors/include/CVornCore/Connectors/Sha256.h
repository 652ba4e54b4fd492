#pragma once
// A SHA-256 digest fed piece by piece (a model file as it downloads), over
// OpenSSL's EVP interface, which uses the processor's SHA instructions where
// it has them (about ten times Qt's own hash). One thread at a time.

#include <memory>
#include <string>
#include <string_view>

namespace cvorn {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(std::string_view bytes);
    // Lower-case hexadecimal digits of the digest of everything added; the
    // digest then starts again, empty.
    [[nodiscard]] std::string finishHex();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

} // namespace cvorn
