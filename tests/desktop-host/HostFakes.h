#pragma once
// Stand-ins for the game library as the desktop's host services see it (desktop/host/
// GamePorts.h): a sink that records each callback delivered, settings in a map, an overlay that
// keeps every set of items shown, and an opener that records its addresses.
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "desktop/host/GamePorts.h"
#include "engine/OpenUrl.h"

namespace hosttest {

// "method arg arg ..." per delivery: true/false, numbers, strings as they are.
struct RecordingCallbacks : desktop::GameCallbacks {
    void deliver(const char* classPath, const char* method,
                 const std::vector<engine::JValue>& args) override {
        std::string line = method;
        for (const engine::JValue& arg : args) {
            line += ' ';
            if (const auto* flag = std::get_if<bool>(&arg)) line += *flag ? "true" : "false";
            if (const auto* number = std::get_if<int32_t>(&arg)) line += std::to_string(*number);
            if (const auto* text = std::get_if<std::string>(&arg)) line += *text;
        }
        classes.emplace_back(classPath);
        delivered.push_back(line);
    }
    std::vector<std::string> take() { return std::exchange(delivered, {}); }
    std::vector<std::string> delivered;
    std::vector<std::string> classes;
};

struct MapSettings : desktop::HostSettingsStore {
    bool getBool(const std::string& key, bool fallback) const override {
        auto found = flags.find(key);
        return found == flags.end() ? fallback : found->second;
    }
    std::string getString(const std::string& key, const std::string& fallback) const override {
        auto found = texts.find(key);
        return found == texts.end() ? fallback : found->second;
    }
    void setBool(const std::string& key, bool value) override { flags[key] = value; }
    std::map<std::string, bool> flags;
    std::map<std::string, std::string> texts;
};

// One shown item with its text copied.
struct ShownItem {
    HalmaNuviOverlayItem item;
    std::string text;
};

struct RecordingOverlay : desktop::HostOverlay {
    float scale() const override { return pixelsPerUnit; }
    void show(const std::vector<HalmaNuviOverlayItem>& items) override {
        std::vector<ShownItem> copy;
        for (const HalmaNuviOverlayItem& item : items) copy.push_back({item, item.text});
        shown.push_back(copy);
    }
    // The items of the last show; none before the first.
    const std::vector<ShownItem>& current() const {
        static const std::vector<ShownItem> none;
        return shown.empty() ? none : shown.back();
    }
    float pixelsPerUnit = 1.0f;
    std::vector<std::vector<ShownItem>> shown;
};

struct RecordingOpener : engine::UrlOpener {
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

}  // namespace hosttest
