#include "engine/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr std::string_view HEADER = "# halma-nuvi settings 1\n";
constexpr std::string_view END_TAG = "end ";

uint32_t crc32(std::string_view data) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) crc = table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void appendEscaped(std::string& out, std::string_view text, bool isKey) {
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '=':
                if (isKey) {
                    out += "\\=";
                } else {
                    out += c;
                }
                break;
            default:
                out += c;
        }
    }
}

// Reads escaped text from `in` starting at `pos` up to `stop` (or the end when stop is 0).
// Returns false on a dangling or unknown escape.
bool readEscaped(std::string_view in, size_t& pos, char stop, std::string& out) {
    while (pos < in.size()) {
        char c = in[pos];
        if (stop != 0 && c == stop) return true;
        ++pos;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= in.size()) return false;
        char e = in[pos++];
        switch (e) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case '=':
                out += '=';
                break;
            default:
                return false;
        }
    }
    return stop == 0;
}

template <typename T>
bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

template <typename T>
std::string formatNumber(T value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

Settings& Settings::shared() {
    static Settings store;
    return store;
}

std::filesystem::path Settings::defaultDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "halma-nuvi";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".config" / "halma-nuvi";
    }
    return std::filesystem::path(".config") / "halma-nuvi";
}

std::filesystem::path Settings::dirFromArgs(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--profile" && i + 1 < args.size()) return args[i + 1];
        if (arg.rfind("--profile=", 0) == 0 && arg.size() > 10) return arg.substr(10);
    }
    const char* fromEnv = std::getenv("HALMA_PROFILE");
    if (fromEnv != nullptr && fromEnv[0] != '\0') return fromEnv;
    return defaultDir();
}

std::string Settings::encode(const Settings& store) {
    std::string body(HEADER);
    for (const auto& [key, value] : store.values_) {
        static constexpr char TYPE_CODES[] = {'b', 'i', 'f', 's'};
        body += TYPE_CODES[value.index()];
        body += ' ';
        appendEscaped(body, key, true);
        body += '=';
        if (const bool* b = std::get_if<bool>(&value)) {
            body += *b ? "1" : "0";
        } else if (const int32_t* i = std::get_if<int32_t>(&value)) {
            body += formatNumber(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            body += formatNumber(*f);
        } else {
            appendEscaped(body, std::get<std::string>(value), false);
        }
        body += '\n';
    }
    char end[48];
    std::snprintf(end, sizeof end, "end %zu %08x\n", store.values_.size(), crc32(body));
    return body + end;
}

bool Settings::decode(std::string_view text, std::map<std::string, Value>& values) {
    if (text.substr(0, HEADER.size()) != HEADER) return false;
    // The end line is the last line; anything missing from the tail (truncation) loses it.
    if (text.empty() || text.back() != '\n') return false;
    size_t endStart = text.rfind('\n', text.size() - 2);
    if (endStart == std::string_view::npos) return false;
    ++endStart;
    std::string_view body = text.substr(0, endStart);
    std::string_view endLine = text.substr(endStart, text.size() - endStart - 1);
    if (endLine.substr(0, END_TAG.size()) != END_TAG) return false;
    endLine.remove_prefix(END_TAG.size());
    size_t space = endLine.find(' ');
    if (space == std::string_view::npos) return false;
    size_t count = 0;
    uint32_t checksum = 0;
    std::string_view crcText = endLine.substr(space + 1);
    if (!parseNumber(endLine.substr(0, space), count) || crcText.size() != 8) return false;
    auto [crcEnd, crcError] =
        std::from_chars(crcText.data(), crcText.data() + crcText.size(), checksum, 16);
    if (crcError != std::errc() || crcEnd != crcText.data() + crcText.size()) return false;
    if (checksum != crc32(body)) return false;

    std::map<std::string, Value> parsed;
    size_t lineStart = HEADER.size();
    while (lineStart < body.size()) {
        size_t lineEnd = body.find('\n', lineStart);
        std::string_view line = body.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (line.size() < 3 || line[1] != ' ') return false;
        size_t pos = 2;
        std::string key;
        if (!readEscaped(line, pos, '=', key) || pos >= line.size()) return false;
        ++pos;
        std::string_view raw = line.substr(pos);
        switch (line[0]) {
            case 'b':
                if (raw != "0" && raw != "1") return false;
                parsed[key] = raw == "1";
                break;
            case 'i': {
                int32_t i = 0;
                if (!parseNumber(raw, i)) return false;
                parsed[key] = i;
                break;
            }
            case 'f': {
                float f = 0;
                if (!parseNumber(raw, f)) return false;
                parsed[key] = f;
                break;
            }
            case 's': {
                std::string s;
                if (!readEscaped(line, pos, 0, s)) return false;
                parsed[key] = std::move(s);
                break;
            }
            default:
                return false;
        }
    }
    if (parsed.size() != count) return false;
    values = std::move(parsed);
    return true;
}

void Settings::open(const std::filesystem::path& dir) {
    values_.clear();
    dirty_ = false;
    dir_ = dir;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        log("Settings: cannot create %s (%s); values stay in memory", dir.c_str(),
            error.message().c_str());
    }
    const std::filesystem::path file = dir / FILE_NAME;
    if (!std::filesystem::exists(file, error)) {
        log("Settings: no %s yet, starting empty", file.c_str());
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    if (!in.good() && !in.eof()) {
        log("Settings: cannot read %s, starting empty", file.c_str());
        return;
    }
    if (decode(contents.str(), values_)) return;

    values_.clear();
    std::filesystem::path aside = file;
    aside += ".bad";
    std::filesystem::rename(file, aside, error);
    if (error) {
        log("Settings: %s is damaged, starting empty (could not keep it aside: %s)", file.c_str(),
            error.message().c_str());
    } else {
        log("Settings: %s is damaged, starting empty; kept as %s", file.c_str(), aside.c_str());
    }
}

// Numbers read across bool, int and float; a string is read as a number only when it is one.
bool Settings::getBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) return *i != 0;
    if (const float* f = std::get_if<float>(&it->second)) return *f != 0.0f;
    const std::string& s = std::get<std::string>(it->second);
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return defaultValue;
}

