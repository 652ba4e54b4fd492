/*
 * Reads, writes and applies the binary route model: a word-piece vocabulary, a scale and a row of
 * signed bytes for each piece, and named route vectors. load walks the bytes once through a Cursor
 * and stops at the first error, so the fields must come in the order writeRouteModel emits them.
 * embed then turns token indexes into one unit vector from the scales and rows that load filled.
 */
#include "VornTrevani/Intelligence/IntelligenceRouteModel.h"

#include <QStringDecoder>

#include <cmath>
#include <cstring>
#include <limits>

namespace vorn {

namespace {

// Walks a byte view it does not own, so the bytes must outlive it. m_offset never passes the end,
// which keeps size minus offset from wrapping; a take or read that fails leaves the offset and the
// target as they were.
class Cursor {
public:
    explicit Cursor(std::string_view bytes)
        : m_bytes(bytes)
    {
    }
    bool take(size_t count, std::string_view& out)
    {
        if (m_bytes.size() - m_offset < count)
            return false;
        out = m_bytes.substr(m_offset, count);
        m_offset += count;
        return true;
    }
    template <class T>
    bool read(T& value)
    {
        std::string_view raw;
        if (!take(sizeof(T), raw))
            return false;
        // Little-endian on disk and on the machines this runs on (x86-64, arm64).
        std::memcpy(&value, raw.data(), sizeof(T));
        return true;
    }
    [[nodiscard]] size_t remaining() const noexcept { return m_bytes.size() - m_offset; }

private:
    std::string_view m_bytes;
    size_t m_offset = 0;
};

// Strict: overlong forms, surrogates and cut sequences are errors, and a
// leading byte-order mark is a character of the text like any other.
bool isValidUtf8(std::string_view text)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    // The decoding runs when its result becomes a string.
    const QString decoded = decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
    return !decoder.hasError();
}

using LoadError = IntelligenceRouteModel::LoadError;
using Kind = IntelligenceRouteModel::LoadErrorKind;

// A string is a two-byte length in bytes, then the text; length 0 gives an empty string. out is
// written only once the bytes have proved to be UTF-8.
std::optional<LoadError> readString(Cursor& cursor, std::string& out)
{
    uint16_t length = 0;
    std::string_view raw;
    if (!cursor.read(length) || !cursor.take(length, raw))
        return LoadError{Kind::truncated};
    if (!isValidUtf8(raw))
        return LoadError{Kind::malformedString};
    out.assign(raw);
    return std::nullopt;
}

void appendU32(std::string& out, uint32_t value) { out.append(reinterpret_cast<const char*>(&value), 4); }
// The length field holds at most 65535, so a text of 70000 bytes keeps its first 65535, and length
// and bytes still agree.
void appendString(std::string& out, const std::string& text)
{
    const uint16_t length = uint16_t(std::min<size_t>(text.size(), 0xFFFF));
    out.append(reinterpret_cast<const char*>(&length), 2);
    out.append(text, 0, length);
}

} // namespace

