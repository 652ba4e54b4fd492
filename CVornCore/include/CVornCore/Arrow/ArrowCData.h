#pragma once
// The Apache Arrow C data interface and C stream interface, as the standard
// defines them (DuckDB's header only declares the names), and move-only
// owners of the three structures.
//
// Ownership follows the standard: a structure whose `release` is set owns its
// memory and must be released exactly once; moving it means copying the bytes
// and clearing `release` in the source. The owners below do exactly that.

#include <cstdint>
#include <utility>

#ifndef ARROW_C_DATA_INTERFACE
#define ARROW_C_DATA_INTERFACE

#define ARROW_FLAG_DICTIONARY_ORDERED 1
#define ARROW_FLAG_NULLABLE 2
#define ARROW_FLAG_MAP_KEYS_SORTED 4

extern "C" {
struct ArrowSchema {
    const char* format;
    const char* name;
    const char* metadata;
    int64_t flags;
    int64_t n_children;
    struct ArrowSchema** children;
    struct ArrowSchema* dictionary;
    void (*release)(struct ArrowSchema*);
    void* private_data;
};

struct ArrowArray {
    int64_t length;
    int64_t null_count;
    int64_t offset;
    int64_t n_buffers;
    int64_t n_children;
    const void** buffers;
    struct ArrowArray** children;
    struct ArrowArray* dictionary;
    void (*release)(struct ArrowArray*);
    void* private_data;
};
}
#endif // ARROW_C_DATA_INTERFACE

#ifndef ARROW_C_STREAM_INTERFACE
#define ARROW_C_STREAM_INTERFACE
extern "C" {
struct ArrowArrayStream {
    int (*get_schema)(struct ArrowArrayStream*, struct ArrowSchema* out);
    int (*get_next)(struct ArrowArrayStream*, struct ArrowArray* out);
    const char* (*get_last_error)(struct ArrowArrayStream*);
    void (*release)(struct ArrowArrayStream*);
    void* private_data;
};
}
#endif // ARROW_C_STREAM_INTERFACE

namespace cvorn {

// Owns one Arrow C structure (ArrowSchema, ArrowArray or ArrowArrayStream):
// releases it once, in reset() and the destructor. Moving leaves the source
// released (its `release` cleared), as the standard's move does.
template <class T>
class ArrowOwner {
public:
    ArrowOwner() noexcept { m_value.release = nullptr; }
    // Takes over `value`; `value` is left released.
    explicit ArrowOwner(T* value) noexcept
        : m_value(*value)
    {
        value->release = nullptr;
    }
    ~ArrowOwner() { reset(); }
    ArrowOwner(ArrowOwner&& other) noexcept
        : m_value(other.m_value)
    {
        other.m_value.release = nullptr;
    }
    ArrowOwner& operator=(ArrowOwner&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_value = other.m_value;
            other.m_value.release = nullptr;
        }
        return *this;
    }
    ArrowOwner(const ArrowOwner&) = delete;
    ArrowOwner& operator=(const ArrowOwner&) = delete;

    // True while the structure holds something to release.
    [[nodiscard]] bool isValid() const noexcept { return m_value.release != nullptr; }
    [[nodiscard]] T* get() noexcept { return &m_value; }
    [[nodiscard]] const T* get() const noexcept { return &m_value; }
    T* operator->() noexcept { return &m_value; }
    const T* operator->() const noexcept { return &m_value; }

    // Releases what is held and returns the emptied structure to fill, for
    // calls such as get_schema(stream, owner.reset_and_get()).
    T* resetAndGet() noexcept
    {
        reset();
        m_value = T{};
        return &m_value;
    }
    void reset() noexcept
    {
        if (m_value.release)
            m_value.release(&m_value);
        m_value.release = nullptr;
    }

private:
    T m_value{};
};

using ArrowSchemaOwner = ArrowOwner<ArrowSchema>;
using ArrowArrayOwner = ArrowOwner<ArrowArray>;

} // namespace cvorn
