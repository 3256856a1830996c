// The handlers of the session and lobby commands: joining and slots, names
// and versions, the map, the options, ready switches and teams, the start,
// a saved game's players, removing a player, and the lag notices.
//
// Each checks who sent it before it acts: the host's commands come from the
// host, a player's own commands act for its own slot only; a command that
// breaks this is refused and its sender has broken the protocol.
#pragma once

#include <cstdint>

namespace vk {

struct NetSession;

void chore_client_hello(NetSession& s);
void chore_host_answer(NetSession& s);
void chore_join(NetSession& s);
void chore_assign_slot(NetSession& s);
void chore_lobby_slots(NetSession& s);
void chore_version(NetSession& s);
void chore_request_player_info(NetSession& s);
void chore_player_name(NetSession& s);
void chore_start_game(NetSession& s);
void chore_ready_teams(NetSession& s);
void chore_lobby_map(NetSession& s);
void chore_map_check(NetSession& s);
void chore_map_missing(NetSession& s);
void chore_save_check(NetSession& s);
void chore_save_missing(NetSession& s);
void chore_lobby_options(NetSession& s);
void chore_slot_remap(NetSession& s);
void chore_kick_player(NetSession& s);
void chore_player_rename(NetSession& s);
void chore_lag_warning(NetSession& s);
void chore_lag_notice(NetSession& s);

// A received text field made safe: ends at its first zero (the last byte
// forced to zero) and control characters become blanks.
void clean_wire_text(char* text, int32_t size);
// A file name from the wire: letters, digits, blank, '_', '-' and '.', no
// ".." and not empty.
bool wire_file_name_ok(const char* name);

// The tick and person-table checksum in the header of saves\<name>.msv;
// false when the file is missing or its header does not read. The lists'
// preview of the last file read is left as it was.
bool read_save_check(const char* name, int32_t& tick, int32_t& checksum);

}  // namespace vk
