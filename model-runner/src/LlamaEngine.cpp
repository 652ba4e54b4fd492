/*
 * Runs a chat model and an optional embedding model through llama.cpp, with m_lock held for the
 * whole of each load, request or query. A request becomes prompt segments, then tokens, and only
 * the tokens after the prefix that the context memory already holds are decoded. generate then
 * samples and decodes one token at a time, while prefill stops after the prompt so that a later
 * request finds its beginning in memory. Both need a successful load; embed needs loadEmbedding
 * instead. During a decode m_decodingFor points at the caller's cancel flag, which llama.cpp polls
 * through abortRequested.
 */
#include "LlamaEngine.h"

#include "RunnerLogging.h"
#include "Utf8Text.h"

#include "VornTrevani/IntelligenceProtocol/RunnerProtocol.h"

#include <ggml-backend.h>

#include <QString>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

namespace vorn::modelrunner {

namespace {

// Used both as the context's batch limit and as the step of decodeTokens; the two must agree,
// since llama.cpp does not accept a batch larger than n_batch.
constexpr int32_t batchSize = 512;
constexpr double defaultTemperature = 0.7;
// Upper limit in tokens for one embedded text; embed cuts what goes beyond the context.
constexpr int embeddingContextLength = 512;
// Bytes before a new piece that a turn marker it completes can start in.
constexpr size_t markerOverlap = std::max(startOfTurn.size(), endOfTurn.size()) - 1;

// A steady clock does not jump when the system time is set. Its zero point has no meaning, so only
// differences between two calls are of use.
double seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// llama.cpp's own messages: its errors as ours, the rest at debug level.
void forwardLlamaLog(ggml_log_level level, const char* text, void*)
{
    // The messages bring their own line feeds, and some consist of nothing else; the logger ends
    // its lines itself.
    QString line = QString::fromUtf8(text).trimmed();
    if (line.isEmpty())
        return;
    if (level == GGML_LOG_LEVEL_ERROR)
        qCWarning(lcLlamaEngine).noquote() << "[llama.cpp]" << line;
    else
        qCDebug(lcLlamaEngine).noquote() << "[llama.cpp]" << line;
}

void initialiseBackends(const std::string& folder)
{
    // Log callback and backends belong to the process, not to an engine, so only the first
    // engine's folder counts and later ones are ignored.
    static std::once_flag once;
    std::call_once(once, [&] {
        // Set first, so that messages from loading the backends already reach our log.
        llama_log_set(&forwardLlamaLog, nullptr);
        if (!folder.empty())
            ggml_backend_load_all_from_path(folder.c_str());
        else
            ggml_backend_load_all();
        llama_backend_init();
    });
}

// A positive setting wins. Otherwise half the hardware threads are used, from 1 to 8: 12 give 6
// and 32 give 8. hardware_concurrency may return 0 when the number is unknown, which the clamp
// turns into 1.
int threadsFor(const EngineSettings& settings)
{
    if (settings.threads > 0)
        return settings.threads;
    const int machine = int(std::thread::hardware_concurrency());
    return std::clamp(machine / 2, 1, 8);
}

// Only absolute paths pass. stat follows symbolic links, so a link to a regular file is accepted.
bool isRegularFile(const std::string& path)
{
    struct stat status {};
    return !path.empty() && path.front() == '/' && ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The prompt's length and its opening, line feeds written as "\n": enough
// to tell which conversation ran without filling the log with its data.
void logFormattedPrompt(const FormattedPrompt& prompt)
{
    // Leaves before the conversions below, which would copy the whole prompt for a message nobody
    // sees.
    if (!lcLlamaEngine().isDebugEnabled())
        return;
    const QString text = QString::fromStdString(prompt.text());
    // Code points rather than UTF-16 units, so that the cut at 300 cannot split a surrogate pair.
    const QList<uint> characters = text.toUcs4();
    const QString opening = QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), std::min<qsizetype>(characters.size(), 300));
    // The length is filled in before the text: the other way round, a "%1" within the prompt
    // itself would be taken for a placeholder.
    qCDebug(lcLlamaEngine).noquote() << QStringLiteral("[LlamaEngine] Formatted prompt (%1 chars): %2…")
                                            .arg(characters.size())
                                            .arg(QString(opening).replace(QLatin1Char('\n'), QLatin1String("\\n")));
}

EngineError cancelledError() { return EngineError(std::string(runner::failureCode::cancelled), "The generation was cancelled."); }

// An empty result means a failure or a text without tokens; the caller has to tell them apart.
// addSpecial lets the vocabulary add its own opening or closing tokens. parseSpecial turns marker
// texts into special tokens, so it must stay off for message contents, where such a text is only
// text.
std::vector<llama_token> tokenizeText(const llama_vocab* vocab, const std::string& text, bool addSpecial, bool parseSpecial)
{
    // A token usually covers at least one byte, so this room nearly always suffices; the 16 leave
    // space for added special tokens.
    std::vector<llama_token> tokens(text.size() + 16);
    int32_t count = llama_tokenize(vocab, text.data(), int32_t(text.size()), tokens.data(), int32_t(tokens.size()),
        addSpecial, parseSpecial);
    // A negative count is the room that was needed: -40 means 40 tokens, and the second call gets
    // exactly that.
    if (count < 0) {
        tokens.resize(size_t(-count));
        count = llama_tokenize(vocab, text.data(), int32_t(text.size()), tokens.data(), int32_t(tokens.size()),
            addSpecial, parseSpecial);
    }
    if (count < 0) {
        qCWarning(lcLlamaEngine).noquote() << QStringLiteral("[LlamaEngine] Tokenization failed with code %1.").arg(count);
        return {};
    }
    tokens.resize(size_t(count));
    return tokens;
}

} // namespace

