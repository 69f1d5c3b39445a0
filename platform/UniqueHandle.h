#pragma once

#include <utility>

// The empty value of the handle kinds whose "no handle" is a null pointer.
template <typename Handle>
struct NullHandle {
    static Handle Value() { return nullptr; }
};

// One owner type for every kind of handle: the handle type, the function object that
// closes it and the kind's empty value. Closed exactly once, copying forbidden, moving
// allowed.
template <typename Handle, typename Close, typename Empty = NullHandle<Handle>>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    explicit operator bool() const { return handle_ != Empty::Value(); }
    Handle get() const { return handle_; }
    Handle release() { return std::exchange(handle_, Empty::Value()); }
    void reset(Handle handle = Empty::Value()) {
        const Handle old = std::exchange(handle_, handle);
        if (old != Empty::Value()) Close()(old);
    }

private:
    Handle handle_ = Empty::Value();
};
