#pragma once
// What the application and the local model runner (model-runner/) say to
// each other over the runner's Unix-domain socket.
//
// The socket is $XDG_RUNTIME_DIR/vorn-trevani/model-runner.sock (the private
// runtime folder, 0700); both ends check that the peer runs as the same user
// (SO_PEERCRED) before they read a byte of it.
//
// Every message is one envelope: a 4-byte big-endian length, then that many
// bytes of one JSON object. An envelope longer than maximumEnvelopeBytes
// (64 MiB) is refused and the connection dropped. Every envelope carries
// "id" (an integer the client chooses, unique per connection) and "kind":
//
//   client → runner                                     runner → client
//   warmup   {modelPath, embeddingModelPath?}           reply {} | failure
//   prefill  {request}                                  reply {} | failure
//   generate {request}                                  reply {response} | failure
//   startStreaming {request}                            didReceiveToken {text}…, then
//                                                       didFinishGeneration {response} | failure
//   cancelGeneration {target}: the id of a request      (no answer)
//   ping                                                reply {loaded}
//   embed {texts}                                       reply {vectors?} (none without an
//                                                       embedding model) | failure
//
// `request` and `response` are the IntelligenceRequest and
// IntelligenceResponse records; a failure is {error: {domain, code,
// message}}. A cancelled request ends with the failure code "cancelled"
// (never with an empty success); a cancel that arrives before its request
// starts still cancels it. Every request gets exactly one final answer.
//
// Plain functions and values; any thread.

#include <VornCore/Foundation/JsonFwd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn::runner {

inline constexpr uint32_t maximumEnvelopeBytes = 64u << 20;
inline constexpr const char* socketFileName = "model-runner.sock";
// Only one runner serves the folder: it holds this lock while it runs.
inline constexpr const char* lockFileName = "model-runner.lock";

namespace kind {
inline constexpr std::string_view warmup = "warmup";
inline constexpr std::string_view prefill = "prefill";
inline constexpr std::string_view generate = "generate";
inline constexpr std::string_view startStreaming = "startStreaming";
inline constexpr std::string_view cancelGeneration = "cancelGeneration";
inline constexpr std::string_view ping = "ping";
inline constexpr std::string_view embed = "embed";
inline constexpr std::string_view reply = "reply";
inline constexpr std::string_view didReceiveToken = "didReceiveToken";
inline constexpr std::string_view didFinishGeneration = "didFinishGeneration";
inline constexpr std::string_view failure = "failure";
} // namespace kind

// The codes of a failure (the runner's LlamaEngineError cases and its own).
namespace failureCode {
inline constexpr std::string_view cancelled = "cancelled";
inline constexpr std::string_view notLoaded = "notLoaded";
inline constexpr std::string_view modelLoadFailed = "modelLoadFailed";
inline constexpr std::string_view contextCreationFailed = "contextCreationFailed";
inline constexpr std::string_view tokenizationFailed = "tokenizationFailed";
inline constexpr std::string_view decodeFailed = "decodeFailed";
inline constexpr std::string_view promptTooLong = "promptTooLong";
inline constexpr std::string_view invalidRequest = "invalidRequest";
inline constexpr std::string_view invalidPath = "invalidPath";
} // namespace failureCode

// The 4-byte length prefix and the compact JSON of `envelope`.
[[nodiscard]] std::string frame(const Json& envelope);

// Reads envelopes out of a byte stream as it arrives, in order.
class EnvelopeReader {
public:
    enum class Outcome { envelope, needMore, tooLong, malformed };

    void append(std::string_view bytes) { m_buffer.append(bytes); }
    // The next whole envelope into `out`. tooLong and malformed are final:
    // the peer broke the protocol and the connection ends.
    Outcome next(Json& out);
    [[nodiscard]] size_t buffered() const noexcept { return m_buffer.size() - m_offset; }

private:
    std::string m_buffer;
    size_t m_offset = 0;
};

struct Failure {
    std::string domain;
    std::string code;
    std::string message;
};
[[nodiscard]] Json failureEnvelope(int64_t id, const Failure& failure);
// The failure of a "failure" envelope (whatever it lacks left empty).
[[nodiscard]] Failure failureOf(const Json& envelope);

// The envelope's id and kind; none when it has no integer "id" or no
// string "kind".
struct Header {
    int64_t id = 0;
    std::string kind;
};
[[nodiscard]] std::optional<Header> headerOf(const Json& envelope);

} // namespace vorn::runner