// Owns the embedding model and its context; vocab points into the model and is not freed
// separately.
struct LlamaEngine::Embedding {
    llama_model* model = nullptr;
    llama_context* context = nullptr;
    const llama_vocab* vocab = nullptr;
    int contextLength = 0;
    int dimensions = 0;

    // The context goes first because it refers to the model. The null checks let a half-built
    // object be destroyed when loadEmbedding throws midway.
    ~Embedding()
    {
        if (context)
            llama_free(context);
        if (model)
            llama_model_free(model);
    }
};

LlamaEngine::LlamaEngine(const std::string& backendFolder)
{
    initialiseBackends(backendFolder);
}

LlamaEngine::~LlamaEngine()
{
    // Waits for a running call to end before anything it uses is freed.
    std::lock_guard lock(m_lock);
    unloadLocked();
    m_embedding.reset();
}

// llama.cpp calls this while it computes, on behalf of a method that already holds m_lock, so it
// must not take the lock; the atomic pointer makes that possible. A null pointer means that no
// cancellable call is under way. Returning true ends llama_decode with a nonzero status, which the
// callers turn into the cancelled error.
bool LlamaEngine::abortRequested(void* engine)
{
    const CancelFlag* flag = static_cast<LlamaEngine*>(engine)->m_decodingFor.load();
    return flag && flag->load();
}

