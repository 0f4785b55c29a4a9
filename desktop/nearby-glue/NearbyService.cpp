/*
 * Remembers the game's id, name and client cap and hands them to the component that is running.
 * The handlers store a value and pass it on at once if a component exists; otherwise start()
 * passes it on before connecting. start() and stop() change the class's handlers in the registry,
 * and poll() does nothing while no component runs.
 */
#include "desktop/nearby-glue/NearbyService.h"

#include <utility>

#include "desktop/nearby/NearbyRegistration.h"

namespace desktop {

NearbyService::NearbyService(engine::StaticCallRegistry& registry) : registry_(registry) {
    registerIdentity();
}

NearbyService::~NearbyService() {
    stop();
    registry_.removeClass(NEARBY_CLASS_PATH);
}

// Kept whether or not a component runs, and handed on to it when one does.
void NearbyService::registerIdentity() {
    using engine::JValue;
    // An argument of another type leaves the kept id as it was, and that kept id, if there is one,
    // is sent again.
    registry_.add(NEARBY_CLASS_PATH, "setAppId", "(Ljava/lang/String;)V", [this](const auto& a) {
        if (!a.empty()) {
            if (const auto* id = std::get_if<std::string>(&a[0])) appId_ = *id;
            if (component_ && appId_) component_->setAppId(*appId_);
        }
        return JValue{};
    });
    registry_.add(NEARBY_CLASS_PATH, "setAppName", "(Ljava/lang/String;)V", [this](const auto& a) {
        if (!a.empty()) {
            if (const auto* name = std::get_if<std::string>(&a[0])) appName_ = *name;
            if (component_ && appName_) component_->setAppName(*appName_);
        }
        return JValue{};
    });
    registry_.add(NEARBY_CLASS_PATH, "setMaxClient", "(I)V", [this](const auto& a) {
        if (!a.empty()) {
            if (const auto* count = std::get_if<int32_t>(&a[0])) maxClient_ = *count;
            if (component_ && maxClient_) component_->setMaxClient(*maxClient_);
        }
        return JValue{};
    });
}

void NearbyService::start(std::unique_ptr<NearbyTransport> component, NearbyEvents* events) {
    stop();
    component_ = std::move(component);
    // A null component leaves the service as it is after stop(), with the identity handlers in
    // place.
    if (!component_) return;
    component_->setEvents(events);
    if (appId_) component_->setAppId(*appId_);
    if (appName_) component_->setAppName(*appName_);
    if (maxClient_) component_->setMaxClient(*maxClient_);
    registerNearbyComponent(registry_, *component_);
    registerIdentity();
    component_->connectGoogleApiClient();
}

void NearbyService::poll() {
    if (component_) component_->poll();
}

void NearbyService::stop() {
    if (!component_) return;
    // The game's later calls find the identity handlers only, as before start().
    registry_.removeClass(NEARBY_CLASS_PATH);
    component_->setEvents(nullptr);
    // Destroyed only after its class has left the registry, so no game call can reach a dead
    // component.
    component_.reset();
    registerIdentity();
}

}  // namespace desktop
