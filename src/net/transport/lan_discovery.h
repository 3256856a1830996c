// The games of the local network: a search sends a small query by UDP (to
// the broadcast address, or to one typed address) on the game's port, and
// every hosting link there answers with its session's name, its players
// and whether it takes joiners. Nothing else is read from an answer, and an
// answer that does not repeat the search's own number is not taken.
#pragma once

#include "net/net_link.h"

#include <cstdint>

namespace vk {

struct SessionFound;

constexpr int32_t LAN_QUERY_BYTES = 8;  // "VKQ1", the search's number
constexpr int32_t LAN_SESSION_NAME_BYTES = 32;
// "VKA1", the number, u16 port, u8 players, u8 joinable, the name.
constexpr int32_t LAN_ANSWER_BYTES = 12 + LAN_SESSION_NAME_BYTES;
constexpr char LAN_QUERY_MAGIC[] = "VKQ1";
constexpr char LAN_ANSWER_MAGIC[] = "VKA1";
// Where a search of the whole network goes; the environment variable
// VALDREMARK_LAN_BROADCAST names another (a test keeps to 127.255.255.255).
constexpr char LAN_BROADCAST_ADDRESS[] = "255.255.255.255";

struct LanSearch;

// A socket of its own for searching; nullptr when none could be had.
LanSearch* lan_search_open();
// Sends one query: to `address` (a numeric or named host), or to the
// broadcast address when it is empty; on `port`.
void lan_search_send(LanSearch* search, const char* address, int32_t port);
// The next answer that came, 1; 0 when none waits. Never waits.
int32_t lan_search_receive(LanSearch* search, SessionFound& found);
void lan_search_close(LanSearch* search);

// The hosting link answers searches under this session name (cut to 31
// characters).
void enet_link_advertise(NetLink* link, const char* session_name);
// Puts the search and the answering into g_net_link_maker.
void install_lan_discovery_maker();

}  // namespace vk