// The old model is released before the new path is even checked, so two chat models never share
// the memory, and any failure here leaves the engine without one.
void LlamaEngine::load(const std::string& path, const EngineSettings& settings)
{
    std::lock_guard lock(m_lock);
    if (m_isLoaded)
        unloadLocked();
    qCInfo(lcLlamaEngine).noquote() << "[LlamaEngine] Loading model from:" << QString::fromStdString(path);
    const bool regular = isRegularFile(path);
    qCInfo(lcLlamaEngine).noquote() << "[LlamaEngine] File exists:" << (regular ? 1 : 0);
    // A folder, a FIFO or a device would hang or crash the loader: refused
    // before it, with the loader's own message.
    if (!regular)
        throw EngineError(std::string(runner::failureCode::invalidPath), "Failed to load the GGUF model file.");
    llama_model_params modelParams = llama_model_default_params();
    modelParams.n_gpu_layers = -1;
    qCDebug(lcLlamaEngine).noquote() << "[LlamaEngine] Calling llama_model_load_from_file (GPU layers: -1)…";
    m_model = llama_model_load_from_file(path.c_str(), modelParams);
    if (!m_model) {
        qCWarning(lcLlamaEngine).noquote() << "[LlamaEngine] llama_model_load_from_file returned nil!";
        throw EngineError(std::string(runner::failureCode::modelLoadFailed), "Failed to load the GGUF model file.");
    }
    qCDebug(lcLlamaEngine).noquote() << "[LlamaEngine] Model pointer obtained.";
    // The vocabulary belongs to the model and becomes invalid with it, hence the paired resets
    // below.
    m_vocab = llama_model_get_vocab(m_model);

    llama_context_params contextParams = llama_context_default_params();
    const int trained = llama_model_n_ctx_train(m_model);
    const int cap = std::max(256, settings.contextLength);
    // The smaller of the trained length and the setting, which counts as at least 256. Trained
    // 8192 with a setting of 4096 gives 4096, and a setting of 100 gives 256. A model that states
    // no trained length gets the setting alone.
    contextParams.n_ctx = uint32_t(trained > 0 ? std::min(trained, cap) : cap);
    contextParams.n_batch = batchSize;
    contextParams.n_ubatch = batchSize;
    contextParams.n_threads = threadsFor(settings);
    contextParams.n_threads_batch = threadsFor(settings);
    contextParams.abort_callback = &LlamaEngine::abortRequested;
    // The context keeps this address, so the engine must stay where it is as long as the context
    // lives.
    contextParams.abort_callback_data = this;
    contextParams.no_perf = true;
    qCDebug(lcLlamaEngine).noquote() << "[LlamaEngine] Creating context…";
    m_context = llama_init_from_model(m_model, contextParams);
    if (!m_context) {
        qCWarning(lcLlamaEngine).noquote() << "[LlamaEngine] llama_init_from_model returned nil!";
        // Without a context the model is of no use; clearing the pointers makes requireLoaded
        // report that nothing is loaded.
        llama_model_free(m_model);
        m_model = nullptr;
        m_vocab = nullptr;
        throw EngineError(std::string(runner::failureCode::contextCreationFailed), "Failed to create the inference context.");
    }
    // Read back because llama.cpp may adjust the size it was asked for, and the length checks have
    // to use the real one.
    m_contextLength = int(llama_n_ctx(m_context));
    qCDebug(lcLlamaEngine).noquote() << "[LlamaEngine] Context created.";
    qCDebug(lcLlamaEngine).noquote() << QStringLiteral("[LlamaEngine] Context length: %1 tokens.").arg(m_contextLength);
    if (m_sampler)
        llama_sampler_free(m_sampler);
    m_sampler = nullptr;
    // NaN equals no temperature, itself included, so the next comparison cannot take the chain for
    // an existing one.
    m_currentTemperature = std::nan("");
    configureSampler(defaultTemperature);
    m_isLoaded = true;
    qCInfo(lcLlamaEngine).noquote() << "[LlamaEngine] Model fully loaded and ready.";
}

void LlamaEngine::loadEmbedding(const std::string& path, const EngineSettings& settings)
{
    std::lock_guard lock(m_lock);
    // Released first, so an empty path simply unloads, and a failed load leaves no embedding
    // model. The chat model is not touched.
    m_embedding.reset();
    if (path.empty())
        return;
    if (!isRegularFile(path))
        throw EngineError(std::string(runner::failureCode::invalidPath), "The embedding model path is not a regular file.");
    // Stays local until everything has worked: each throw below frees what was built so far
    // through the destructor.
    auto embedding = std::make_unique<Embedding>();
    llama_model_params modelParams = llama_model_default_params();
    modelParams.n_gpu_layers = -1;
    embedding->model = llama_model_load_from_file(path.c_str(), modelParams);
    if (!embedding->model)
        throw EngineError(std::string(runner::failureCode::modelLoadFailed), "Failed to load the embedding model file.");
    embedding->vocab = llama_model_get_vocab(embedding->model);
    llama_context_params contextParams = llama_context_default_params();
    const int trained = llama_model_n_ctx_train(embedding->model);
    contextParams.n_ctx = uint32_t(trained > 0 ? std::min(trained, embeddingContextLength) : embeddingContextLength);
    // embed passes a whole text in one batch, up to the full context, and pooling needs all tokens
    // of the text together; both batch limits therefore equal the context length.
    contextParams.n_batch = contextParams.n_ctx;
    contextParams.n_ubatch = contextParams.n_ctx;
    contextParams.embeddings = true;
    // Makes llama.cpp average the token outputs into one vector per sequence, which embed reads.
    contextParams.pooling_type = LLAMA_POOLING_TYPE_MEAN;
    // llama.cpp's default of four spinning threads would ignore the
    // setting and, beside other work, slow each text by orders of magnitude.
    contextParams.n_threads = threadsFor(settings);
    contextParams.n_threads_batch = threadsFor(settings);
    contextParams.abort_callback = &LlamaEngine::abortRequested;
    contextParams.abort_callback_data = this;
    contextParams.no_perf = true;
    embedding->context = llama_init_from_model(embedding->model, contextParams);
    if (!embedding->context)
        throw EngineError(std::string(runner::failureCode::contextCreationFailed), "Failed to create the embedding context.");
    embedding->contextLength = int(llama_n_ctx(embedding->context));
    embedding->dimensions = llama_model_n_embd(embedding->model);
    m_embedding = std::move(embedding);
}

