#pragma once
#include <memory>
#include <new>
#include <utility>

namespace eng {

// std::allocator, except that making an element without a value leaves it as it is
// (default-initialised) instead of zeroing it: vector(n) and resize(n) of a buffer that is
// filled right after (read from a file, painted over) cost nothing per element. An element
// given a value, as in vector(n, 0), gets it.
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
    using std::allocator<T>::allocator;
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

}  // namespace eng
