/*
 * Keeps typed key/value settings in a map in memory and stores them as one checksummed text file.
 * open() must come first to give the store a folder: it reads the file through readSettingsFile(),
 * hands the text to decode(), which calls parseEntry() for each entry line, and moves a file it
 * can't fully use to a ".bad" name. The getters convert between the four value types instead of
 * failing, and the setters funnel into set(), which marks the store dirty only on a real change.
 * flush() turns the map back into text with encode() and replaces the file through a temporary.
 * The flags for dirty, kept off disk and writes failing link these steps, and open() and reset()
 * clear them.
 */
#include "engine/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "engine/FloatText.h"
#include "engine/Log.h"
#include "engine/ProfileDir.h"

namespace engine {

namespace {

// The newline is part of the header, so decode() accepts only a first line that ends right after
// the "1"; a line that merely starts with this text does not match.
constexpr std::string_view HEADER = "# halma-nuvi settings 1\n";
// No entry can be mistaken for the check line: an entry has a space as its second character, and
// here that is an "n".
constexpr std::string_view END_TAG = "end ";

// Table-driven CRC-32 in its reflected form, which takes the low bit of each byte first. Empty
// input gives 0, because the starting value and the final inversion cancel out. Changing the
// polynomial, the start or the inversion would make the check line of every stored file mismatch.
uint32_t crc32(std::string_view data) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Each of the eight rounds shifts one bit out and folds the polynomial in when that
            // bit was set, so an entry holds the whole effect of one byte.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : data) crc = table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Escaping line breaks keeps each entry on one physical line, which both the line splitting in
// decode() and the newline count in checkLineMatches() rely on.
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
                // Only a key needs this, as parseEntry() splits at the first unescaped "=". The
                // key "a=b" is written as "a\=b", while the value "a=b" goes out unchanged.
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
        // On success `pos` is left on the stop character, not after it, so the caller has to step
        // over it. With a stop of 0, a zero byte in the text is ordinary content.
        if (stop != 0 && c == stop) return true;
        ++pos;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= in.size()) return false;
        // The character after a backslash is taken here without being compared with `stop`, which
        // is how "\=" gets into a key without ending it.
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
    // Reaching the end is a success only when no stop character was asked for; a key that runs out
    // without its "=" fails.
    return stop == 0;
}