std::variant<IntelligenceRouteModel, IntelligenceRouteModel::LoadError> IntelligenceRouteModel::load(std::string_view bytes)
{
    Cursor cursor(bytes);
    std::string_view magic;
    if (!cursor.take(4, magic))
        return LoadError{Kind::truncated};
    if (magic != "VTRM")
        return LoadError{Kind::badMagic};
    uint32_t version = 0;
    uint32_t tokenizer = 0;
    if (!cursor.read(version))
        return LoadError{Kind::truncated};
    if (version != 1)
        return LoadError{Kind::unsupportedVersion, version};
    if (!cursor.read(tokenizer))
        return LoadError{Kind::truncated};
    if (tokenizer != 1)
        return LoadError{Kind::unsupportedTokenizer, tokenizer};
    uint32_t dims = 0, count = 0, unk = 0, maxTokens = 0;
    if (!cursor.read(dims) || !cursor.read(count) || !cursor.read(unk) || !cursor.read(maxTokens))
        return LoadError{Kind::truncated};
    IntelligenceRouteModel model;
    model.dims = dims;
    model.unkIndex = unk;
    model.maxTokens = maxTokens;
    for (uint32_t k = 0; k < count; ++k) {
        std::string piece;
        if (const auto error = readString(cursor, piece))
            return *error;
        // The position k is the token index that selects the scale and the table row, so the order
        // of the pieces matters. If a piece occurs twice, the later index wins.
        model.vocabulary[piece] = k;
    }
    // Every count below is checked against what remains before anything is allocated.
    if (cursor.remaining() / 4 < count)
        return LoadError{Kind::truncated};
    model.scales.resize(count);
    for (uint32_t k = 0; k < count; ++k)
        cursor.read(model.scales[k]);
    // Widened first, since the product can pass the 32-bit range: 100000 by 100000 is 10000000000.
    // Each cell is one byte, so cells is also the byte count, and the row of piece k starts at k
    // times dims.
    const uint64_t cells = uint64_t(dims) * uint64_t(count);
    if (cells > cursor.remaining())
        return LoadError{Kind::truncated};
    std::string_view rows;
    cursor.take(size_t(cells), rows);
    model.table.assign(reinterpret_cast<const int8_t*>(rows.data()), reinterpret_cast<const int8_t*>(rows.data()) + rows.size());
    uint32_t centroidCount = 0;
    if (!cursor.read(centroidCount))
        return LoadError{Kind::truncated};
    for (uint32_t c = 0; c < centroidCount; ++c) {
        std::string name;
        if (const auto error = readString(cursor, name))
            return *error;
        // Dividing what remains avoids multiplying dims by 4, which could wrap in 32 bits. Once
        // this holds, the reads below cannot run short.
        if (cursor.remaining() / 4 < dims)
            return LoadError{Kind::truncated};
        std::vector<float> values(dims);
        for (uint32_t j = 0; j < dims; ++j)
            cursor.read(values[j]);
        model.centroids[name] = std::move(values);
    }
    return model;
}

// Averages the scaled rows and brings the result to length one. Scales 0.5 and 0.25 with rows (4,
// 0) and (0, 8) sum to (2, 2), average to (1, 1) and end near (0.707, 0.707). nullopt comes back
// when no usable token is left, dims is 0 or the average has next to no length.
std::optional<std::vector<float>> IntelligenceRouteModel::embed(const std::vector<int64_t>& tokens) const
{
    std::vector<int64_t> kept;
    const size_t limit = std::min(tokens.size(), size_t(std::max<int64_t>(0, maxTokens)));
    for (size_t i = 0; i < limit; ++i) {
        if (tokens[i] >= 0 && tokens[i] < int64_t(scales.size()))
            kept.push_back(tokens[i]);
    }
    if (kept.empty() || dims == 0)
        return std::nullopt;
    std::vector<float> vector(size_t(dims), 0.0f);
    for (const int64_t index : kept) {
        const float scale = scales[size_t(index)];
        const int8_t* row = table.data() + index * dims;
        for (int64_t j = 0; j < dims; ++j)
            vector[size_t(j)] += scale * float(row[j]);
    }
    for (float& value : vector)
        value /= float(kept.size());
    double norm = 0;
    for (const float value : vector)
        norm += double(value) * double(value);
    norm = std::sqrt(norm);
    // Written as a negation so that a NaN norm is turned away as well, before anything is divided
    // by it.
    if (!(norm > double(std::numeric_limits<float>::epsilon())))
        return std::nullopt;
    for (float& value : vector)
        value = float(double(value) / norm);
    return vector;
}

// The counterpart of load, which derives the section sizes from the header: scales needs one entry
// per piece, table dims times the number of pieces, and each centroid dims values.
std::string writeRouteModel(const std::vector<std::string>& vocabulary, int64_t unkIndex, int64_t maxTokens, int64_t dims,
    const std::vector<float>& scales, const std::vector<int8_t>& table,
    const std::vector<std::pair<std::string, std::vector<float>>>& centroids)
{
    std::string out = "VTRM";
    appendU32(out, 1);
    appendU32(out, 1);
    appendU32(out, uint32_t(dims));
    appendU32(out, uint32_t(vocabulary.size()));
    appendU32(out, uint32_t(unkIndex));
    appendU32(out, uint32_t(maxTokens));
    for (const std::string& piece : vocabulary)
        appendString(out, piece);
    out.append(reinterpret_cast<const char*>(scales.data()), scales.size() * sizeof(float));
    out.append(reinterpret_cast<const char*>(table.data()), table.size());
    appendU32(out, uint32_t(centroids.size()));
    for (const auto& [name, values] : centroids) {
        appendString(out, name);
        out.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
    }
    return out;
}

} // namespace vorn