bool LlamaEngine::hasEmbeddingModel() const
{
    std::lock_guard lock(m_lock);
    return m_embedding != nullptr;
}

void LlamaEngine::unload()
{
    std::lock_guard lock(m_lock);
    unloadLocked();
}

// Takes no lock itself: the caller must hold m_lock. Every pointer may be null, so repeated calls
// do no harm.
void LlamaEngine::unloadLocked()
{
    if (m_sampler)
        llama_sampler_free(m_sampler);
    // Before the model, which the context still refers to.
    if (m_context)
        llama_free(m_context);
    if (m_model)
        llama_model_free(m_model);
    m_sampler = nullptr;
    m_context = nullptr;
    m_model = nullptr;
    m_vocab = nullptr;
    // The list describes the memory of the context just freed. Left in place, it would make the
    // next model reuse a prefix that its own memory does not hold.
    m_cachedTokens.clear();
    m_contextLength = 0;
    m_isLoaded = false;
}

void LlamaEngine::requireLoaded() const
{
    if (!m_context || !m_vocab || !m_model)
        throw EngineError(std::string(runner::failureCode::notLoaded), "No model is loaded.");
}

void LlamaEngine::configureSampler(double temperature)
{
    // The same temperature keeps the chain and with it the state of its random draw. m_sampler is
    // checked too, since unloading frees the chain but leaves m_currentTemperature as it was.
    if (m_sampler && temperature == m_currentTemperature)
        return;
    if (m_sampler)
        llama_sampler_free(m_sampler);
    llama_sampler_chain_params params = llama_sampler_chain_default_params();
    params.no_perf = true;
    m_sampler = llama_sampler_chain_init(params);
    if (temperature <= 0) {
        // Temperature 0 is the likeliest token, always: the filters and the
        // draw below would sort the vocabulary for every token to the same end.
        llama_sampler_chain_add(m_sampler, llama_sampler_init_greedy());
        m_currentTemperature = temperature;
        return;
    }
    // The order matters. min_p drops tokens below 5% of the likeliest one's probability (under
    // 0.03 if that is 0.6), and top_p keeps the smallest group that reaches 0.9. Both see the
    // probabilities before the temperature changes them, and the 1 keeps at least one token. The
    // draw comes last, from what is left.
    llama_sampler_chain_add(m_sampler, llama_sampler_init_min_p(0.05f, 1));
    llama_sampler_chain_add(m_sampler, llama_sampler_init_top_p(0.9f, 1));
    llama_sampler_chain_add(m_sampler, llama_sampler_init_temp(float(temperature)));
    // With LLAMA_DEFAULT_SEED llama.cpp picks a random seed, so answers above temperature 0 differ
    // between chains.
    llama_sampler_chain_add(m_sampler, llama_sampler_init_dist(LLAMA_DEFAULT_SEED));
    m_currentTemperature = temperature;
}

// Takes no lock, since prefill and generate call it with m_lock held. The template is null without
// a model or when the model file brings none. addAssistant is on only for generate, where the
// model is to answer next.
FormattedPrompt LlamaEngine::format(const IntelligenceRequest& request, bool addAssistant) const
{
    const char* chatTemplate = m_model ? llama_model_chat_template(m_model, nullptr) : nullptr;
    return formatPrompt(chatTemplate, request.messages, request.tools, addAssistant);
}

