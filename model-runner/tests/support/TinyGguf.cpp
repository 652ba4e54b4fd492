/*
 * Builds a complete, very small llama model in memory and writes it as a GGUF file, so that tests
 * can load a real model. The options first become a vocabulary, whose positions are the token ids;
 * metadata, script and tensor rows all rely on those ids. Weights are either random from a seed or
 * scripted, in which case each token of the script leads to the next one. Tensor data lives in the
 * ggml context, which therefore has to outlast the writing of the file. Failures come back as
 * text, and an empty string means success.
 */
#include "TinyGguf.h"

#include <ggml.h>
#include <gguf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

namespace vorn::test {

namespace {

// These numbers go into the file as they are and follow the token types of the GGUF format, so
// they must not be renumbered.
enum TokenType : int32_t { normal = 1, unknown = 2, control = 3, byte = 6 };

// A token's id is its position in both lists, which grow together; the index leads from text back
// to id.
struct Vocabulary {
    std::vector<std::string> tokens;
    std::vector<int32_t> types;
    std::map<std::string, int> index;

    void add(const std::string& text, int32_t type)
    {
        // The size is read before the token is added, which makes it the new id. For a repeated
        // text the index keeps the first id.
        index.emplace(text, int(tokens.size()));
        tokens.push_back(text);
        types.push_back(type);
    }
};

// The bytes of the UTF-8 sequence a lead byte starts.
size_t utf8Length(unsigned char lead)
{
    // Only the lead byte is looked at: 0xE2 gives 3, while ASCII and continuation bytes give 1.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

Vocabulary vocabularyFor(const TinyModelOptions& options)
{
    Vocabulary vocabulary;
    // These three must come first: the metadata names 0, 1 and 2 as unknown, start and end token,
    // and the script ends with id 2.
    vocabulary.add("<unk>", unknown);
    vocabulary.add("<s>", control);
    vocabulary.add("</s>", control);
    for (int value = 0; value < 256; ++value) {
        // A name such as "<0xC3>" takes six characters and the terminator, so eight are enough.
        // Scripts refer to bytes by this upper-case form.
        char name[8];
        std::snprintf(name, sizeof name, "<0x%02X>", value);
        vocabulary.add(name, byte);
    }
    // This sign stands for the space in SPM vocabularies, which is why the characters below start
    // after the space.
    vocabulary.add("\xE2\x96\x81", normal); // ▁
    for (char c = '!'; c <= '~'; ++c)
        vocabulary.add(std::string(1, c), normal);
    for (const std::string& token : options.controlTokens)
        vocabulary.add(token, control);
    for (const std::string& token : options.wordTokens)
        if (!vocabulary.index.count(token))
            vocabulary.add(token, normal);
    // SPM joins two neighbouring pieces only into a piece of the vocabulary:
    // a word is reached through its prefixes, a character at a time.
    for (const std::string& word : options.joinedWords) {
        // For "▁caf" the ends are 3, 4, 5 and 6: the first is a single character and is skipped,
        // then "▁c", "▁ca" and "▁caf" are added.
        for (size_t end = 0; end < word.size();) {
            end += utf8Length(static_cast<unsigned char>(word[end]));
            // A word cut within its last character would put the end past its size, hence the
            // limit.
            const std::string prefix = word.substr(0, std::min(end, word.size()));
            if (prefix.size() > utf8Length(static_cast<unsigned char>(word[0])) && !vocabulary.index.count(prefix))
                vocabulary.add(prefix, normal);
        }
    }
    return vocabulary;
}

} // namespace

std::string writeTinyGguf(const std::string& path, const TinyModelOptions& options)
{
    const Vocabulary vocabulary = vocabularyFor(options);
    const int64_t vocab = int64_t(vocabulary.tokens.size());
    const int64_t embd = options.embedding;
    const int64_t ff = options.feedForward;
    const int64_t layers = options.layers;
    const bool scripted = options.weights == TinyModelOptions::Weights::scripted;

    // The script as token ids, from its start to its end token.
    std::vector<int> chain;
    // The script is checked before anything is allocated, so these early returns have nothing to
    // free.
    if (scripted) {
        const auto idOf = [&](const std::string& piece) {
            const auto found = vocabulary.index.find(piece);
            return found == vocabulary.index.end() ? -1 : found->second;
        };
        chain.push_back(idOf(options.scriptStart));
        for (const std::string& piece : options.script)
            chain.push_back(idOf(piece));
        chain.push_back(2);
        for (size_t i = 0; i < chain.size(); ++i) {
            if (chain[i] < 0)
                return "a piece of the script is not in the vocabulary";
            // A token has one embedding and so can lead to one successor only; said twice, it
            // would need two. The end token counts too.
            for (size_t j = 0; j < i; ++j)
                if (chain[j] == chain[i])
                    return "a scripted model says each token at most once";
        }
        // Every element of the chain takes a dimension of its own.
        if (int64_t(chain.size()) > embd)
            return "the script is longer than the embedding is wide";
    }

    // This has to match the tensors created below: two of vocabulary size, one norm, and per layer
    // two norms, four square attention matrices and three feed-forward ones. The context does not
    // grow, so a new tensor must be counted here and in tensorCount.
    const int64_t tensorFloats = 2 * vocab * embd + embd
        + layers * (2 * embd + 4 * embd * embd + 3 * embd * ff);
    const int tensorCount = 3 + int(layers) * 9;
    // The final false makes ggml allocate the data with the tensors, so they can be filled at
    // once. The extra mebibyte leaves room for alignment.
    ggml_init_params params{size_t(tensorFloats) * sizeof(float) + size_t(tensorCount + 4) * ggml_tensor_overhead() + (1 << 20),
        nullptr, false};
    ggml_context* context = ggml_init(params);
    if (!context)
        return "no memory for the tensors";
    gguf_context* file = gguf_init_empty();

    gguf_set_val_str(file, "general.architecture", "llama");
    gguf_set_val_str(file, "general.name", scripted ? "tiny scripted test model" : "tiny random test model");
    gguf_set_val_u32(file, "llama.context_length", uint32_t(options.contextLength));
    gguf_set_val_u32(file, "llama.embedding_length", uint32_t(embd));
    gguf_set_val_u32(file, "llama.block_count", uint32_t(layers));
    gguf_set_val_u32(file, "llama.feed_forward_length", uint32_t(ff));
    gguf_set_val_u32(file, "llama.attention.head_count", uint32_t(options.heads));
    gguf_set_val_u32(file, "llama.attention.head_count_kv", uint32_t(options.heads));
    // This is the width of one head, so the embedding should be a multiple of the heads.
    gguf_set_val_u32(file, "llama.rope.dimension_count", uint32_t(embd / options.heads));
    gguf_set_val_f32(file, "llama.attention.layer_norm_rms_epsilon", 1e-5f);
    gguf_set_val_u32(file, "llama.vocab_size", uint32_t(vocab));
    gguf_set_val_str(file, "tokenizer.ggml.model", "llama");
    std::vector<const char*> texts;
    for (const std::string& token : vocabulary.tokens)
        texts.push_back(token.c_str());
    gguf_set_arr_str(file, "tokenizer.ggml.tokens", texts.data(), texts.size());
    gguf_set_arr_data(file, "tokenizer.ggml.token_type", GGUF_TYPE_INT32, vocabulary.types.data(), vocabulary.types.size());
    // With all scores equal, no piece is preferred over another when the tokenizer joins.
    std::vector<float> scores(size_t(vocab), 0.0f);
    gguf_set_arr_data(file, "tokenizer.ggml.scores", GGUF_TYPE_FLOAT32, scores.data(), scores.size());
    gguf_set_val_u32(file, "tokenizer.ggml.bos_token_id", 1);
    gguf_set_val_u32(file, "tokenizer.ggml.eos_token_id", 2);
    gguf_set_val_u32(file, "tokenizer.ggml.unknown_token_id", 0);
    gguf_set_val_bool(file, "tokenizer.ggml.add_bos_token", true);
    if (options.chatTemplate)
        gguf_set_val_str(file, "tokenizer.chat_template", options.chatTemplate->c_str());

    // Numbers are drawn in the order of the calls below, so adding or moving a random tensor
    // changes the weights after it even with the same seed.
    std::mt19937 random(options.seed);
    std::normal_distribution<float> normalDistribution(0.0f, 0.5f);
    // An out of 0 makes a one-dimensional tensor. Otherwise there are out rows of in floats, and
    // row r starts at r * in of the returned pointer.
    const auto tensor = [&](const std::string& name, int64_t in, int64_t out, float fill, bool randomFill) {
        ggml_tensor* t = out > 0 ? ggml_new_tensor_2d(context, GGML_TYPE_F32, in, out) : ggml_new_tensor_1d(context, GGML_TYPE_F32, in);
        auto* data = static_cast<float*>(t->data);
        const int64_t count = in * (out > 0 ? out : 1);
        // Dividing by the root of the row length keeps sums over a row at a similar size: with 64
        // inputs the spread is 0.5 / 8 = 0.0625.
        for (int64_t i = 0; i < count; ++i)
            data[i] = randomFill ? normalDistribution(random) / float(std::sqrt(double(in))) : fill;
        // The name has to be set first, as the file lists the tensor under the name it has when
        // added.
        ggml_set_name(t, name.c_str());
        gguf_add_tensor(file, t);
        return data;
    };

    float* tokenEmbedding = tensor("token_embd.weight", embd, vocab, 0.0f, !scripted);
    tensor("output_norm.weight", embd, 0, 1.0f, false);
    float* output = tensor("output.weight", embd, vocab, 0.0f, !scripted);
    for (int64_t layer = 0; layer < layers; ++layer) {
        const std::string block = "blk." + std::to_string(layer) + ".";
        tensor(block + "attn_norm.weight", embd, 0, 1.0f, false);
        // Query, key and value may stay random in a scripted model, because the zero attn_output
        // cancels whatever they yield.
        tensor(block + "attn_q.weight", embd, embd, 0.0f, true);
        tensor(block + "attn_k.weight", embd, embd, 0.0f, true);
        tensor(block + "attn_v.weight", embd, embd, 0.0f, true);
        // Scripted: attention and feed-forward add nothing to the stream.
        tensor(block + "attn_output.weight", embd, embd, 0.0f, !scripted);
        tensor(block + "ffn_norm.weight", embd, 0, 1.0f, false);
        tensor(block + "ffn_gate.weight", embd, ff, 0.0f, true);
        tensor(block + "ffn_up.weight", embd, ff, 0.0f, true);
        tensor(block + "ffn_down.weight", ff, embd, 0.0f, !scripted);
    }
    if (scripted) {
        // Chain element j is dimension j of its token's embedding; the
        // output says element j+1 after it.
        constexpr float strength = 20.0f;
        // After the start token only dimension 0 is set, and only the row of the first script
        // token answers to it. At a width of 64 the norm scales that 1 to about 8, giving a score
        // of about 160 against 0 for all others.
        for (size_t j = 0; j < chain.size(); ++j) {
            tokenEmbedding[int64_t(chain[j]) * embd + int64_t(j)] = 1.0f;
            if (j + 1 < chain.size())
                output[int64_t(chain[j + 1]) * embd + int64_t(j)] = strength;
        }
    }

    // The false asks for the tensor data as well as the metadata, so the context may be freed only
    // afterwards.
    const bool written = gguf_write_to_file(file, path.c_str(), false);
    gguf_free(file);
    ggml_free(context);
    return written ? std::string() : "the file could not be written";
}

TinyModelOptions scriptedDescriptionModel()
{
    TinyModelOptions options;
    options.weights = TinyModelOptions::Weights::scripted;
    options.controlTokens = {"<start_of_turn>", "<end_of_turn>"};
    // Literals are split before "for" and "caf" because f and c would be read as hex digits of the
    // escape.
    options.wordTokens = {"\xE2\x96\x81Unique", "\xE2\x96\x81ID", "\xE2\x96\x81" "for", "\xE2\x96\x81the", "\xE2\x96\x81" "caf"};
    // With start and end token this makes a chain of ten, so the embedding must be at least ten
    // wide. The two byte tokens form one "é", which makes a character arrive in halves.
    options.script = {"\xE2\x96\x81Unique", "\xE2\x96\x81ID", "\xE2\x96\x81" "for", "\xE2\x96\x81the", "\xE2\x96\x81" "caf", "<0xC3>",
        "<0xA9>", "."};
    return options;
}

// This must be kept in step with the script above; the leading space comes from the sign before
// "Unique".
std::string scriptedDescriptionText() { return " Unique ID for the caf\xC3\xA9."; }

} // namespace vorn::test
