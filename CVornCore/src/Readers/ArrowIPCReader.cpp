/*
 * Reads Arrow IPC data, in the file or the stream framing, and hands its record batches out as
 * struct arrays, a window of rows per call of next(). The constructor tells the framings apart by
 * the first bytes and reads the schema; a file also has its footer checked and its dictionaries
 * loaded then, while a stream meets them between batches. From there readMessage() finds a
 * message, startBatch() makes it the pending batch, and nextWindow() decodes and exports the next
 * rows until none are left. One budget covers the whole read, and a broken rule ends in an
 * exception.
 */
#include "CVornCore/Readers/ArrowIPCReader.h"

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Support/OwnedDescriptor.h"

#include "ArrowIPCDecoding.h"
#include "Arrow/ArrowIPCFormat.h"
#include "ArrowIPCSchema.h"
#include "ArrowIPCSlicing.h"
#include "FlatBufferReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The reader's parts: ArrowIPCSchema reads the schema, ArrowIPCDecoding the
// batches, ArrowIPCGathering makes the arrays handed out anew,
// ArrowIPCSlicing hands a window out in pieces; here, the bytes, the
// messages and the two framings (file and stream).

namespace cvorn {

using namespace arrowipc;
using fbread::Bytes;
using fbread::malformed;
using fbread::Table;

namespace {

// --- Bytes.

EngineFailure changedWhileRead(const std::string& path)
{
    // Returned and not thrown, so that callers write the throw themselves. The message names the
    // file alone; the full path goes into the details.
    return EngineFailure(errorcode::fileReadFailed,
        "The file \"" + std::filesystem::path(path).filename().string() + "\" changed while it was read.",
        {{"path", path}});
}

// A file read with pread into buffers of its own: nothing points into the
// file, so one shortened meanwhile is a short read, not a fault.
class FileBytes final : public IPCBytes {
public:
    // The status taken at opening is kept as the baseline: size() answers from it, and
    // checkUnchanged() compares against it.
    FileBytes(OwnedDescriptor descriptor, const struct ::stat& status, std::string path)
        : m_descriptor(std::move(descriptor))
        , m_status(status)
        , m_path(std::move(path))
    {
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    uint64_t size() const noexcept override { return uint64_t(m_status.st_size); }

    Piece read(uint64_t offset, uint64_t length) const override
    {
        // Without this, an empty read would index the word before the first when the last word is
        // zeroed below.
        if (length == 0)
            return {};
        // 8-byte aligned; filled by the read, never zeroed first.
        const size_t words = size_t((length + 7) / 8);
        std::shared_ptr<uint64_t[]> storage;
        try {
            storage.reset(new uint64_t[words]);
        } catch (const std::bad_alloc&) {
            throw EngineFailure(errorcode::fileTooLarge,
                "Reading the file \"" + std::filesystem::path(m_path).filename().string() + "\" needs "
                    + std::to_string(length) + " bytes of memory at once, more than can be had",
                {{"path", m_path}});
        }
        // The padding after the last byte would otherwise be undefined: a read of 13 bytes takes 2
        // words, and bytes 13 to 15 stay zero.
        storage[words - 1] = 0;
        auto* target = reinterpret_cast<uint8_t*>(storage.get());
        // pread may return fewer bytes than asked for, so the loop goes on from where it stopped.
        // It takes its offset as an argument and moves no shared file position, which lets this
        // method be const.
        for (uint64_t done = 0; done < length;) {
            const ssize_t got = ::pread(m_descriptor.get(), target + done, size_t(length - done), off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                // Saved at once, since building the message may itself change errno.
                const int error = errno;
                throw EngineFailure(errorcode::fileUnreadable,
                    "The file \"" + m_path + "\" cannot be read: " + std::strerror(error), {{"path", m_path}});
            }
            // End of file before `length` bytes were had. Callers ask for ranges inside the size
            // seen at opening, so the file must have shrunk.
            if (got == 0)
                throw changedWhileRead(m_path);
            done += uint64_t(got);
        }
        // The piece shares ownership of its buffer, so it outlives this call and even this object.
        return Piece{std::shared_ptr<const void>(storage), target, size_t(length)};
    }

    void checkUnchanged() const override
    {
        struct ::stat now {};
        // Asks the open descriptor and not the path, so what counts is the file being read, even
        // if another has since taken its name. Size and modification time, to the nanosecond, must
        // both match.
        if (::fstat(m_descriptor.get(), &now) != 0 || now.st_size != m_status.st_size
            || now.st_mtim.tv_sec != m_status.st_mtim.tv_sec || now.st_mtim.tv_nsec != m_status.st_mtim.tv_nsec)
            throw changedWhileRead(m_path);
    }

private:
    OwnedDescriptor m_descriptor;
    struct ::stat m_status;
    std::string m_path;
};

// Bytes already in memory. A piece points straight into the shared vector and keeps it alive, with
// no copy made; its address is therefore only as aligned as the offset asked for, unlike the fresh
// buffers of FileBytes.
class HeldBytes final : public IPCBytes {
public:
    explicit HeldBytes(std::vector<uint8_t> bytes)
        : m_bytes(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)))
    {
    }
    uint64_t size() const noexcept override { return m_bytes->size(); }
    Piece read(uint64_t offset, uint64_t length) const override
    {
        // The range is taken as given: callers keep offset plus length within size().
        return Piece{m_bytes, m_bytes->data() + offset, size_t(length)};
    }

private:
    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
};

// Where a message lies in a file, as its footer lists it.
struct Block {
    int64_t offset = 0;
    int32_t metadataLength = 0; // the prefix and the padded metadata
    int64_t bodyLength = 0;