std::vector<llama_token> LlamaEngine::tokenize(const FormattedPrompt& prompt) const
{
    // Special tokens come from the markup alone. The plain text between two
    // of them (the markup's own words and the messages' contents) is
    // tokenised as one run, as llama.cpp tokenises a whole text and as the
    // model was trained: tokenised apart, every content would start a text
    // of its own, which an SPM vocabulary opens with a space the prompt does
    // not hold.
    std::vector<llama_token> tokens;
    // Added once here, because the runs are tokenised with addSpecial off and would not bring it.
    if (llama_vocab_get_add_bos(m_vocab))
        tokens.push_back(llama_vocab_bos(m_vocab));
    std::string run;
    bool failed = false;
    // Turns the collected plain text into tokens and starts a new run. A run with text but no
    // tokens is a failure, remembered until the end.
    const auto endRun = [&] {
        if (run.empty())
            return;
        const std::vector<llama_token> part = tokenizeText(m_vocab, run, false, false);
        failed = failed || part.empty();
        tokens.insert(tokens.end(), part.begin(), part.end());
        run.clear();
    };
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    for (const PromptSegment& segment : prompt.segments) {
        // Contents only join the run and are never parsed for special tokens, so a marker typed in
        // a message stays ordinary text.
        if (!segment.markup) {
            run += segment.text;
            continue;
        }
        const std::string& markup = segment.text;
        size_t cursor = 0;
        // This pass only finds the markers; its ordinary tokens are thrown away and their text
        // goes through the run. Given a control token "<a>", the markup "<a>user\n" yields that
        // token and moves cursor to 3. "user\n" then stays in the run, and a following content
        // "hi" makes it "user\nhi", tokenised in one piece.
        for (const llama_token token : tokenizeText(m_vocab, markup, false, true)) {
            const auto attributes = llama_vocab_get_attr(m_vocab, token);
            // Only what special-token parsing adds: control and unknown
            // tokens (user-defined ones plain text tokenises too).
            if (!(attributes & (LLAMA_TOKEN_ATTR_CONTROL | LLAMA_TOKEN_ATTR_UNKNOWN)))
                continue;
            // The marker's own text is needed to find its place in the markup; searching from
            // cursor gives repeated markers their successive places.
            const std::string text = pieceBytes(token, true);
            const size_t at = text.empty() ? std::string::npos : markup.find(text, cursor);
            if (at == std::string::npos)
                continue; // an unknown character of the text, not a marker
            run.append(markup, cursor, at - cursor);
            // The white space a marker strips on either side, as llama.cpp's parsing does.
            if (attributes & LLAMA_TOKEN_ATTR_LSTRIP)
                while (!run.empty() && isSpace(run.back()))
                    run.pop_back();
            // The text before the marker has to become tokens before the marker is added, or the
            // order would be wrong.
            endRun();
            tokens.push_back(token);
            cursor = at + text.size();
            if (attributes & LLAMA_TOKEN_ATTR_RSTRIP)
                while (cursor < markup.size() && isSpace(markup[cursor]))
                    ++cursor;
        }
        // What follows the last marker stays open for the next segment.
        run.append(markup, cursor, std::string::npos);
    }
    endRun();
    // One failed run discards everything: a prompt with a hole in it would be answered as if it
    // were whole. The callers report the empty list.
    if (failed)
        return {};
    return tokens;
}

// Gives -1 when no model is loaded or when the text is not exactly one token; special tokens are
// recognised.
llama_token LlamaEngine::tokenOf(const std::string& text) const
{
    std::lock_guard lock(m_lock);
    if (!m_vocab)
        return -1;
    const std::vector<llama_token> tokens = tokenizeText(m_vocab, text, false, true);
    return tokens.size() == 1 ? tokens.front() : -1;
}

// Decodes tokens from index from onwards into sequence 0, the first of them at position. With 1200
// tokens and from at 100, the batches hold 512, 512 and 76. A failure can leave earlier batches in
// memory, which is why bringPromptIntoMemory shortens its list beforehand.
void LlamaEngine::decodeTokens(const std::vector<llama_token>& tokens, size_t from, int32_t position, const CancelFlag& cancel)
{
    m_decodingFor = &cancel;
    // The flag belongs to the caller and may be gone after the call, so the pointer is cleared on
    // every way out, exceptions included.
    struct Reset {
        std::atomic<const CancelFlag*>& flag;
        ~Reset() { flag = nullptr; }
    } reset{m_decodingFor};
    for (size_t start = from; start < tokens.size(); start += batchSize) {
        if (cancel)
            throw cancelledError();
        const size_t count = std::min(tokens.size() - start, size_t(batchSize));
        llama_batch batch = llama_batch_init(int32_t(count), 0, 1);
        for (size_t i = 0; i < count; ++i) {
            const size_t index = start + i;
            batch.token[i] = tokens[index];
            batch.pos[i] = position + int32_t(index - from);
            batch.n_seq_id[i] = 1;
            batch.seq_id[i][0] = 0;
            // Outputs are requested for the very last token alone, the one that sampling starts
            // from.
            batch.logits[i] = index + 1 == tokens.size();
        }
        batch.n_tokens = int32_t(count);
        const int32_t status = llama_decode(m_context, batch);
        // Freed before the status is looked at, so that neither throw leaks the batch.
        llama_batch_free(batch);
        if (status != 0) {
            // An aborted decode also returns a nonzero status; the flag tells a cancellation from
            // a real failure.
            if (cancel)
                throw cancelledError();
            throw EngineError(std::string(runner::failureCode::decodeFailed),
                "Decode failed with status " + std::to_string(status) + ".");
        }
    }
}