int32_t Settings::getInt(const std::string& key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) return *i;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
    if (const float* f = std::get_if<float>(&it->second)) {
        if (!(*f > -2147483648.0f && *f < 2147483648.0f)) return defaultValue;
        return static_cast<int32_t>(*f);
    }
    int32_t parsed = 0;
    return parseNumber(std::string_view(std::get<std::string>(it->second)), parsed) ? parsed
                                                                                    : defaultValue;
}

float Settings::getFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) return static_cast<float>(*i);
    if (const bool* b = std::get_if<bool>(&it->second)) return *b ? 1.0f : 0.0f;
    float parsed = 0;
    return parseNumber(std::string_view(std::get<std::string>(it->second)), parsed) ? parsed
                                                                                    : defaultValue;
}

std::string Settings::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b ? "true" : "false";
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) return formatNumber(*i);
    return formatNumber(std::get<float>(it->second));
}

bool Settings::has(const std::string& key) const {
    return values_.count(key) != 0;
}

void Settings::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

void Settings::setBool(const std::string& key, bool value) {
    set(key, value);
}
void Settings::setInt(const std::string& key, int32_t value) {
    set(key, value);
}
void Settings::setFloat(const std::string& key, float value) {
    set(key, value);
}
void Settings::setString(const std::string& key, const std::string& value) {
    set(key, value);
}

void Settings::remove(const std::string& key) {
    if (values_.erase(key) != 0) dirty_ = true;
}

bool Settings::dirty() const {
    return dirty_;
}

bool Settings::flush() {
    if (!dirty_ || dir_.empty()) return true;
    const std::filesystem::path file = dir_ / FILE_NAME;
    std::filesystem::path temp = file;
    temp += ".tmp";
    const std::string contents = encode(*this);

    auto fail = [&](const char* step, bool removeTemp) {
        int saved = errno;
        if (removeTemp) ::unlink(temp.c_str());
        log("Settings: could not write %s (%s: %s); the previous file is kept", file.c_str(), step,
            std::strerror(saved));
        return false;
    };

    // A temporary left by an earlier crash is stale: start it afresh.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("open", false);
    if (!writeAll(fd, contents)) {
        ::close(fd);
        return fail("write", true);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("fsync", true);
    }
    if (::close(fd) != 0) return fail("close", true);
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail("rename", true);
    // Make the rename itself durable; a failure here leaves a complete file either way.
    int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    dirty_ = false;
    return true;
}

void Settings::reset() {
    values_.clear();
    dir_.clear();
    dirty_ = false;
}

}  // namespace engine
