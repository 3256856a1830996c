// Turning the game's data names into paths on this machine.
//
// The game names files relative to its data folder, which is the working
// folder (the program changes into it at start), with '\' separators and in
// whatever case the code happens to spell them, and in its one-byte code
// page. On this machine names are case-sensitive UTF-8 with '/' separators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vk {

// Resolves a data name to a path relative to the working folder:
// '\' is read as '/', each component is converted from the code page to
// UTF-8 and, when no entry of exactly that name exists, matched without
// regard to (ASCII) case against the folder's listing. A component that
// matches nothing is kept as written, so new files can be created.
// Refused (false, out untouched): null or empty names, absolute paths, any
// ".." component, any ':' (drive letters), names with no component at all.
bool resolve_data_path(const char* name, std::string& out);

// Writes a whole file or nothing: the data goes to a temporary file in the
// target's folder (".<name>.tmp<process>-<n>"), is flushed to disk and then
// renamed over the target. On any failure the temporary file is removed, an
// existing target is kept unchanged and the result is false. A write first
// removes the stale temporary files of the target's folder.
bool write_file_atomic(const char* name, const void* data, size_t size);
// The same for a path of the machine as it stands (relative to the working
// folder, or absolute), such as a file named on a tool's command line.
bool write_host_file_atomic(const char* path, const void* data, size_t size);

// True when a file name (without folder) is one of write_file_atomic's
// temporary files; `process` receives the number of the process that made
// it. The file lists never show them.
bool is_atomic_write_temporary(const char* host_name, long* process = nullptr);
// Removes the temporary files that a write interrupted for good (its
// process was killed) left in a data folder ("" for the working folder):
// those whose process no longer runs. Files of a process that still runs
// (a write in progress) and every other file are kept. Returns the number
// removed.
int32_t remove_stale_write_temporaries(const char* folder);
// The same for every folder the game writes into: the working folder (the
// settings, screen captures), the saved games and the maps. Run at start-up.
int32_t remove_stale_write_temporaries_everywhere();

// A code-page name as UTF-8, and back. host_name_to_ansi fails on bytes that
// are not UTF-8 and on characters the current code page cannot show.
std::string ansi_to_host_name(const char* name);
bool host_name_to_ansi(const char* host_name, std::string& out);

}  // namespace vk