// The whole text must be one number in range: "12x", " 12" and, for an int32_t, "2147483648" are
// all refused. Callers may test the result alone, without looking for leftovers.
template <typename T>
bool parseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Floats go through FloatText, the same text in every build (some C++ libraries have no
// floating-point from_chars and to_chars).
bool parseNumber(std::string_view text, float& out) {
    return parseFloatText(text, out);
}

// to_chars writes no terminating zero, so the string is built from the range up to `end`.
template <typename T>
std::string formatNumber(T value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

// A plain function wins over the template for an exact float argument, so floats take this path
// without the callers choosing it.
std::string formatNumber(float value) {
    return floatText(value);
}

// write() may accept only part of the data, so the view is shortened by what was taken and the
// rest is tried again. An interrupted call is repeated; on another error errno is left for the
// caller to report.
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

// The store is built on the first call, and that step is thread safe by the language. The members
// take no lock, so threads sharing the store must coordinate their calls themselves.
Settings& Settings::shared() {
    static Settings store;
    return store;
}

std::filesystem::path Settings::defaultDir() {
    return defaultProfileDir();
}

std::filesystem::path Settings::dirFromArgs(const std::vector<std::string>& args) {
    return profileDirFromArgs(args);
}

// The map keeps its keys sorted, so equal contents always give the same text. An int32_t 7 under
// "volume" becomes the line "i volume=7".
std::string Settings::encode(const Settings& store) {
    std::string body(HEADER);
    for (const auto& [key, value] : store.values_) {
        // Indexed by the variant's alternative, so the order must follow that of Value: bool,
        // int32_t, float, string. Reordering either one alone would write values under the wrong
        // type letter.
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
    // The checksum is taken over the header and the entries, before this line is added. The
    // longest result, with a 20-digit count, is 34 characters and fits the buffer.
    std::snprintf(end, sizeof end, "end %zu %08x\n", store.values_.size(), crc32(body));
    return body + end;
}

// `values` is replaced only once the header has matched, so NOT_SETTINGS leaves it alone.
// `dropped` is added to, never cleared, and it decides the result, so the caller must pass it in
// empty.
Settings::Decoded Settings::decode(std::string_view text, std::map<std::string, Value>& values,
                                   std::vector<int>& dropped) {
    if (text.substr(0, HEADER.size()) != HEADER) return Decoded::NOT_SETTINGS;
    std::map<std::string, Value> parsed;
    int lineNumber = 1;  // the header
    size_t lineStart = HEADER.size();
    while (lineStart < text.size()) {
        ++lineNumber;
        // Writes are atomic, so a last line without its newline comes from an editor, not from
        // a cut: it counts like the others.
        const size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        // When no newline is left, lineEnd is the size of the text; lineStart then goes one past
        // it and the loop ends.
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // The check line and blank lines hold no entry.
        if (line.empty() || line.substr(0, END_TAG.size()) == END_TAG) continue;
        std::string key;
        Value value;
        if (parseEntry(line, key, value)) {
            parsed[std::move(key)] = std::move(value);  // a later line wins
        } else {
            dropped.push_back(lineNumber);
        }
    }
    values = std::move(parsed);
    return dropped.empty() ? Decoded::WHOLE : Decoded::SOME_LINES_DROPPED;
}

// Compares the check line with the text before it. A mismatch doesn't reject anything: open() only
// logs it, and decode() has already judged the lines one by one.
bool Settings::checkLineMatches(std::string_view text) {
    if (text.empty() || text.back() != '\n') return false;
    // Starting the search at size - 2 skips the newline that ends the file, so the one found is
    // the end of the line before the check line.
    size_t endStart = text.rfind('\n', text.size() - 2);
    if (endStart == std::string_view::npos) return false;
    ++endStart;
    const std::string_view body = text.substr(0, endStart);
    std::string_view endLine = text.substr(endStart, text.size() - endStart - 1);
    if (endLine.substr(0, END_TAG.size()) != END_TAG) return false;
    endLine.remove_prefix(END_TAG.size());
    const size_t space = endLine.find(' ');
    if (space == std::string_view::npos) return false;
    size_t count = 0;
    uint32_t checksum = 0;
    const std::string_view crcText = endLine.substr(space + 1);
    // The checksum must have exactly eight digits, as encode() pads it with zeros; a shortened one
    // is refused even if its value is the same.
    if (!parseNumber(endLine.substr(0, space), count) || crcText.size() != 8) return false;
    auto [crcEnd, crcError] =
        std::from_chars(crcText.data(), crcText.data() + crcText.size(), checksum, 16);
    if (crcError != std::errc() || crcEnd != crcText.data() + crcText.size()) return false;
    // The body has one newline for the header and one for each entry, hence the minus one: a
    // header and two entries hold three newlines and match a count of 2.
    return checksum == crc32(body) &&
           count == static_cast<size_t>(std::count(body.begin(), body.end(), '\n')) - 1;
}

// On failure `key` may hold part of the text, so it must not be used. An empty key is accepted: "s
// =" is an empty string stored under an empty key.
bool Settings::parseEntry(std::string_view line, std::string& key, Value& value) {
    if (line.size() < 3 || line[1] != ' ') return false;
    size_t pos = 2;
    if (!readEscaped(line, pos, '=', key) || pos >= line.size()) return false;
    ++pos;
    const std::string_view raw = line.substr(pos);
    switch (line[0]) {
        case 'b':
            if (raw != "0" && raw != "1") return false;
            value = raw == "1";
            return true;
        case 'i': {
            int32_t i = 0;
            if (!parseNumber(raw, i)) return false;
            value = i;
            return true;
        }
        case 'f': {
            float f = 0;
            if (!parseNumber(raw, f)) return false;
            value = f;
            return true;
        }
        case 's': {
            std::string text;
            // Reads on from `pos` with no stop character, so further "=" signs belong to the
            // value: "s a=b=c" gives the key "a" and the value "b=c".
            if (!readEscaped(line, pos, 0, text)) return false;
            value = std::move(text);
            return true;
        }
        default:
            return false;
    }
}

namespace {

// The difference matters to open(): MISSING is a normal first start, while REFUSED means that
// something occupies the name and has to be moved before a new file can be written.
enum class ReadResult { READ, MISSING, REFUSED };

// Reads a settings file without trusting what sits at its name: a FIFO or a device would block or
// never end, so the file is opened without blocking and must be a regular file of at most
// `limit` bytes. `why` gets the reason for a refusal.
ReadResult readSettingsFile(const std::filesystem::path& file, std::uintmax_t limit,
                            std::string& contents, std::string& why) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because the lstat() below may overwrite errno and the log would then give
        // the wrong reason.
        const int error = errno;
        struct stat entry {};
        // Nothing at the name (a dangling link is something: it fails with ENOENT too).
        if (::lstat(file.c_str(), &entry) != 0) return ReadResult::MISSING;
        why = std::string("cannot be opened: ") + std::strerror(error);
        return ReadResult::REFUSED;
    }
    struct stat info {};
    // Asking the open descriptor, not the path, means the check concerns the very file that is
    // read below, even if the name is given to another one meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        why = "is not a regular file";
        return ReadResult::REFUSED;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        ::close(fd);
        why = "is larger than " + std::to_string(limit) + " bytes";
        return ReadResult::REFUSED;
    }
    contents.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The reason is built before close(), which may change errno.
            why = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return ReadResult::REFUSED;
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<size_t>(n));
        if (contents.size() > limit) {  // it grew since fstat
            ::close(fd);
            why = "is larger than " + std::to_string(limit) + " bytes";
            return ReadResult::REFUSED;
        }
    }
    ::close(fd);
    return ReadResult::READ;
}

}  // namespace

