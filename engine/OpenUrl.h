#pragma once
// The open-URL service: hands an address to the platform, which opens the browser. The default
// service opens nothing and records the addresses, so tests and headless runs can see them; the
// desktop host installs one that starts the system's browser.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // True when the platform accepted the address.
    virtual bool open(const std::string& url) = 0;
};

class RecordingUrlOpener : public UrlOpener {
  public:
    bool open(const std::string& url) override;
    std::vector<std::string> opened;
};

class OpenUrl {
  public:
    // Installs the service; nullptr puts back a fresh recording one.
    static void setService(std::shared_ptr<UrlOpener> service);
    static UrlOpener& service();
    static bool open(const std::string& url) { return service().open(url); }
};

}  // namespace engine
