/*
 * Copies the values at chosen positions of existing arrays into new plain ones, down through
 * nested children. take() picks a method by the field's layout; the list methods turn picked rows
 * into positions of their elements and call take() again on the child, while structs and sparse
 * unions pass the same positions on to each child. The buffers filled here come from owned(),
 * which counts them through spend() against one total per batch, and belong to the shared
 * BatchData, so the arrays' pointers hold as long as that data lives.
 */
#include "ArrowIPCGathering.h"

#include "CVornCore/Readers/ArrowIPCReader.h"
#include "CVornCore/Sql/EngineFailure.h"

#include "FlatBufferReader.h"

namespace cvorn::arrowipc {

using fbread::malformed;

void releaseChildArray(ArrowArray* array) { array->release = nullptr; }

ArrowArray& BatchArrays::newArray(int64_t length, int64_t nulls, std::vector<const void*> buffers)
{
    // The arrays and lists sit in deques, where emplace_back leaves references to earlier elements
    // valid. Callers can therefore keep the returned reference while further arrays are made, as
    // takeList does while its child is gathered.
    ArrowArray& array = m_data->arrays.emplace_back();
    array.length = length;
    array.null_count = nulls;
    std::vector<const void*>& list = m_data->bufferLists.emplace_back(std::move(buffers));
    array.n_buffers = int64_t(list.size());
    array.buffers = list.empty() ? nullptr : list.data();
    array.release = releaseChildArray;
    return array;
}

void BatchArrays::setChildren(ArrowArray& array, std::vector<ArrowArray*> children)
{
    std::vector<ArrowArray*>& list = m_data->childLists.emplace_back(std::move(children));
    array.n_children = int64_t(list.size());
    array.children = list.empty() ? nullptr : list.data();
}

namespace {

// `words` 8-byte words, zeroed when asked; memory that cannot be had is the
// file's too-large failure, in words.
std::unique_ptr<uint64_t[]> words(size_t count, bool zeroed)
{
    try {
        return std::unique_ptr<uint64_t[]>(zeroed ? new uint64_t[count]() : new uint64_t[count]);
    } catch (const std::bad_alloc&) {
        throw EngineFailure(errorcode::fileTooLarge,
            "The Arrow data needs " + std::to_string(count * 8) + " bytes of memory at once, more than can be had");
    }
}

} // namespace

uint8_t* BatchArrays::owned(int64_t bytes)
{
    // Spending first refuses a negative or excessive count before anything is allocated. The size
    // is rounded up to whole words plus one more, so that zero bytes still give a real address: 9
    // bytes take 3 words, 0 bytes take 1.
    spend(bytes);
    const size_t count = size_t(bytes + 7) / 8 + 1;
    std::unique_ptr<uint64_t[]>& storage = m_data->owned.emplace_back(words(count, true));
    return reinterpret_cast<uint8_t*>(storage.get());
}

uint8_t* BatchArrays::room(size_t size)
{
    const size_t count = (size + 7) / 8 + 1;
    std::unique_ptr<uint64_t[]>& storage = m_data->owned.emplace_back(words(count, false));
    // For 9 bytes there are 3 words and the last two are zeroed, so bytes 9 to 15, which share a
    // word with the end of the caller's data, are not left undefined.
    storage[count - 1] = 0;
    if (count >= 2)
        storage[count - 2] = 0;
    return reinterpret_cast<uint8_t*>(storage.get());
}

void BatchArrays::charge(int64_t values)
{
    if (values > ArrowIPCReader::maximumExpandedBatch / 8)
        spend(ArrowIPCReader::maximumExpandedBatch);
    spend(values * 8);
}

void BatchArrays::spend(int64_t bytes)
{
    // Compared with what is left and not with a sum, so a huge count cannot overflow; m_made stays
    // between 0 and the bound.
    if (bytes < 0 || bytes > ArrowIPCReader::maximumExpandedBatch - m_made)
        throw EngineFailure(errorcode::fileTooLarge,
            "The Arrow data expands past " + std::to_string(ArrowIPCReader::maximumExpandedBatch)
                + " bytes in one batch as it is read, more than can be read");
    m_made += bytes;
}

ArrowArray* BatchArrays::take(const Field& field, const ArrowArray& source, const std::vector<int64_t>& positions, int depth)
{
    if (depth > 64)
        malformed("a record batch nests more than 64 levels deep");
    // The first buffer serves as the validity bitmap, except in a sparse union, where it holds
    // type ids; takeSparseUnion therefore asks at() and not isNull(). The null layout has no
    // buffers. Positions index the buffers directly, without the source's offset field.
    const Picked picked{positions, source.n_buffers > 0 ? source.buffers[0] : nullptr};
    switch (field.layout) {
    case Layout::null:
        return &newArray(picked.length(), picked.length(), {});
    case Layout::bits:
    case Layout::fixed:
        return takeFixed(field, source, picked);
    case Layout::binary32:
    case Layout::binary64:
        return takeBinary(field.layout == Layout::binary64, source, picked);
    case Layout::list32:
    case Layout::list64:
        return takeList(field, source, picked, depth);
    case Layout::fixedList:
        return takeFixedList(field, source, picked, depth);
    case Layout::structure:
        return takeStruct(field, source, picked, depth);
    case Layout::sparseUnion:
        return takeSparseUnion(field, source, picked, depth);
    default:
        break;
    }
    malformed("a column has an unknown layout");
}

const void* BatchArrays::bitmapOf(const Picked& picked, int64_t& nulls)
{
    return bitmapOf(picked.length(), [&picked](int64_t i) { return picked.isNull(i); }, nulls);
}

ArrowArray* BatchArrays::takeFixed(const Field& field, const ArrowArray& source, const Picked& picked)
{
    const int64_t length = picked.length();
    int64_t nulls = 0;
    const void* bits = bitmapOf(picked, nulls);
    const auto* from = static_cast<const uint8_t*>(source.buffers[1]);
    uint8_t* values = nullptr;
    if (field.layout == Layout::bits) {
        // Bits count from the lowest of each byte, so row 10 is bit 2 of byte 1. The buffer starts
        // zeroed, and NULL rows stay 0.
        values = owned(bitmapBytes(length));
        for (int64_t i = 0; i < length; ++i)
            if (!picked.isNull(i) && isValid(from, picked.at(i)))
                values[i / 8] = uint8_t(values[i / 8] | (1 << (i % 8)));
    } else {
        values = owned(length * field.byteWidth);
        // A row that is NULL in the source still has a slot there, so its bytes are copied too; a
        // position below zero has none and stays zeroed.
        for (int64_t i = 0; i < length; ++i)
            if (picked.at(i) >= 0)
                std::memcpy(values + i * field.byteWidth, from + picked.at(i) * field.byteWidth,
                    size_t(field.byteWidth));
    }
    ArrowArray& array = newArray(length, nulls, {bits, values});
    // The gathered indices refer to the source's own dictionary, which is shared and not copied,
    // so it must outlive this array.
    array.dictionary = source.dictionary;
    return &array;
}

int64_t BatchArrays::offsetIn(const ArrowArray& source, bool wide, int64_t i)
{
    return wide ? static_cast<const int64_t*>(source.buffers[1])[i]
                : int64_t(static_cast<const int32_t*>(source.buffers[1])[i]);
}

ArrowArray* BatchArrays::takeBinary(bool wide, const ArrowArray& source, const Picked& picked)
{
    const int64_t length = picked.length();
    int64_t total = 0;
    // A first pass sums the sizes, so that the data buffer is allocated once and the 32-bit limit
    // is checked before any offset is narrowed.
    for (int64_t i = 0; i < length; ++i)
        if (!picked.isNull(i))
            total += offsetIn(source, wide, picked.at(i) + 1) - offsetIn(source, wide, picked.at(i));
    if (!wide && total > std::numeric_limits<int32_t>::max())
        throw EngineFailure(errorcode::fileTooLarge, "The Arrow data's texts expand past 2 GB in one column");
    int64_t nulls = 0;
    const void* bits = bitmapOf(picked, nulls);
    uint8_t* offsets = owned((length + 1) * (wide ? 8 : 4));
    uint8_t* data = owned(total);
    int64_t at = 0;
    // Runs one step past the last row to write the closing offset. Texts of 2 bytes, NULL and 3
    // bytes give offsets 0, 2, 2, 5: the NULL row spans nothing.
    for (int64_t i = 0; i <= length; ++i) {
        if (wide)
            reinterpret_cast<int64_t*>(offsets)[i] = at;
        else
            reinterpret_cast<int32_t*>(offsets)[i] = int32_t(at);
        if (i == length || picked.isNull(i))
            continue;
        const int64_t begin = offsetIn(source, wide, picked.at(i));
        const int64_t size = offsetIn(source, wide, picked.at(i) + 1) - begin;
        std::memcpy(data + at, static_cast<const uint8_t*>(source.buffers[2]) + begin, size_t(size));
        at += size;
    }
    return &newArray(length, nulls, {bits, offsets, data});
}

ArrowArray* BatchArrays::takeList(const Field& field, const ArrowArray& source, const Picked& picked, int depth)
{
    const bool wide = field.layout == Layout::list64;
    int64_t nulls = 0;
    const void* bits = bitmapOf(picked, nulls);
    // With source offsets 0, 2, 5 and positions 1, 0 the elements become 2, 3, 4, 0, 1 and the new
    // offsets 0, 3, 5.
    const auto [offsets, elements] =
        gatheredLists(picked.length(), wide, [&](int64_t i) -> std::optional<std::pair<int64_t, int64_t>> {
            if (picked.isNull(i))
                return std::nullopt;
            return std::pair{offsetIn(source, wide, picked.at(i)), offsetIn(source, wide, picked.at(i) + 1)};
        });
    ArrowArray& array = newArray(picked.length(), nulls, {bits, offsets});
    setChildren(array, {take(field.children.front(), *source.children[0], elements, depth + 1)});
    return &array;
}

ArrowArray* BatchArrays::takeFixedList(const Field& field, const ArrowArray& source, const Picked& picked, int depth)
{
    std::vector<int64_t> elements;
    for (int64_t i = 0; i < picked.length(); ++i) {
        charge(field.listSize);
        // With a list size of 3, position 2 gives elements 6, 7, 8 and position -1 gives three
        // NULLs. A NULL row must fill its share too, since the child's length has to be rows times
        // list size.
        for (int64_t e = 0; e < field.listSize; ++e)
            elements.push_back(picked.at(i) < 0 ? -1 : picked.at(i) * field.listSize + e);
    }
    int64_t nulls = 0;
    const void* bits = bitmapOf(picked, nulls);
    ArrowArray& array = newArray(picked.length(), nulls, {bits});
    setChildren(array, {take(field.children.front(), *source.children[0], elements, depth + 1)});
    return &array;
}

ArrowArray* BatchArrays::takeStruct(const Field& field, const ArrowArray& source, const Picked& picked, int depth)
{
    int64_t nulls = 0;
    const void* bits = bitmapOf(picked, nulls);
    std::vector<ArrowArray*> children;
    for (size_t c = 0; c < field.children.size(); ++c)
        children.push_back(take(field.children[c], *source.children[c], picked.positions, depth + 1));
    ArrowArray& array = newArray(picked.length(), nulls, {bits});
    setChildren(array, std::move(children));
    return &array;
}

ArrowArray* BatchArrays::takeSparseUnion(const Field& field, const ArrowArray& source, const Picked& picked, int depth)
{
    uint8_t* types = owned(picked.length());
    const auto* from = static_cast<const uint8_t*>(source.buffers[0]);
    // A position below zero has no type id to copy; it gets id 0, and the same position makes the
    // row NULL in each child.
    for (int64_t i = 0; i < picked.length(); ++i)
        types[i] = picked.at(i) < 0 ? 0 : from[picked.at(i)];
    std::vector<ArrowArray*> children;
    for (size_t c = 0; c < field.children.size(); ++c)
        children.push_back(take(field.children[c], *source.children[c], picked.positions, depth + 1));
    ArrowArray& array = newArray(picked.length(), 0, {types});
    setChildren(array, std::move(children));
    return &array;
}

} // namespace cvorn::arrowipc