// The rename replaces an earlier ".bad" file, so only the latest one is kept. It needs rights on
// the folder rather than on the file, so it can work even for a file that could not be opened.
void Settings::setAside(const std::filesystem::path& file, const char* why) {
    std::filesystem::path aside = file;
    aside += ".bad";
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) {
        log("Settings: %s %s and cannot be kept aside (%s); starting empty, and the file is "
            "left as it is",
            file.c_str(), why, error.message().c_str());
        openReport_.kind = OpenReport::Kind::LEFT_IN_PLACE;
        // Without this flag the next flush() would rename its new file over the one that could not
        // be moved. It lasts until open() or reset().
        keepOffDisk_ = true;
        return;
    }
    log("Settings: %s %s; starting empty, kept as %s", file.c_str(), why, aside.c_str());
    openReport_.kind = OpenReport::Kind::SET_ASIDE;
    openReport_.aside = aside;
}

void Settings::open(const std::filesystem::path& dir) {
    // All state of an earlier open() goes first, including values not yet flushed, so a second
    // call can't mix two folders. The write-failed listener stays, so it may be set before or
    // after.
    values_.clear();
    dirty_ = false;
    keepOffDisk_ = false;
    writesFailing_ = false;
    openReport_ = {};
    dir_ = dir;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // Not fatal: the folder is still remembered, so a later flush() tries to write there and
    // reports its own failure.
    if (error) {
        log("Settings: cannot create %s (%s); values stay in memory", dir.c_str(),
            error.message().c_str());
    }
    const std::filesystem::path file = dir / FILE_NAME;
    std::string contents;
    std::string why;
    switch (readSettingsFile(file, MAX_FILE_SIZE, contents, why)) {
        case ReadResult::MISSING:
            log("Settings: no %s yet, starting empty", file.c_str());
            return;
        case ReadResult::REFUSED:
            setAside(file, why.c_str());
            return;
        case ReadResult::READ:
            break;
    }

    // An empty file has no header and would otherwise be set aside as damaged.
    if (contents.empty()) return;  // made by hand with nothing in it yet
    std::vector<int> dropped;
    const Decoded decoded = decode(contents, values_, dropped);
    if (decoded == Decoded::NOT_SETTINGS) {
        setAside(file, "is damaged or not a settings file");
        return;
    }
    if (!checkLineMatches(contents)) {
        log("Settings: %s was changed outside the game; read line by line", file.c_str());
    }
    if (decoded == Decoded::WHOLE) return;

    // Keep the player's text for them to mend, and write the lines that did parse afresh.
    std::string lines = dropped.size() == 1 ? "line " : "lines ";
    for (size_t i = 0; i < dropped.size(); ++i) {
        lines += (i == 0 ? "" : ", ") + std::to_string(dropped[i]);
    }
    const char* verb = dropped.size() == 1 ? "does not parse and is" : "do not parse and are";
    openReport_.kind = OpenReport::Kind::LINES_DROPPED;
    openReport_.droppedLines = static_cast<int>(dropped.size());
    std::filesystem::path aside = file;
    aside += ".bad";
    std::filesystem::rename(file, aside, error);
    // The parsed values stay in use here too. The report keeps its LINES_DROPPED kind, and its
    // `aside` path stays empty to show that the file did not move.
    if (error) {
        log("Settings: %s: %s %s left out (the file cannot be kept aside: %s)", file.c_str(),
            lines.c_str(), verb, error.message().c_str());
        return;
    }
    openReport_.aside = aside;
    // The file has just left its usual name, so the surviving values exist only in memory under
    // that name's store; marking them dirty makes the next flush() write them back.
    dirty_ = true;
    log("Settings: %s: %s %s left out; the file is kept as %s", file.c_str(), lines.c_str(), verb,
        aside.c_str());
}

