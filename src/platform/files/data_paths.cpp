/*
 * Turns the game's data names into host paths and replaces files in a way that leaves either the
 * old contents or the new. resolve_data_path splits a name, converts each component to UTF-8 and
 * looks for it on disk; write_file_atomic resolves a name this way and passes the path to
 * write_host_file_atomic. That function first clears leftovers through remove_stale_in, then
 * writes a temporary file and renames it over the target. The temporary's name carries the process
 * number, and is_atomic_write_temporary must go on accepting exactly the names the writer builds.
 */
#include "platform/files/data_paths.h"

#include "platform/core/strings.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vk {

namespace {

// Handles code points up to 0xFFFF, as there is no four-byte form here. 0xE9 becomes the bytes C3
// A9.
void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Folds only A to Z; the bytes of longer UTF-8 characters must match exactly, so accented letters
// that differ in case count as different.
bool equal_no_case(const std::string& a, const char* b) {
    const size_t n = a.size();
    if (std::strlen(b) != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// lstat looks at the entry itself, so a symbolic link counts as existing even when its target is
// gone.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of folder (a path, "" for the working folder) whose name equals
// component without regard to case; the smallest such name when there are
// several, so the choice does not depend on the listing order.
bool find_no_case(const std::string& folder, const std::string& component, std::string& found) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return false;
    bool any = false;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        if (!equal_no_case(component, e->d_name)) continue;
        // Byte order puts capitals first: of "Save" and "save", "Save" is chosen.
        if (!any || std::strcmp(e->d_name, found.c_str()) < 0) found = e->d_name;
        any = true;
    }
    ::closedir(dir);
    return any;
}

// write may take fewer bytes than offered or be interrupted by a signal, so the loop carries on
// from where it stopped. A size of 0 succeeds without touching p, which may then be null.
bool write_all(int fd, const unsigned char* p, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string ansi_to_host_name(const char* name) {
    std::string out;
    if (name == nullptr) return out;
    for (const char* p = name; *p != '\0'; ++p) append_utf8(out, ansi_char_to_wide(*p));
    return out;
}

// Builds the name in a local string, so out is untouched on failure.
bool host_name_to_ansi(const char* host_name, std::string& out) {
    if (host_name == nullptr) return false;
    std::string result;
    const auto* p = reinterpret_cast<const unsigned char*>(host_name);
    while (*p != 0) {
        uint32_t cp;
        int extra;
        if (*p < 0x80) {
            cp = *p;
            extra = 0;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07;
            extra = 3;
        } else {
            // A continuation byte (0x80 to 0xBF) cannot start a character, nor can 0xF8 and above.
            return false;
        }
        ++p;
        for (int i = 0; i < extra; ++i, ++p) {
            // The terminating 0 fails this test too, so a sequence cut short at the end of the
            // name is refused before anything past it is read.
            if ((*p & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (*p & 0x3Fu);
        }
        const uint32_t min_for_length[4] = {0, 0x80, 0x800, 0x10000};
        // C0 AF, for example, decodes to 0x2F, a '/' that should take one byte, and is refused as
        // below 0x80.
        if (cp < min_for_length[extra]) return false;  // overlong forms
        const int32_t b = unicode_to_ansi(cp);
        if (b < 0) return false;
        result += static_cast<char>(b);
    }
    out = std::move(result);
    return true;
}

bool resolve_data_path(const char* name, std::string& out) {
    if (name == nullptr || name[0] == '\0') return false;
    if (name[0] == '\\' || name[0] == '/') return false;
    std::vector<std::string> components;
    std::string part;
    for (const char* p = name;; ++p) {
        const char c = *p;
        if (c == ':') return false;
        if (c == '\\' || c == '/' || c == '\0') {
            if (part == "..") return false;
            // Empty and "." components vanish, so "maps\.\\a.map" gives just "maps" and "a.map".
            if (!part.empty() && part != ".") components.push_back(ansi_to_host_name(part.c_str()));
            part.clear();
            if (c == '\0') break;
        } else {
            part += c;
        }
    }
    if (components.empty()) return false;

    std::string path;
    bool folder_listed = true;  // the folder so far exists and can be searched
    for (const std::string& component : components) {
        const std::string folder = path;
        std::string candidate = path.empty() ? component : path + "/" + component;
        // An exact match wins over other spellings, and the folder is listed only when there is
        // none.
        if (folder_listed && !exists(candidate)) {
            std::string found;
            // Without a match the component stays as written, and nothing below it is searched,
            // since it cannot exist yet. "MAPS\New.map" becomes "maps/New.map" when only the
            // folder is there.
            if (find_no_case(folder, component, found)) candidate = folder.empty() ? found : folder + "/" + found;
            else folder_listed = false;
        }
        path = std::move(candidate);
    }
    out = std::move(path);
    return true;
}

namespace {

// Removes the stale temporaries of a host folder ("" the working folder).
int32_t remove_stale_in(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return 0;
    // Names are collected first and deleted after the folder is closed, so the listing does not
    // change while it is read.
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        long process = 0;
        if (!is_atomic_write_temporary(e->d_name, &process)) continue;
        // A process that still runs may be writing it; this process runs one
        // write at a time and removes its own on every way out.
        if (process == static_cast<long>(::getpid())) continue;
        // Signal 0 sends nothing and only tests whether the process exists.
        if (process <= INT32_MAX && ::kill(static_cast<pid_t>(process), 0) == 0) continue;
        // errno comes from the kill just above, so no call may be put between them. Only ESRCH
        // means the process is gone; a refusal for lack of permission means it still runs. Numbers
        // above INT32_MAX skip both tests and count as stale.
        if (process <= INT32_MAX && errno != ESRCH) continue;
        stale.emplace_back(e->d_name);
    }
    ::closedir(dir);
    int32_t removed = 0;
    for (const std::string& name : stale) {
        const std::string path = folder.empty() ? name : folder + "/" + name;
        struct stat st;
        // A folder or link that happens to have such a name is left alone.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace

// Accepts ".settings.dat.tmp1234-0" and reports 1234. process is written only when the result is
// true.
bool is_atomic_write_temporary(const char* host_name, long* process) {
    if (host_name == nullptr || host_name[0] != '.') return false;
    const std::string name = host_name;
    // Searching from the end lets the target's own name contain ".tmp".
    const size_t tmp = name.rfind(".tmp");
    if (tmp == std::string::npos || tmp < 2) return false;  // ".<name>" comes first
    size_t at = tmp + 4;
    const size_t pid_start = at;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
    if (at == pid_start || at - pid_start > 10 || at >= name.size() || name[at] != '-') return false;
    const size_t count_start = ++at;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
    if (at == count_start || at != name.size()) return false;
    if (process != nullptr) *process = std::strtol(name.c_str() + pid_start, nullptr, 10);
    return true;
}

int32_t remove_stale_write_temporaries(const char* folder) {
    if (folder == nullptr) return 0;
    // The working folder needs its own branch because resolve_data_path refuses an empty name.
    if (folder[0] == '\0') return remove_stale_in(std::string());
    std::string host;
    if (!resolve_data_path(folder, host)) return 0;
    return remove_stale_in(host);
}

// A folder that does not exist adds 0 to the sum.
int32_t remove_stale_write_temporaries_everywhere() {
    return remove_stale_write_temporaries("") + remove_stale_write_temporaries("saves") +
           remove_stale_write_temporaries("maps");
}

bool write_file_atomic(const char* name, const void* data, size_t size) {
    if (data == nullptr && size != 0) return false;
    std::string target;
    if (!resolve_data_path(name, target)) return false;
    return write_host_file_atomic(target.c_str(), data, size);
}

bool write_host_file_atomic(const char* path, const void* data, size_t size) {
    if (path == nullptr || path[0] == '\0' || (data == nullptr && size != 0)) return false;
    const std::string target = path;
    const size_t slash = target.rfind('/');
    // Without a slash, npos + 1 wraps to 0, which cannot equal the size of a non-empty path, so
    // plain file names pass. "maps/" is refused: 4 + 1 is its size.
    if (slash + 1 == target.size()) return false;  // a folder, not a file
    // Keeps the trailing slash, so the temporary lands beside the target. rename cannot move a
    // file between file systems, and the shared folder avoids that.
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // What writes killed before their rename left here goes first.
    remove_stale_in(slash == std::string::npos ? std::string()
                    : slash == 0               ? std::string("/")
                                               : target.substr(0, slash));

    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder + "." + base + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // O_EXCL refuses a name already in use, so no other file is overwritten; the next attempt
        // has a new counter value. Any error but EEXIST would only repeat and ends the write.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = write_all(fd, static_cast<const unsigned char*>(data), size);
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even after a failed step; its own
    // error also fails the write.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a folder that cannot be synced does not
    // undo a completed write.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace vk
