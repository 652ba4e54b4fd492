// The piecewise SHA-256 against published digests (the values sha256sum
// prints), whatever the pieces the bytes arrive in, and started afresh
// after each digest.

#include "CVornCore/Connectors/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DigestCase {
    std::string bytes;
    size_t piece; // bytes per add()
    std::string hex;
};

class Sha256Digest : public ::testing::TestWithParam<DigestCase> {};

TEST_P(Sha256Digest, IsThePublishedOneInAnyPieces)
{
    const DigestCase& c = GetParam();
    cvorn::Sha256 hash;
    for (size_t at = 0; at < c.bytes.size(); at += c.piece)
        hash.add(std::string_view(c.bytes).substr(at, c.piece));
    EXPECT_EQ(hash.finishHex(), c.hex);
    // The digest starts again: the same bytes give the same digest.
    hash.add(c.bytes);
    EXPECT_EQ(hash.finishHex(), c.hex);
}

INSTANTIATE_TEST_SUITE_P(Published, Sha256Digest,
    ::testing::Values(DigestCase{"", 1, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"abc", 1, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // Two blocks, a piece that straddles the block boundary.
        DigestCase{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 37,
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        DigestCase{std::string(1000000, 'a'), 65537, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const ::testing::TestParamInfo<DigestCase>& param) {
        return std::to_string(param.param.bytes.size()) + "BytesIn" + std::to_string(param.param.piece) + "BytePieces";
    });

} // namespace