// Numbers read across bool, int and float; a string is read as a number only when it is one.
bool Settings::getBool(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) return *i != 0;
    if (const float* f = std::get_if<float>(&it->second)) return *f != 0.0f;
    // The three tests above leave only the string alternative, so std::get can't throw. Words
    // other than these four, such as "yes", give the default.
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
        // Converting a float outside the int32_t range is undefined, so it is checked first. The
        // negated form also catches NaN, for which both comparisons are false. Values in range
        // lose their fraction: 2.9 gives 2 and -2.9 gives -2.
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
    // A float holds whole numbers exactly only up to 16777216, so larger integers may come back
    // rounded: 16777217 reads as 16777216.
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
    // The text differs from the "1" and "0" of the file, but getBool() understands both forms.
    if (const bool* b = std::get_if<bool>(&it->second)) return *b ? "true" : "false";
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) return formatNumber(*i);
    return formatNumber(std::get<float>(it->second));
}

bool Settings::has(const std::string& key) const {
    return values_.count(key) != 0;
}

void Settings::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    // Writing the same value again costs no disk write. The type counts as well: an int32_t 1 over
    // a stored true is a change, and the new type replaces the old.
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
    // Removing a key that isn't there leaves the store as it was, so it causes no write.
    if (values_.erase(key) != 0) dirty_ = true;
}

bool Settings::dirty() const {
    return dirty_;
}

void Settings::setWriteFailedListener(std::function<void()> listener) {
    writeFailed_ = std::move(listener);
}

bool Settings::flush(FailureNotice notice) {
    // A store without a folder reports success even with unsaved values, so true does not by
    // itself mean that they are on disk.
    if (!dirty_ || dir_.empty()) return true;
    const std::filesystem::path file = dir_ / FILE_NAME;
    std::filesystem::path temp = file;
    temp += ".tmp";

    auto reportFailure = [&] {
        const bool first = !writesFailing_;
        // Set before the listener runs, so a listener that calls flush() itself isn't called a
        // second time from inside its own call.
        writesFailing_ = true;
        if (first && notice == FailureNotice::LISTENER && writeFailed_) writeFailed_();
        return false;
    };
    if (keepOffDisk_) {
        log("Settings: not writing %s: the damaged file there is left as it is", file.c_str());
        return reportFailure();
    }
    const std::string contents = encode(*this);

    auto fail = [&](const char* step, bool removeTemp) {
        // errno is saved because unlink() may change it before it is logged. dirty_ is left set on
        // this path, so the next flush() tries again.
        int saved = errno;
        if (removeTemp) ::unlink(temp.c_str());
        log("Settings: could not write %s (%s: %s); the previous file is kept", file.c_str(), step,
            std::strerror(saved));
        return reportFailure();
    };

    // A temporary left by an earlier crash is stale: start it afresh.
    ::unlink(temp.c_str());
    // The temporary sits in the same folder as the target, so the rename stays within one file
    // system. Its owner-only permissions become those of the settings file.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("open", false);
    if (!writeAll(fd, contents)) {
        ::close(fd);
        return fail("write", true);
    }
    // The data must be on disk before the rename; in the other order a crash could leave the final
    // name pointing at incomplete contents.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("fsync", true);
    }
    // close() can still report a write error. The descriptor is not closed again afterwards, since
    // its number might already belong to another file.
    if (::close(fd) != 0) return fail("close", true);
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail("rename", true);
    // Make the rename itself durable; a failure here leaves a complete file either way.
    int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    // Reached only after the rename has succeeded. Clearing writesFailing_ lets the next failure
    // call the listener again.
    dirty_ = false;
    writesFailing_ = false;
    return true;
}

void Settings::reset() {
    values_.clear();
    // With no folder, flush() returns early, so later changes stay in memory until the next
    // open().
    dir_.clear();
    dirty_ = false;
    keepOffDisk_ = false;
    writesFailing_ = false;
    writeFailed_ = nullptr;
    openReport_ = {};
}

}  // namespace engine