// Makes the memory hold exactly these tokens and returns how many were reused. With 1 2 3 4 5 in
// memory and 1 2 3 9 wanted, common is 3: everything from position 3 is removed and only 9 is
// decoded. A repeated prompt of 50 tokens reuses 49.
int LlamaEngine::bringPromptIntoMemory(const std::vector<llama_token>& tokens, const CancelFlag& cancel)
{
    size_t common = 0;
    while (common < tokens.size() && common < m_cachedTokens.size() && tokens[common] == m_cachedTokens[common])
        ++common;
    // The last prompt token is decoded again when everything agrees: its
    // outputs are what sampling starts from, and the memory's last outputs
    // may be a previous answer's.
    if (common == tokens.size() && common > 0)
        --common;
    llama_memory_t memory = llama_get_memory(m_context);
    // Some kinds of memory cannot drop just a tail; then all of it is cleared and the prompt is
    // decoded from the start.
    if (common == 0 || !llama_memory_seq_rm(memory, 0, llama_pos(common), -1)) {
        llama_memory_clear(memory, true);
        common = 0;
    }
    // Until the decode succeeds the memory holds only the common part.
    m_cachedTokens.resize(common);
    decodeTokens(tokens, common, int32_t(common), cancel);
    // Only the prompt is listed. Tokens that generate adds later lie behind it in memory, and the
    // next call removes them, as it clears from common to the end.
    m_cachedTokens = tokens;
    m_lastCacheUse = {int(tokens.size()), int(common), int(tokens.size() - common)};
    if (common > 0)
        qCDebug(lcLlamaEngine).noquote() << QStringLiteral("[LlamaEngine] Cache hit: reused %1/%2 tokens, decoded %3 new.")
                                                .arg(common).arg(tokens.size()).arg(tokens.size() - common);
    return int(common);
}

// The result may be only part of a UTF-8 character, so it is bytes and not yet text. With special
// set, control tokens give their marker text, which tokenize searches for.
std::string LlamaEngine::pieceBytes(llama_token token, bool special) const
{
    std::string piece(256, '\0');
    int32_t length = llama_token_to_piece(m_vocab, token, piece.data(), int32_t(piece.size()), 0, special);
    // As in tokenizeText, a negative length is the room needed, and the second call has it.
    if (length < 0) {
        piece.resize(size_t(-length));
        length = llama_token_to_piece(m_vocab, token, piece.data(), int32_t(piece.size()), 0, special);
    }
    piece.resize(size_t(std::max(0, length)));
    return piece;
}

void LlamaEngine::prefill(const IntelligenceRequest& request, const CancelFlag& cancel)
{
    std::lock_guard lock(m_lock);
    requireLoaded();
    // The request may have been cancelled while it waited for the lock.
    if (cancel)
        throw cancelledError();
    // No opening for an answer is added: the result should be a prefix that a later prompt can
    // share.
    const FormattedPrompt prompt = format(request, false);
    logFormattedPrompt(prompt);
    const std::vector<llama_token> tokens = tokenize(prompt);
    if (tokens.empty())
        throw EngineError(std::string(runner::failureCode::tokenizationFailed), "Failed to tokenize the input.");
    // A prompt that fills the context exactly is still accepted, since nothing is generated here.
    if (int(tokens.size()) > m_contextLength)
        throw EngineError(std::string(runner::failureCode::promptTooLong),
            "The conversation needs " + std::to_string(tokens.size()) + " tokens; the model's context holds "
                + std::to_string(m_contextLength) + ".");
    bringPromptIntoMemory(tokens, cancel);
    qCDebug(lcLlamaEngine).noquote() << QStringLiteral("[LlamaEngine] Prefilled %1 tokens into KV cache.").arg(tokens.size());
}

