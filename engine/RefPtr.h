#pragma once
// A smart pointer that holds one reference of a Ref-counted object (retain on copy, release on
// destruction). Used inside the engine where a container must keep objects alive, and by code
// that must hold a node across call-backs that could remove it.
#include <cstddef>
#include <utility>

namespace engine {

template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.object_) {}
    RefPtr(RefPtr&& o) noexcept : object_(std::exchange(o.object_, nullptr)) {}
    ~RefPtr() {
        if (object_) object_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(object_, o.object_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& o) const { return object_ == o.object_; }
    bool operator==(const T* o) const { return object_ == o; }

  private:
    T* object_ = nullptr;
};

}  // namespace engine
