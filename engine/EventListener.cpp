#include "engine/EventListener.h"

namespace engine {

namespace {
template <class T>
T* autoreleased(T* listener) {
    listener->autorelease();
    return listener;
}
}  // namespace

TouchListener* TouchListener::create() {
    return autoreleased(new TouchListener());
}

KeyboardListener* KeyboardListener::create() {
    return autoreleased(new KeyboardListener());
}

AccelerationListener* AccelerationListener::create() {
    return autoreleased(new AccelerationListener());
}

}  // namespace engine