IntelligenceResponse LlamaEngine::generate(const IntelligenceRequest& request, const CancelFlag& cancel,
    const std::function<void(const std::string&)>& onText)
{
    std::lock_guard lock(m_lock);
    requireLoaded();
    if (cancel)
        throw cancelledError();
    configureSampler(request.temperature);
    const FormattedPrompt prompt = format(request, true);
    logFormattedPrompt(prompt);
    const std::vector<llama_token> tokens = tokenize(prompt);
    if (tokens.empty())
        throw EngineError(std::string(runner::failureCode::tokenizationFailed), "Failed to tokenize the input.");
    if (int(tokens.size()) > m_contextLength)
        throw EngineError(std::string(runner::failureCode::promptTooLong),
            "The conversation needs " + std::to_string(tokens.size()) + " tokens; the model's context holds "
                + std::to_string(m_contextLength) + ".");
    // Started after formatting and tokenising, so the prefill time covers the work on the memory
    // alone.
    const double t0 = seconds();
    const int reused = bringPromptIntoMemory(tokens, cancel);
    const double t1 = seconds();

    // The answer gets what the prompt leaves free, at most maxTokens: a context of 4096 and a
    // prompt of 4000 leave 96 of a wanted 256. A full context or a negative maxTokens gives 0, and
    // the loop is skipped.
    const int64_t budget = std::max<int64_t>(0, std::min<int64_t>(m_contextLength - int64_t(tokens.size()), request.maxTokens));
    const double t2 = seconds();
    Utf8Accumulator text;
    std::string bytes;
    int64_t generated = 0;
    // Set again because decodeTokens cleared it on its way out.
    m_decodingFor = &cancel;
    struct Reset {
        std::atomic<const CancelFlag*>& flag;
        ~Reset() { flag = nullptr; }
    } reset{m_decodingFor};
    for (int64_t step = 0; step < budget; ++step) {
        if (cancel)
            throw cancelledError();
        // Index -1 means the last outputs: the prompt's at first, then those of the token decoded
        // in the previous step.
        llama_token token = llama_sampler_sample(m_sampler, m_context, -1);
        // The ending token is neither counted nor added to the text.
        if (llama_vocab_is_eog(m_vocab, token) || llama_vocab_is_control(m_vocab, token))
            break;
        ++generated;
        const std::string piece = pieceBytes(token);
        // A marker the new piece completes starts at most a marker's length
        // before it: the text before that was searched already.
        const size_t searched = bytes.size() > markerOverlap ? bytes.size() - markerOverlap : 0;
        bytes += piece;
        text.append(piece);
        // The whole answer is kept in bytes because a marker can arrive spread over several
        // pieces. The piece that completes it is counted and stays in text, but is no longer
        // passed to onText.
        if (containsTurnMarker(std::string_view(bytes).substr(searched)))
            break;
        if (onText) {
            // Pieces may end inside a character; only finished ones are handed on, and nothing is
            // sent while one is still open. onText runs with m_lock held, so a slow callback
            // delays every other call.
            const std::string complete = text.takeComplete();
            if (!complete.empty())
                onText(complete);
        }
        // The budget's last token is never sampled from: decoding it would
        // cost a whole step (about one token in 64 of a default answer) for
        // outputs nobody reads. The memory then holds the generated tokens
        // but this one, which the next request removes with the rest.
        if (step + 1 == budget)
            break;
        // Only points at the local token, so there is nothing to free, and llama.cpp continues at
        // the next position by itself.
        llama_batch batch = llama_batch_get_one(&token, 1);
        const int32_t status = llama_decode(m_context, batch);
        if (status != 0) {
            if (cancel)
                throw cancelledError();
            throw EngineError(std::string(runner::failureCode::decodeFailed),
                "Decode failed with status " + std::to_string(status) + ".");
        }
    }
    const double t3 = seconds();
    const std::string whole = text.text();
    qCDebug(lcLlamaEngine).noquote() << "[LlamaEngine] Generated:" << QString::fromStdString(whole);
    const Completion done = completion(whole, generated, budget);
    IntelligenceResponse response;
    response.content = done.content;
    response.toolCalls = done.toolCalls;
    response.finishReason = done.finishReason;
    // Prompt tokens, generated tokens, and the prompt tokens reused from memory.
    response.usage = IntelligenceUsage{int64_t(tokens.size()), generated, int64_t(reused)};
    response.prefillTimeMs = (t1 - t0) * 1000.0;
    response.generationTimeMs = (t3 - t2) * 1000.0;
    return response;
}

