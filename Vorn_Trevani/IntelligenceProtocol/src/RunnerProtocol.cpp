/*
 * Packs JSON envelopes into length-prefixed bytes and takes them out of a received stream again.
 * The reader holds bytes until a whole envelope is there, so a caller appends what arrives and
 * calls next() until it answers needMore. The other functions build and read the fields that
 * envelopes share.
 */
#include "VornTrevani/IntelligenceProtocol/RunnerProtocol.h"

#include "VornCore/Foundation/Json.h"
namespace vorn::runner {

namespace {

// Bounds the whole envelope, so a request inside one sits a level deeper than when it is parsed
// alone.
constexpr int maximumNesting = 64;

} // namespace

std::string frame(const Json& envelope)
{
    // {"id":1,"kind":"ping"} is 22 bytes long, so its prefix is 00 00 00 16.
    const std::string body = envelope.dump();
    const auto size = uint32_t(body.size());
    std::string out;
    out.reserve(4 + body.size());
    out.push_back(char((size >> 24) & 0xFF));
    out.push_back(char((size >> 16) & 0xFF));
    out.push_back(char((size >> 8) & 0xFF));
    out.push_back(char(size & 0xFF));
    out.append(body);
    return out;
}

EnvelopeReader::Outcome EnvelopeReader::next(Json& out)
{
    if (buffered() < 4)
        return Outcome::needMore;
    // Unsigned bytes keep a value of 0x80 or more from being sign-extended in the shifts.
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_buffer.data() + m_offset);
    const uint32_t size = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
    // Tested before waiting for the body, so an excessive length is refused without buffering it.
    if (size > maximumEnvelopeBytes)
        return Outcome::tooLong;
    // m_offset has not moved yet, so the next call reads the same prefix again.
    if (buffered() < 4 + size_t(size))
        return Outcome::needMore;
    const std::string_view body(m_buffer.data() + m_offset + 4, size);
    m_offset += 4 + size_t(size);
    // Drop what was read once it is most of the buffer, so a long
    // connection does not keep every envelope it ever received.
    if (m_offset > (1u << 20) && m_offset * 2 > m_buffer.size()) {
        m_buffer.erase(0, m_offset);
        m_offset = 0;
    }
    try {
        out = json::parse(body, maximumNesting);
    } catch (const DecodingError&) {
        return Outcome::malformed;
    }
    if (!out.is_object())
        return Outcome::malformed;
    return Outcome::envelope;
}

Json failureEnvelope(int64_t id, const Failure& failure)
{
    Json envelope = Json::object();
    envelope["id"] = id;
    envelope["kind"] = kind::failure;
    Json error = Json::object();
    error["domain"] = failure.domain;
    error["code"] = failure.code;
    error["message"] = failure.message;
    envelope["error"] = std::move(error);
    return envelope;
}

// Does not throw: a missing or non-string field becomes an empty string.
Failure failureOf(const Json& envelope)
{
    Failure failure;
    const auto error = envelope.find("error");
    if (error == envelope.end() || !error->is_object())
        return failure;
    const auto text = [&](const char* key) {
        const auto found = error->find(key);
        return found != error->end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    failure.domain = text("domain");
    failure.code = text("code");
    failure.message = text("message");
    return failure;
}

std::optional<Header> headerOf(const Json& envelope)
{
    const auto id = envelope.find("id");
    const auto kind = envelope.find("kind");
    if (id == envelope.end() || !id->is_number_integer() || kind == envelope.end() || !kind->is_string())
        return std::nullopt;
    return Header{id->get<int64_t>(), kind->get<std::string>()};
}

} // namespace vorn::runner
