#pragma once
// A tiny language model written by the tests themselves, in the GGUF form
// llama.cpp loads: a llama-architecture model with an SPM vocabulary of
// byte tokens, "▁" and the printable ASCII characters, plus the control and
// word tokens a test asks for.
//
// Two kinds of weights:
//   - random (seeded): text of no meaning, for timing and plumbing;
//   - scripted: attention and feed-forward add nothing, so the next token
//     depends on the last one only, and the output matrix chains `script`:
//     after the token `scriptStart` the model says the script's tokens one
//     by one (each at most once), then its end token. A test thereby knows
//     exactly what a generation answers.
//
// Any thread; writes one file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn::test {

struct TinyModelOptions {
    enum class Weights { random, scripted };
    Weights weights = Weights::random;
    uint32_t seed = 42;
    int embedding = 64;
    int heads = 4;
    int feedForward = 128;
    int layers = 2;
    int contextLength = 256;
    // Written as tokenizer.chat_template when present.
    std::optional<std::string> chatTemplate;
    // Tokens of the control type ("<start_of_turn>", "<end_of_turn>", …).
    std::vector<std::string> controlTokens;
    // Ordinary tokens beyond the characters ("▁Unique", …). The tokenizer
    // never makes these from text (the scores give it no pairs to merge
    // through); a model can still say them.
    std::vector<std::string> wordTokens;
    // Ordinary tokens the tokenizer makes from text, as a trained vocabulary
    // makes a chat model's role names one token: each comes with the pieces
    // an SPM tokenizer merges it through (its prefixes of two characters and
    // more), which also join in any text that starts alike.
    std::vector<std::string> joinedWords;
    // Scripted weights: the token after which the script starts (a piece as
    // the vocabulary spells it, "<0x0A>" for a line feed) and the pieces it
    // says; "</s>" ends it.
    std::string scriptStart = "<0x0A>";
    std::vector<std::string> script;
};

// Writes the model; an empty text, or what went wrong.
[[nodiscard]] std::string writeTinyGguf(const std::string& path, const TinyModelOptions& options);

// The scripted model every real-runner test shares: after a line feed it says
// " Unique ID for the café." and ends; "é" is two byte tokens.
[[nodiscard]] TinyModelOptions scriptedDescriptionModel();
// The text scriptedDescriptionModel() answers.
[[nodiscard]] std::string scriptedDescriptionText();

} // namespace vorn::test
