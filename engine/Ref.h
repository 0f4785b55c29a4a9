#pragma once
// Intrusive reference counting, the ownership model of every engine object (nodes, actions,
// listeners).
//
//   - A new object starts with one reference owned by whoever called `new`.
//   - `create` functions hand that reference to the autorelease pool (autorelease()) and return a
//     plain pointer; the pool drops it after the current frame (AutoreleasePool::drain()).
//     Whoever wants to keep the object past the frame retains it: a parent retains its children,
//     a node retains its running actions, the director retains the running scene.
//   - Screens keep plain, non-owning pointers to the nodes they put in their own scene graph.
//   - release() deletes the object when the last reference goes.
// Everything runs on the main thread; the counts are not atomic.
#include <cstdint>

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; deletes the object when it was the last.
    void release();
    // Hands one reference to the autorelease pool; returns this.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return references_; }

  protected:
    Ref() = default;
    virtual ~Ref();

  private:
    uint32_t references_ = 1;
};

// Hands a newly made object's reference to the autorelease pool and returns it: the last step
// of a `create` function (`return autoreleased(new Sprite());`).
template <class T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

}  // namespace engine
