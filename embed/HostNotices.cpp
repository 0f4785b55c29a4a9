/*
 * Queues what the player must be told about the settings file, and stays registered with the store
 * for failing writes until told to stop.
 */
#include "embed/HostNotices.h"

#include "embed/SettingsNotices.h"
#include "engine/Log.h"

namespace embed {

HostNotices::~HostNotices() {
    stopListening();
}

void HostNotices::listen(engine::Settings& settings) {
    // Takes the listener, which holds `this`, off the earlier store before that pointer is
    // replaced.
    stopListening();
    settings_ = &settings;
    const std::string notice = settingsFileNotice(settings.openReport());
    if (!notice.empty()) add(notice);
    settings.setWriteFailedListener([this] { add(TOAST_SETTINGS_NOT_SAVED); });
}

void HostNotices::stopListening() {
    if (settings_ == nullptr) return;
    // The store must still be alive here.
    settings_->setWriteFailedListener(nullptr);
    settings_ = nullptr;
}

void HostNotices::add(std::string text) {
    if (queue_.size() >= MAX_NOTICES) {
        engine::log("notices: the host has not taken %zu notices; dropped \"%s\"", queue_.size(),
                    text.c_str());
        return;
    }
    queue_.push_back(std::move(text));
}

}  // namespace embed
