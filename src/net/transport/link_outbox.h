// What this machine's game handed a link to send that the link has not yet
// passed to its sockets: each packet with its destination and channel, in
// the order they came. A link hands them on when it is polled next (and
// before it removes a player or closes), so what the game sent since then
// can still be taken back whole (`cancel`), as the game's end does with
// every message still queued.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk {

// Beyond this many bytes waiting the link hands the packets on at once.
constexpr size_t LINK_OUTBOX_LIMIT_BYTES = 2 * 1024 * 1024;

class LinkOutbox {
public:
    // Keeps a copy of the packet; false when the outbox is too full for it
    // (the link then hands on what waits and tries again).
    bool push(int32_t destination, int32_t channel, const uint8_t* data, int32_t length);
    // Hands every packet, in order, to `send` (destination, channel, data,
    // length) and empties the outbox.
    template <class Send>
    void flush(Send&& send) {
        // Taken out first: what `send` does cannot reach the outbox's items.
        std::vector<Item> items;
        std::vector<uint8_t> bytes;
        items.swap(items_);
        bytes.swap(bytes_);
        for (const Item& i : items) send(i.destination, i.channel, bytes.data() + i.offset, i.length);
        items.clear();
        bytes.clear();
        // The buffers are kept for the next frame's packets.
        if (items_.empty() && bytes_.empty()) {
            items_.swap(items);
            bytes_.swap(bytes);
        }
    }
    // Drops every packet waiting.
    void cancel();
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    size_t bytes() const { return bytes_.size(); }

private:
    struct Item {
        int32_t destination;
        int32_t channel;
        size_t offset;
        int32_t length;
    };
    std::vector<Item> items_;
    std::vector<uint8_t> bytes_;
};

}  // namespace vk
