/*
 * Builds names of game files from a folder number and a file name, then reads, measures, sums and
 * lists those files through POSIX calls. make_data_path comes first: it fills the slot of its
 * folder and makes it current, and the file methods work on current_path(). Names stay in the
 * game's backslash form until resolve_data_path turns them into host paths. bytes_read carries the
 * running total from one read to the next, while list_files fills a separate list and leaves the
 * current path alone.
 */
#include "platform/files/file_paths.h"

#include "platform/core/strings.h"
#include "platform/files/data_paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vk {

FilePaths g_file_paths;

namespace {

// Indexed by folder number, so the order matters: slot 11 is "gfx\". Each named folder ends with
// its separator and can be joined directly to a file name.
constexpr const char* FOLDER_PREFIXES[DATA_FOLDER_COUNT] = {
    "",       "saves\\", "castles\\", "",       "",         "",       "scenarios\\",  "", "", "", "gm\\", "gfx\\",
    "help\\", "binks\\", "fx\\",      "maps\\", "scores\\", "gfx8\\", "fx\\speech\\",
};

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool ends_with_no_case(const std::string& s, const std::string& suffix) {
    // Keeps the start position below from going under zero when the suffix is the longer one.
    if (s.size() < suffix.size()) return false;
    const size_t start = s.size() - suffix.size();
    for (size_t i = 0; i < suffix.size(); ++i)
        if (lower_ascii(s[start + i]) != lower_ascii(suffix[i])) return false;
    return true;
}

// Case-insensitive order, bytes breaking ties, so the list is the same on
// every run.
bool list_order(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned so that bytes above 0x7F sort after the ASCII letters. A name that
        // is the beginning of another comes first, and "Tree" comes before "tree" by its smaller
        // byte.
        const auto x = static_cast<unsigned char>(lower_ascii(a[i]));
        const auto y = static_cast<unsigned char>(lower_ascii(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// Opens a data name read-only; -1 unless it is a regular file.
int open_data_file(const char* name) {
    std::string path;
    if (!resolve_data_path(name, path)) return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    // Opening a directory read-only can succeed, so the type is tested on the open descriptor,
    // which is also sure to be the very file that will be read. On success the caller owns the
    // descriptor and closes it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to size bytes at offset; stops early at the end of the file or on
// an error. Returns the count read.
int32_t read_at(int fd, void* buffer, int32_t size, int64_t offset) {
    auto* out = static_cast<unsigned char*>(buffer);
    int32_t got = 0;
    while (got < size) {
        // One call may return less than was asked, so the loop goes on from where it stopped. An
        // interrupted call is simply repeated.
        const ssize_t n = ::pread(fd, out + got, static_cast<size_t>(size - got), static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<int32_t>(n);
    }
    return got;
}

}  // namespace

// An unknown folder number gives the empty prefix, the same as a slot without a folder.
const char* data_folder_prefix(int32_t folder) {
    if (folder < 0 || folder >= DATA_FOLDER_COUNT) return "";
    return FOLDER_PREFIXES[folder];
}

// On failure the slot is emptied, so a later current_path() gives "" and not an older name. An
// invalid folder or null name also makes folder 0 current.
bool FilePaths::make_data_path(int32_t folder, const char* name) {
    if (folder < 0 || folder >= DATA_FOLDER_COUNT || name == nullptr) {
        current_folder = 0;
        paths[0][0] = '\0';
        return false;
    }
    current_folder = folder;
    const char* prefix = FOLDER_PREFIXES[folder];
    const size_t prefix_len = std::strlen(prefix);
    const size_t name_len = std::strlen(name);
    // Equality fails too, since the terminating zero needs the last byte: 80 characters fit, 81 do
    // not.
    if (prefix_len + name_len >= static_cast<size_t>(FILE_PATH_SIZE)) {
        paths[folder][0] = '\0';
        return false;
    }
    std::memcpy(paths[folder], prefix, prefix_len);
    std::memcpy(paths[folder] + prefix_len, name, name_len + 1);
    return true;
}

// Points into the slot itself, so the text changes when a path for the same folder is built again.
const char* FilePaths::current_path() const {
    if (current_folder < 0 || current_folder >= DATA_FOLDER_COUNT) return "";
    return paths[current_folder];
}

// Shared by the reading methods. True means the file could be opened, even if fewer bytes were
// there than asked for; got holds the real count. file_handle is open only during the call.
bool FilePaths::read_path(const char* path, void* buffer, int32_t size, int64_t offset, int32_t& got) {
    got = 0;
    if (size < 0 || (buffer == nullptr && size > 0)) return false;
    file_handle = open_data_file(path);
    if (file_handle < 0) return false;
    if (size > 0) got = read_at(file_handle, buffer, size, offset);
    ::close(file_handle);
    file_handle = -1;
    return true;
}

bool FilePaths::file_exists() {
    const int fd = open_data_file(current_path());
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool FilePaths::read_file(void* buffer, int32_t size) {
    int32_t got;
    if (!read_path(current_path(), buffer, size, 0, got)) return false;
    // Set only after a successful open, so a failed read keeps the previous count.
    bytes_read = got;
    return true;
}

int32_t FilePaths::file_size() {
    const int fd = open_data_file(current_path());
    if (fd < 0) return 0;
    struct stat st;
    int32_t size = 0;
    // Sizes past INT32_MAX are capped. A result of 0 stands for an empty file as well as one that
    // cannot be opened.
    if (::fstat(fd, &st) == 0) size = static_cast<int32_t>(std::min<int64_t>(st.st_size, INT32_MAX));
    ::close(fd);
    return size;
}

bool FilePaths::read_file_as(void* buffer, int32_t size, const char* extension) {
    // The name with the other extension is built in paths[0], the slot of folder 0.
    if (!replace_extension(current_path(), paths[0], FILE_PATH_SIZE, extension)) return false;
    int32_t got;
    if (!read_path(paths[0], buffer, size, 0, got)) return false;
    bytes_read = got;
    return true;
}

// Goes on where the last read ended, with bytes_read as the offset: after 100 bytes, a call for 50
// reads from offset 100 and leaves the total at 150.
bool FilePaths::read_more_as(void* buffer, int32_t size, const char* extension) {
    // Has to come before the subtraction below, which would overflow with a negative total.
    if (bytes_read < 0) return false;
    if (!replace_extension(current_path(), paths[0], FILE_PATH_SIZE, extension)) return false;
    // The running total stays an int32.
    size = std::min(size, INT32_MAX - bytes_read);
    int32_t got;
    if (!read_path(paths[0], buffer, size, bytes_read, got)) return false;
    bytes_read += got;
    return true;
}

int32_t FilePaths::file_byte_sum() {
    const int fd = open_data_file(current_path());
    if (fd < 0) return -1;
    uint32_t sum = 0;
    signed char piece[1024];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Bytes count as signed, so 0x01 and 0xFF add up to 0. The sum is kept unsigned because
        // wrapping is defined there.
        for (ssize_t i = 0; i < n; ++i) sum += static_cast<uint32_t>(static_cast<int32_t>(piece[i]));
    }
    ::close(fd);
    return static_cast<int32_t>(sum);
}

// Takes patterns of the form "folder\*.ext" only; anything else gives an empty list. For
// "gfx\*.tgx" the folder is "gfx\" and the extension "tgx". Any earlier list is cleared first,
// even when the call then fails.
int32_t FilePaths::list_files(const char* pattern) {
    std::memset(file_list, 0, sizeof file_list);
    std::memset(file_tags, 0, sizeof file_tags);
    file_count = 0;
    if (pattern == nullptr) return 0;

    // "folder\*.ext": the folder part keeps its separator.
    const std::string text = pattern;
    const size_t sep = text.find_last_of("\\/");
    const std::string folder = sep == std::string::npos ? std::string() : text.substr(0, sep + 1);
    const std::string file_part = sep == std::string::npos ? text : text.substr(sep + 1);
    if (file_part.size() < 3 || file_part.compare(0, 2, "*.") != 0) return 0;
    const std::string extension = file_part.substr(2);
    if (extension.find_first_of("*?") != std::string::npos) return 0;

    std::string host_folder;
    if (!folder.empty() && !resolve_data_path(folder.c_str(), host_folder)) return 0;
    DIR* dir = ::opendir(host_folder.empty() ? "." : host_folder.c_str());
    if (dir == nullptr) return 0;

    const std::string suffix = "." + ansi_to_host_name(extension.c_str());
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string host_name = e->d_name;
        // A file called just ".tgx" has no stem and is skipped.
        if (!ends_with_no_case(host_name, suffix) || host_name.size() == suffix.size()) continue;
        // A write's temporary file is never a game's file.
        if (is_atomic_write_temporary(host_name.c_str())) continue;
        std::string stem;
        if (!host_name_to_ansi(host_name.substr(0, host_name.size() - suffix.size()).c_str(), stem)) continue;
        // Names that could not be built back into a path are left out.
        if (stem.find_first_of("\\/:") != std::string::npos) continue;
        // Folder, stem, dot and extension have to fit with their terminating zero. This also
        // guarantees that the stem fits its list entry when copied below.
        if (folder.size() + stem.size() + 1 + extension.size() >= static_cast<size_t>(FILE_PATH_SIZE)) continue;
        struct stat st;
        const std::string full = host_folder.empty() ? host_name : host_folder + "/" + host_name;
        if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(std::move(stem));
    }
    ::closedir(dir);

    std::sort(names.begin(), names.end(), list_order);
    // Cut off after sorting, so a folder with too many files keeps the first names in order and
    // not whichever the system returned first.
    const size_t count = std::min(names.size(), static_cast<size_t>(FILE_LIST_SIZE));
    for (size_t i = 0; i < count; ++i) std::memcpy(file_list[i], names[i].c_str(), names[i].size() + 1);
    file_count = static_cast<int32_t>(count);
    return file_count;
}

const char* FilePaths::file_list_item(int32_t n) const {
    // Checked against the size of the array, not file_count, so an entry past the end of the list
    // is reachable as well.
    if (n < 0 || n >= FILE_LIST_SIZE) return nullptr;
    return file_list[n];
}

// Copies the name with its tag and leaves the source entry as it is, so a caller packing the list
// has to clear the leftovers itself, as FileChooser::open does with the names.
void FilePaths::move_file_list_item(int32_t from, int32_t to) {
    if (from == to || from < 0 || from >= FILE_LIST_SIZE || to < 0 || to >= FILE_LIST_SIZE) return;
    std::memcpy(file_list[to], file_list[from], FILE_PATH_SIZE);
    file_tags[to] = file_tags[from];
}

}  // namespace vk
