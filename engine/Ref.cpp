/*
 * Counts an object's owners and deletes it on the last release, so a caller must not touch it
 * after giving up its reference.
 */
#include "engine/Ref.h"

#include "engine/AutoreleasePool.h"
#include "engine/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ++references_;
}

void Ref::release() {
    if (references_ == 0) {
        log("Ref::release on an object without references");
        return;
    }
    if (--references_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

}  // namespace engine
