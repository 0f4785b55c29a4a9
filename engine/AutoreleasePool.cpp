/*
 * Collects raw pointers and gives back one reference for each entry when drained.
 */
#include "engine/AutoreleasePool.h"

#include "engine/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        // Swapped out first, because a destructor may add to objects_ during the loop.
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace engine