// Returns one vector per text in the same order, or no value when no embedding model is loaded. A
// cancellation or a failed decode throws, and the vectors finished so far are lost.
std::optional<std::vector<std::vector<float>>> LlamaEngine::embed(const std::vector<std::string>& texts, const CancelFlag& cancel)
{
    std::lock_guard lock(m_lock);
    if (!m_embedding)
        return std::nullopt;
    Embedding& model = *m_embedding;
    std::vector<std::vector<float>> vectors;
    vectors.reserve(texts.size());
    m_decodingFor = &cancel;
    struct Reset {
        std::atomic<const CancelFlag*>& flag;
        ~Reset() { flag = nullptr; }
    } reset{m_decodingFor};
    for (const std::string& text : texts) {
        if (cancel)
            throw cancelledError();
        std::vector<llama_token> tokens = tokenizeText(model.vocab, text, true, false);
        if (tokens.empty()) {
            // An empty vector holds the place, so that the results keep the indices of the texts.
            vectors.emplace_back();
            continue;
        }
        // Only the beginning of a long text counts: with a limit of 512, a text of 700 tokens
        // loses its last 188.
        if (int(tokens.size()) > model.contextLength)
            tokens.resize(size_t(model.contextLength));
        // Every text starts at position 0 in an empty memory, so none is influenced by the one
        // before it.
        llama_memory_clear(llama_get_memory(model.context), true);
        llama_batch batch = llama_batch_init(int32_t(tokens.size()), 0, 1);
        for (size_t i = 0; i < tokens.size(); ++i) {
            batch.token[i] = tokens[i];
            batch.pos[i] = int32_t(i);
            batch.n_seq_id[i] = 1;
            batch.seq_id[i][0] = 0;
            // Every token's output is requested, because the mean is taken over all of them.
            batch.logits[i] = true;
        }
        batch.n_tokens = int32_t(tokens.size());
        const int32_t status = llama_decode(model.context, batch);
        llama_batch_free(batch);
        if (status != 0) {
            if (cancel)
                throw cancelledError();
            throw EngineError(std::string(runner::failureCode::decodeFailed),
                "Decode failed with status " + std::to_string(status) + ".");
        }
        std::vector<float> vector(size_t(model.dimensions), 0.0f);
        if (const float* pooled = llama_get_embeddings_seq(model.context, 0)) {
            std::copy(pooled, pooled + model.dimensions, vector.begin());
        } else {
            // Without a pooled vector the mean is formed here: each row adds its share, divided by
            // the number of tokens.
            for (size_t i = 0; i < tokens.size(); ++i) {
                if (const float* row = llama_get_embeddings_ith(model.context, int32_t(i)))
                    for (int j = 0; j < model.dimensions; ++j)
                        vector[size_t(j)] += row[j] / float(tokens.size());
            }
        }
        // Scales the vector to length 1, so that a dot product of two vectors is their cosine: (3,
        // 4) has norm 5 and becomes (0.6, 0.8). Summing in double keeps rounding errors small over
        // many dimensions.
        double norm = 0;
        for (const float value : vector)
            norm += double(value) * double(value);
        norm = std::sqrt(norm);
        // A vector of zeros stays as it is; dividing by its norm would fill it with NaN.
        if (norm > 0)
            for (float& value : vector)
                value = float(value / norm);
        vectors.push_back(std::move(vector));
    }
    return vectors;
}

// Describes the last prompt that was decoded successfully; a cancelled or failed one leaves the
// earlier numbers.
LlamaEngine::CacheUse LlamaEngine::lastCacheUse() const
{
    std::lock_guard lock(m_lock);
    return m_lastCacheUse;
}

// Zero while no chat model is loaded; the embedding model's length is not reported here.
int LlamaEngine::contextLength() const
{
    std::lock_guard lock(m_lock);
    return m_contextLength;
}

} // namespace vorn::modelrunner
