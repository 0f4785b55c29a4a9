/*
 * Routes every URL request through one shared, replaceable opener, created as a recording one on
 * first use.
 */
#include "engine/OpenUrl.h"

#include "engine/Log.h"

namespace engine {

namespace {

std::shared_ptr<UrlOpener>& installed() {
    static std::shared_ptr<UrlOpener> service = std::make_shared<RecordingUrlOpener>();
    return service;
}

}  // namespace

bool RecordingUrlOpener::open(const std::string& url) {
    log("OpenUrl: %s", url.c_str());
    opened.push_back(url);
    return true;
}

// Null is replaced here, so service() can dereference the pointer without a check.
void OpenUrl::setService(std::shared_ptr<UrlOpener> service) {
    installed() = service ? std::move(service) : std::make_shared<RecordingUrlOpener>();
}

UrlOpener& OpenUrl::service() {
    return *installed();
}

}  // namespace engine
