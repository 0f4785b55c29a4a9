/*
 * Creates listeners through static factories, their constructors being private, and passes each
 * new object through autoreleased before returning it.
 */
#include "engine/EventListener.h"

namespace engine {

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
