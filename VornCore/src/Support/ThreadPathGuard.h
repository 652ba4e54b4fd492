#pragma once
// The path of a walk through a frame graph on this thread, kept so that a
// walk that meets a frame (or pair of frames) already on its path can stop
// instead of recursing without end.
//
// Each `Tag` names one kind of walk and gets its own path per thread. A
// guard puts its key on the path while it lives; guards end in reverse order
// of creation (they are scoped objects).

#include <algorithm>
#include <utility>
#include <vector>

namespace vorn::detail {

template <class Key, class Tag>
class ThreadPathGuard {
public:
    // True while a guard for `key` lives on this thread.
    [[nodiscard]] static bool contains(const Key& key)
    {
        const std::vector<Key>& keys = path();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }

    explicit ThreadPathGuard(Key key) { path().push_back(std::move(key)); }
    ~ThreadPathGuard() { path().pop_back(); }
    ThreadPathGuard(const ThreadPathGuard&) = delete;
    ThreadPathGuard& operator=(const ThreadPathGuard&) = delete;

private:
    // Outermost first.
    static std::vector<Key>& path()
    {
        thread_local std::vector<Key> keys;
        return keys;
    }
};

} // namespace vorn::detail
