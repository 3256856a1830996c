// Turning the game's data names into paths on this machine.
//
// The game names files relative to its data folder, which is the working
// folder (the program changes into it at start), with '\' separators and in
// whatever case the code happens to spell them, and in its one-byte code
// page. On this machine names are case-sensitive UTF-8 with '/' separators.
#pragma once

#include <cstddef>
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
// target's folder, is flushed to disk and then renamed over the target. On
// any failure the temporary file is removed, an existing target is kept
// unchanged and the result is false.
bool write_file_atomic(const char* name, const void* data, size_t size);

// A code-page name as UTF-8, and back. host_name_to_ansi fails on bytes that
// are not UTF-8 and on characters the current code page cannot show.
std::string ansi_to_host_name(const char* name);
bool host_name_to_ansi(const char* host_name, std::string& out);

}  // namespace vk
