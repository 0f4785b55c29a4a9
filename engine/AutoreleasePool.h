#pragma once
// The pool of references handed over by autorelease(). The director drains it at the end of
// every frame, so an object made by a `create` function lives at least until then and is deleted
// then unless something retained it.
#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
  public:
    static AutoreleasePool& shared();

    void add(Ref* object);
    // Releases every pooled reference, including those added by destructors while draining.
    void drain();
    std::size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
