// Files in the storage and install folders. Copies and writes go to a temporary file beside the target that
// is renamed over it, so a failed or interrupted write never leaves a half-written target behind.
#include "rt/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "rt/platform.h"
#include "rt/stage.h"

namespace rt::files {
namespace {

// Guards gFreeSpaceOverride, which setFreeSpaceOverride() and freeSpace() both touch.
std::mutex gOverrideMutex;
std::optional<int64_t> gFreeSpaceOverride;
std::atomic<uint64_t> gTmpCounter{0};

void logWarn(const std::string& method, const std::string& text) {
    log::write(LogLevel::Warning, "files", method + "() @ " + text);
}

// Closes a descriptor on scope exit.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Gives up ownership: the destructor then sees -1 and does not close the descriptor a second
    // time.
    int release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// write() may take fewer bytes than offered, so the loop moves on by what was accepted and retries
// when a signal interrupts. With n at 0 it succeeds without touching data.
bool writeAll(int fd, const uint8_t* data, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The temporary file sits in the target's own folder because rename() cannot cross file systems.
// Process id and counter keep names apart: "a.txt" in process 41 gives "a.txt.tmp-41-0", then
// "a.txt.tmp-41-1".
std::string tmpPathFor(const std::string& target) {
    return target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(gTmpCounter.fetch_add(1));
}

// Writes the bytes produced by `fill` into a temporary file beside `path`, then renames it over `path`.
template <class Fill>
bool replaceWith(const std::string& path, const char* method, Fill fill) {
    const std::string tmp = tmpPathFor(path);
    Fd out(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (out.fd < 0) {
        logWarn(method, path + ": " + std::strerror(errno));
        return false;
    }
    // The data is forced to disk before the rename, so the target's name does not point at
    // contents that are still unwritten. A failed fill skips fsync(), which leaves the fill's own
    // errno in place.
    bool ok = fill(out.fd) && ::fsync(out.fd) == 0;
    // Saved here because close() and unlink() may overwrite errno before it is logged.
    int err = errno;
    ok = (::close(out.release()) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) return true;
    // If everything up to the close succeeded, it was the rename that failed, so its errno is the
    // one to report.
    if (ok) err = errno;
    ::unlink(tmp.c_str());
    logWarn(method, path + ": " + std::strerror(err));
    return false;
}

// Follows symbolic links, so a link to a regular file counts; folders and devices do not.
bool isRegular(const std::string& path, struct stat* st) {
    return ::stat(path.c_str(), st) == 0 && S_ISREG(st->st_mode);
}

// Replaces every malformed UTF-8 sequence by U+FFFD and drops a leading byte order mark.
std::string sanitizeUtf8(const std::vector<uint8_t>& b) {
    std::string out;
    out.reserve(b.size());
    size_t i = 0;
    if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) i = 3;
    const char* repl = "\xEF\xBF\xBD";
    while (i < b.size()) {
        uint8_t c = b[i];
        size_t len = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            out += repl;
            ++i;
            continue;
        }
        // A sequence that would run past the end of the input counts as malformed, which also
        // keeps the loop below within the buffer.
        bool ok = i + len <= b.size();
        for (size_t k = 1; ok && k < len; ++k) {
            if ((b[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        if (ok) {
            // Smallest code point allowed for each length, which rejects overlong forms: C0 AF
            // decodes to 0x2F, below the 0x80 that two bytes require. Surrogates and values above
            // 0x10FFFF are refused as well.
            static const uint32_t minCp[5] = {0, 0, 0x80, 0x800, 0x10000};
            ok = cp >= minCp[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        // Only the lead byte is skipped, so the bytes after it are judged afresh and no valid
        // character is swallowed: E2 82 41 becomes two U+FFFD followed by "A".
        if (!ok) {
            out += repl;
            ++i;
            continue;
        }
        out.append(reinterpret_cast<const char*>(&b[i]), len);
        i += len;
    }
    return out;
}

}  // namespace

// True for folders too. A symbolic link whose target is gone counts as not existing.
bool exists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// The type is checked on the opened descriptor, so the file tested is the file that gets read. The
// target is a newly created file and does not take over the source's permissions.
bool copy(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return false;
    Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st;
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        logWarn("copy", from + ": cannot read");
        return false;
    }
    return replaceWith(to, "copy", [&](int outFd) {
        std::unique_ptr<uint8_t[]> buf(new uint8_t[1 << 16]);
        for (;;) {
            ssize_t r = ::read(in.fd, buf.get(), 1 << 16);
            if (r < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            // A read of zero bytes is the end of the file, the one way this loop succeeds.
            if (r == 0) return true;
            if (!writeAll(outFd, buf.get(), static_cast<size_t>(r))) return false;
        }
    });
}

// Succeeds when the file is already gone, so it can be repeated. lstat() looks at a symbolic link
// itself, so the link is removed and its target stays. Folders are refused.
bool remove(const std::string& path) {
    if (path.empty()) return false;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) return false;
    if (::unlink(path.c_str()) == 0) return true;
    logWarn("remove", path + ": " + std::strerror(errno));
    // The file may have vanished between the lstat() and the unlink(), which still counts as
    // removed.
    return !exists(path);
}

// An empty file gives 0 and anything that is not a readable regular file entry gives -1; damage()
// relies on that difference to tell "empty" from "missing".
int64_t size(const std::string& path) {
    struct stat st;
    if (!isRegular(path, &st)) return -1;
    return static_cast<int64_t>(st.st_size);
}

// Whole seconds since the Unix epoch, or -1. Unlike size() it also answers for folders.
int64_t modificationTime(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_mtim.tv_sec);
}

// An override wins over the real value, whatever folder is asked about. Returns -1 when the file
// system cannot be queried.
int64_t freeSpace(const std::string& folder) {
    {
        std::lock_guard<std::mutex> lock(gOverrideMutex);
        if (gFreeSpaceOverride) return *gFreeSpaceOverride;
    }
    // A folder that does not exist yet lives on the file system of its nearest existing ancestor.
    std::filesystem::path p = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    std::error_code ec;
    while (!std::filesystem::exists(p, ec) && p.has_parent_path() && p.parent_path() != p) p = p.parent_path();
    struct statvfs vfs;
    if (::statvfs(p.c_str(), &vfs) != 0) {
        logWarn("freeSpace", folder + ": " + std::strerror(errno));
        return -1;
    }
    // f_bavail counts blocks open to unprivileged processes, in units of f_frsize: 1000 blocks of
    // 4096 bytes are 4096000 bytes. Both are widened first so the product is computed in 64 bits.
    return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

// Passing nullopt brings back the real measurement.
void setFreeSpaceOverride(std::optional<int64_t> bytes) {
    std::lock_guard<std::mutex> lock(gOverrideMutex);
    gFreeSpaceOverride = bytes;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (path.empty()) return false;
    return replaceWith(path, "writeBytes", [&](int fd) { return writeAll(fd, bytes.data(), bytes.size()); });
}

bool writeText(const std::string& path, const std::string& text) {
    if (path.empty()) return false;
    return replaceWith(path, "writeText", [&](int fd) {
        return writeAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    });
}

bool makeDirs(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The folder is looked up afterwards because create_directories() returns false when the
    // folder was already there, which is a success here.
    return std::filesystem::is_directory(folder, ec);
}

std::optional<std::vector<uint8_t>> readBytes(const std::string& path) {
    Fd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st;
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::vector<uint8_t> out;
    // The size is only a hint for the allocation; the loop reads until the end, so a file that
    // grows or shrinks meanwhile is still read correctly.
    out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[1 << 15];
    for (;;) {
        ssize_t r = ::read(in.fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (r == 0) break;
        out.insert(out.end(), buf, buf + r);
    }
    return out;
}

// The result can differ in length from the file, since malformed bytes are replaced and a byte
// order mark is dropped. Use readBytes() where exact contents matter.
std::optional<std::string> readText(const std::string& path) {
    auto bytes = readBytes(path);
    if (!bytes) return std::nullopt;
    return sanitizeUtf8(*bytes);
}

namespace {
// Hands a read's result to the player, which delivers it between frames: exactly one callback, never inside
// the caller, so a headless run stays exactly repeatable.
template <class T>
void deliverLater(std::optional<T> result, std::function<void(bool ok, T value)> done) {
    // The shared pointer lets copies of the lambda share one result, and lets the lambda, which is
    // not mutable, move the value out to the callback.
    auto r = std::make_shared<std::optional<T>>(std::move(result));
    Player::instance().post([r, done = std::move(done)] {
        if (!done) return;
        if (*r)
            done(true, std::move(**r));
        else
            done(false, {});
    });
}
}  // namespace

// The read itself happens at once; the callback comes in step 2 of the next tick.
void readBytesAsync(const std::string& path, std::function<void(bool ok, std::vector<uint8_t> bytes)> done) {
    auto bytes = readBytes(path);
    if (!bytes) logWarn("readBytesAsync", path + ": cannot read");
    deliverLater(std::move(bytes), std::move(done));
}

void readTextAsync(const std::string& path, std::function<void(bool ok, std::string text)> done) {
    auto text = readText(path);
    if (!text) logWarn("readTextAsync", path + ": cannot read");
    deliverLater(std::move(text), std::move(done));
}

// Leaves exactly one slash between the parts: "data//" and "/a.txt" give "data/a.txt". A folder of
// "/" is kept as the root, so "/" and "a" give "/a". An empty part returns the other unchanged.
std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    size_t start = 0;
    while (start < name.size() && name[start] == '/') ++start;
    if (f != "/") f.push_back('/');
    f.append(name, start, std::string::npos);
    return f;
}

}  // namespace rt::files