    [[nodiscard]] uint64_t begin() const { return uint64_t(offset); }
    // One past the last byte: offset 8, metadata 200 and body 64 give 272. The casts rely on
    // readBlocks having refused negative values.
    [[nodiscard]] uint64_t end() const { return uint64_t(offset) + uint64_t(metadataLength) + uint64_t(bodyLength); }
};

// A message: its header table (in `metadata`), type and where its body
// lies, which is read as its columns need it.
struct Message {
    int16_t version = metadataVersion::v5;
    MessageHeader headerType{};
    // The header table is read out of these bytes, so the two have to stay together for as long as
    // the header is used.
    IPCBytes::Piece metadata;
    std::optional<Table> header;
    MessageBody body;
};

// A record batch being handed out, a window of its rows at a time.
struct PendingBatch {
    Message message;
    int64_t rows = 0;
    int64_t step = 1;  // rows per window
    int64_t next = 0;  // the first row of the next window
    // Lets a batch of no rows be handed out once, where comparing `next` with `rows` alone would
    // skip it.
    bool handedOut = false;
};

} // namespace

// --- IPCBytes.

std::shared_ptr<const IPCBytes> IPCBytes::openFile(const std::string& path)
{
    OwnedDescriptor descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!descriptor.isOpen()) {
        // Kept before anything else can overwrite errno; it decides between a missing file and an
        // unreadable one.
        const int error = errno;
        throw EngineFailure(error == ENOENT ? errorcode::fileNotFound : errorcode::fileUnreadable,
            "The file \"" + path + "\" cannot be read: " + std::strerror(error), {{"path", path}});
    }
    struct ::stat status {};
    // Checked on the descriptor, so it is the opened file that is judged. Directories, pipes and
    // devices are refused, as reading relies on a fixed size and on positions.
    if (::fstat(descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw EngineFailure(errorcode::fileUnreadable, "\"" + path + "\" is not a file", {{"path", path}});
    return std::make_shared<FileBytes>(std::move(descriptor), status, path);
}

std::shared_ptr<const IPCBytes> IPCBytes::hold(std::vector<uint8_t> bytes)
{
    return std::make_shared<HeldBytes>(std::move(bytes));
}

// --- The reader.

struct ArrowIPCReader::Impl {
    std::shared_ptr<const IPCBytes> bytes;
    uint64_t size = 0;
    // A placeholder until the constructor knows the size of the bytes.
    ReadBudget budget{0};
    std::vector<Field> fields;
    // The fields as their arrays are handed out (handedOut).
    std::vector<Field> shown;
    bool bigEndian = false;
    // By dictionary id. Decoding a batch looks its dictionaries up here, so they must be loaded
    // before the batch that refers to them.
    std::map<int64_t, Dictionary> dictionaries;
    // File: the record batch blocks.
    bool isFile = false;
    std::vector<Block> batchBlocks;
    size_t nextBlock = 0;
    // Stream: where the next message begins; at the end once the marker is read.
    uint64_t position = 0;
    bool ended = false;
    // The record batch whose rows are being handed out, and what a window
    // of them is sized to read.
    std::optional<PendingBatch> pending;
    int64_t window = ArrowIPCReader::windowBytes;

    // The message whose prefix begins at `at`, with a body of `bodyLength`
    // bytes (or as the message says when negative), all before `limit`;
    // `next` gets the position after its body. Nothing for the
    // end-of-stream marker.
    std::optional<Message> readMessage(uint64_t at, uint64_t limit, int64_t bodyLength, uint64_t* next)
    {
        if (limit < at + 4)
            malformed("a message's length runs past the end of the file");
        // Takes 8 bytes where there are that many, but an end marker without the continuation word
        // may be the last 4.
        const IPCBytes::Piece head = bytes->read(at, std::min<uint64_t>(8, limit - at));
        const Bytes prefixBytes{head.data, head.size};
        auto length = prefixBytes.read<int32_t>(0);
        uint64_t prefix = 4;
        // The continuation word is followed by the length, making a prefix of 8 bytes; in the
        // older framing the first 4 bytes are the length itself.
        if (uint32_t(length) == 0xFFFFFFFFu) {
            length = prefixBytes.read<int32_t>(4);
            prefix = 8;
        }
        if (length == 0)
            return std::nullopt;
        // The sign is tested first, as the cast would make a negative length a huge one.
        if (length < 0 || uint64_t(length) > limit - at - prefix)
            malformed("a message's metadata runs past the end of the file");
        // Metadata is read whole into memory, so its size is bounded before the read.
        if (length > ArrowIPCReader::maximumMessageMetadata)
            throw EngineFailure(errorcode::fileTooLarge,
                "A message of the Arrow data declares " + std::to_string(length) + " bytes of metadata, more than the "
                    + std::to_string(ArrowIPCReader::maximumMessageMetadata) + " that can be read");
        const uint64_t metadataAt = at + prefix;
        Message out;
        out.metadata = bytes->read(metadataAt, uint64_t(length));
        const Table message = Table::root(Bytes{out.metadata.data, out.metadata.size});
        out.version = message.scalar<int16_t>(slot::message::version, 0);
        out.headerType = MessageHeader(message.scalar<uint8_t>(slot::message::headerType, 0));
        out.header = message.optionalTable(slot::message::header);
        const int64_t declared = message.scalar<int64_t>(slot::message::bodyLength, 0);
        // A file passes the body length its footer lists, which then wins over the message's own;
        // a stream passes -1 and relies on the message.
        const int64_t body = bodyLength >= 0 ? bodyLength : declared;
        const uint64_t bodyAt = metadataAt + uint64_t(length);
        // Subtracting from the limit avoids a sum that could wrap, and bodyAt is already known to
        // lie within it. A message at 0 with a prefix of 8, metadata of 248 and a body of 64 has
        // its body at 256 and the next message at 320.
        if (body < 0 || uint64_t(body) > limit - bodyAt)
            malformed("a message's body runs past the end of the file");
        // Records where the body lies without reading it.
        out.body = MessageBody{bytes, bodyAt, uint64_t(body)};
        *next = bodyAt + uint64_t(body);
        return out;
    }

    void loadDictionary(const Message& message)
    {
        if (!message.header)
            malformed("a dictionary message has no header");
        const Table& batch = *message.header;
        const int64_t id = batch.scalar<int64_t>(slot::dictionaryBatch::id, 0);
        if (batch.scalar<uint8_t>(slot::dictionaryBatch::isDelta, 0) != 0)
            unsupported("a delta dictionary");
        // The message carries an id but no type; the type of the values comes from the schema's
        // column that uses this id.
        const Field* field = findDictionaryField(fields, id);
        if (!field)
            malformed("a dictionary names no column of the schema (id " + std::to_string(id) + ")");
        const std::optional<Table> data = batch.optionalTable(slot::dictionaryBatch::data);
        if (!data)
            malformed("a dictionary message holds no values");
        ArrowArray* root = nullptr;
        // decodeBatch makes a struct of fields, so the values are decoded as a struct of one
        // column, whose first child is then the dictionary. Unlike a record batch it is decoded
        // for all its rows at once, since indices may name any of them.
        const std::vector<Field> single{*field->values};
        std::shared_ptr<BatchData> decoded = arrowipc::decodeBatch(*data, message.body, single, dictionaries, budget,
            message.version, bigEndian, RowWindow{0, batchRows(*data)}, message.body.length <= uint64_t(window), &root);
        // Storing the batch data with the pointer keeps the values alive. In a stream, a later
        // dictionary with the same id replaces the entry here.
        dictionaries[id] = Dictionary{decoded, root->children[0], typeSignature(*field->values)};
    }

    // A record batch to hand out window by window; its cells are counted
    // whole, before any is read.
    void startBatch(Message message)
    {
        if (!message.header)
            malformed("a record batch message has no header");
        const int64_t rows = batchRows(*message.header);
        // Comes before any decoding, so a batch that declares absurdly many rows fails early:
        // 1,000 rows of 20 columns take 20,000 cells from the budget.
        budget.countCells(rows, fields.size());
        const int64_t step = rowsPerWindow(*message.header, fields, message.body.length, window);
        // The rows and the step are worked out above because the message is moved from here on.
        pending = PendingBatch{std::move(message), rows, step, 0, false};
    }

    // The next window of the pending batch; false once it is all handed out.
    bool nextWindow(ArrowArray* out)
    {
        if (!pending || (pending->handedOut && pending->next >= pending->rows))
            return false;
        // 10 rows with a step of 4 give [0, 4), [4, 8) and [8, 10), after which the test above
        // answers false. A batch of no rows gives [0, 0) once.
        const RowWindow rows{pending->next, std::min(pending->rows, pending->next + pending->step)};
        ArrowArray* root = nullptr;
        const MessageBody& body = pending->message.body;
        std::shared_ptr<BatchData> data = arrowipc::decodeBatch(*pending->message.header, body, fields, dictionaries,
            budget, pending->message.version, bigEndian, rows, body.length <= uint64_t(window), &root);
        // Moved on after decoding, so a window that throws is not counted as handed out.
        pending->next = rows.end;
        pending->handedOut = true;
        exportBatch(std::move(data), *root, out);
        return true;
    }

    void openFile()
    {
        // Also keeps the subtractions of 10 and 18 below from wrapping round in the unsigned size.
        if (size < 22)
            malformed("the file does not end with the Arrow file marker");
        // The last ten bytes are the footer's length in four and the closing marker in six.
        const IPCBytes::Piece end = bytes->read(size - 10, 10);
        if (std::memcmp(end.data + 4, "ARROW1", 6) != 0)
            malformed("the file does not end with the Arrow file marker");
        const auto footerLength = Bytes{end.data, end.size}.read<int32_t>(0);
        // Leaves at least the first 8 bytes of the file before the footer: with a size of 1,000
        // and a length of 200 the footer begins at 790.
        if (footerLength <= 0 || uint64_t(footerLength) > size - 18)
            malformed("the file's footer has a length of " + std::to_string(footerLength));
        const uint64_t footerAt = size - 10 - uint64_t(footerLength);
        // The footer's tables are read in place, so this piece has to live until the block lists
        // have been copied out.
        const IPCBytes::Piece footerBytes = bytes->read(footerAt, uint64_t(footerLength));
        const Table footer = Table::root(Bytes{footerBytes.data, footerBytes.size});
        const std::optional<Table> schema = footer.optionalTable(slot::footer::schema);
        if (!schema)
            malformed("the file's footer holds no schema");
        fields = readSchema(*schema);
        bigEndian = isBigEndian(*schema);
        showFields();
        const auto readBlocks = [&](int listed) {
            std::vector<Block> blocks;
            const fbread::Vector list = footer.vector(listed, blockSize);
            for (uint32_t i = 0; i < list.count; ++i) {
                const size_t at = list.element(i);
                // An entry holds the offset at byte 0, the metadata length at 8 and the body
                // length at 16; the four bytes between the lengths are padding.
                const auto offset = list.bytes.read<int64_t>(at);
                const auto metadataLength = list.bytes.read<int32_t>(at + 8);
                const auto bodyLength = list.bytes.read<int64_t>(at + 16);
                // The order matters: each subtraction is reached after the tests before it have
                // shown that it cannot go below zero. A block must end at or before the footer.
                if (offset < 8 || uint64_t(offset) >= footerAt || metadataLength <= 0 || bodyLength < 0
                    || uint64_t(metadataLength) > footerAt - uint64_t(offset)
                    || uint64_t(bodyLength) > footerAt - uint64_t(offset) - uint64_t(metadataLength))
                    malformed("a block of the file lies outside its data");
                blocks.push_back(Block{offset, metadataLength, bodyLength});
            }
            return blocks;
        };
        const auto dictionaryBlocks = readBlocks(slot::footer::dictionaries);
        batchBlocks = readBlocks(slot::footer::recordBatches);
        // Done before any block is read, so overlapping lists cost no decoding.
        checkBlocksApart(dictionaryBlocks, batchBlocks);
        for (const Block& block : dictionaryBlocks) {
            uint64_t next = 0;
            const std::optional<Message> message = readMessage(block.begin(), block.end(), block.bodyLength, &next);
            if (!message || message->headerType != MessageHeader::dictionaryBatch)
                malformed("a dictionary block holds no dictionary");
            // A file's dictionaries are all loaded before its first batch, so a second one under
            // the same id would silently replace the values for every batch.
            if (message->header && dictionaries.contains(message->header->scalar<int64_t>(slot::dictionaryBatch::id, 0)))
                unsupported("a dictionary that changes between batches");
            loadDictionary(*message);
        }
    }

    // Each block of the footer is a message of its own: one listed twice, or
    // two that share bytes, would have the same bytes read as many batches
    // as the footer cares to list (a small file copied without end), so the
    // blocks together hold at most the file.
    static void checkBlocksApart(const std::vector<Block>& dictionaryBlocks, const std::vector<Block>& recordBlocks)
    {
        std::vector<std::pair<uint64_t, uint64_t>> ranges;
        for (const auto* list : {&dictionaryBlocks, &recordBlocks})
            for (const Block& block : *list)
                ranges.emplace_back(block.begin(), block.end());
        // Sorted by beginning, then end, any overlap shows up between neighbours, so one pass is
        // enough. Blocks that touch are allowed: [8, 264) and [264, 400) pass, while [8, 264) and
        // [200, 400) throw.
        std::sort(ranges.begin(), ranges.end());
        for (size_t i = 1; i < ranges.size(); ++i) {
            if (ranges[i].first == ranges[i - 1].first)
                malformed("the file's footer lists the block at byte " + std::to_string(ranges[i].first) + " twice");
            if (ranges[i].first < ranges[i - 1].second)
                malformed("the file's footer lists blocks that overlap (at byte " + std::to_string(ranges[i].first) + ")");
        }
    }

    void openStream()
    {
        uint64_t next = 0;
        // A stream has no footer to list body lengths, hence the -1.
        const std::optional<Message> message = readMessage(0, size, -1, &next);
        if (!message || message->headerType != MessageHeader::schema || !message->header)
            malformed("the stream does not begin with a schema");
        fields = readSchema(*message->header);
        bigEndian = isBigEndian(*message->header);
        showFields();
        // Dictionaries and batches follow from here and are read as next() comes to them.
        position = next;
    }

    bool next(ArrowArray* out)
    {
        if (nextWindow(out))
            return true;
        // Drops the finished batch, and with it its hold on the metadata, before the next message
        // is read.
        pending.reset();
        if (isFile) {
            if (nextBlock >= batchBlocks.size())
                return false;
            // The index moves on before the block is read, so a later call does not try a failing
            // block again.
            const Block& block = batchBlocks[nextBlock++];
            uint64_t after = 0;
            std::optional<Message> message = readMessage(block.begin(), block.end(), block.bodyLength, &after);
            if (!message || message->headerType != MessageHeader::recordBatch)
                malformed("a record batch block holds no record batch");
            startBatch(std::move(*message));
            // A freshly started batch has not been handed out yet, so this gives a window even
            // when it has no rows.
            return nextWindow(out);
        }
        while (!ended) {
            // Remembering the end in `ended` keeps later calls from reading on after the marker,
            // even if bytes follow it.
            if (position >= size) {
                ended = true; // a stream may end without its marker
                break;
            }
            uint64_t after = 0;
            std::optional<Message> message = readMessage(position, size, -1, &after);
            if (!message) {
                ended = true;
                break;
            }
            // Set before the message is handled, as the batch case returns from within the switch.
            position = after;
            switch (message->headerType) {
            case MessageHeader::dictionaryBatch:
                // Loops on without returning: a dictionary yields no rows, but the batches after
                // it need it.
                loadDictionary(*message);
                break;
            case MessageHeader::recordBatch:
                startBatch(std::move(*message));
                return nextWindow(out);
            case MessageHeader::schema:
                malformed("the stream holds a second schema");
            default:
                unsupported("a tensor message");
            }
        }
        return false;
    }

    void showFields()
    {
        // Checked before the handed-out forms are derived. Both framings call this once, after
        // `fields` is set; a second call would append the columns again.
        checkDictionaries(fields);
        for (const Field& field : fields)
            shown.push_back(handedOut(field));
    }
};

ArrowIPCReader::ArrowIPCReader(std::shared_ptr<const IPCBytes> bytes, int64_t window)
    : m_impl(std::make_unique<Impl>())
{
    // A window below 1 is raised to 1, so the sizes derived from it start from a positive number.
    m_impl->window = std::max<int64_t>(window, 1);
    m_impl->bytes = std::move(bytes);
    m_impl->size = m_impl->bytes->size();
    // The budget depends on the size, which depends on the bytes, so these three are set in this
    // order and before the first message is read.
    m_impl->budget = ReadBudget(m_impl->size);
    const IPCBytes::Piece head = m_impl->bytes->read(0, std::min<uint64_t>(8, m_impl->size));
    // Tested before the length, so that even a piece of 4 bytes gets the more telling message.
    if (head.size >= 4 && std::memcmp(head.data, "FEA1", 4) == 0)
        unsupported("Feather version 1 data (save it again as Feather version 2)");
    if (head.size < 8)
        malformed("the file is too short to hold Arrow data");
    // Anything without the marker is taken for a stream, which has none of its own; openStream
    // then refuses it unless a schema comes first.
    m_impl->isFile = std::memcmp(head.data, "ARROW1", 6) == 0;
    if (m_impl->isFile)
        m_impl->openFile();
    else
        m_impl->openStream();
}

// Defined here, where Impl is complete, because destroying the pointer to it needs the full type.
ArrowIPCReader::~ArrowIPCReader() = default;

// Describes the columns as handed out and not as stored, so the schema matches the arrays next()
// gives.
void ArrowIPCReader::exportSchema(ArrowSchema* out) const { exportStructSchema(m_impl->shown, out); }

bool ArrowIPCReader::next(ArrowArray* out)
{
    if (m_impl->next(out))
        return true;
    // Every batch was read from the bytes as first opened, or the read fails.
    m_impl->bytes->checkUnchanged();
    // Reached when the bytes are still as they were at opening; a file that changed makes the last
    // call throw instead, after its batches were handed out.
    return false;
}

void ArrowIPCReader::exportEmptyBatch(ArrowArray* out) const { exportEmptyStruct(m_impl->shown, out); }

void ArrowIPCReader::exportRows(
    std::shared_ptr<const ArrowArrayOwner> batch, int64_t start, int64_t length, ArrowArray* out) const
{
    // The owner is passed on with the rows, whose columns are described by the same `shown` fields
    // as the schema.
    arrowipc::exportRows(m_impl->shown, std::move(batch), start, length, out);
}

} // namespace cvorn
