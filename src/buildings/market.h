// Market and trader: a lord with a tradepost buys lots of 5 units and sells
// lots sized by its stock, for gold, at the game's prices; in single-player
// games a trader and his horse visit weekly. The operations are members of
// `LordsState`; the free functions are what the tick and the panel call.
#pragma once

#include <cstdint>

namespace vk {

// The goods in the market panel's order; pitch is listed as good 8 and
// every market query about good 7 reads entry 8.
constexpr int32_t MARKET_GOODS = 20;
extern const int32_t MARKET_ORDER[MARKET_GOODS];
constexpr int32_t MARKET_BUY_LOT = 5;

// Why a trade is refused (MARKET_OK: it may happen).
enum MarketRefusal : int32_t {
    MARKET_OK = 0,
    MARKET_NO_GOLD = 1,       // the gold does not cover 5 units
    MARKET_NO_STOCK = 2,      // nothing of the good to sell
    MARKET_NO_STORE = 3,      // no store building for the good
    MARKET_STORE_FULL = 4,    // the stores cannot take 5 units
    MARKET_NO_TRADEPOST = 5,  // the lord has no tradepost
    MARKET_NOT_TRADED = 6,    // the good is not traded (or has no price)
};
// The market panel's message for a refusal of the good (1 no gold, 2 no
// stock, 5-7 no granary / stockpile / armoury, 8-10 that store full), 0
// for a refusal the panel has no message for.
int32_t market_refusal_message(int32_t refusal, int32_t good);

// Trader states of the game block.
constexpr int32_t TRADER_NONE = 0;
constexpr int32_t TRADER_VISITING = 1;  // on the way, or leaving
constexpr int32_t TRADER_ARRIVED = 2;

// The good as the market's flags and prices name it (7 as 8), and as the
// stores hold it (8 as 7).
int32_t market_key_of(int32_t good);
int32_t stock_good_of(int32_t good);

// Whether the market trades the good (good 7 is looked up as 8).
int32_t market_good_enabled(int32_t good);
// Weekly: the trader's visits.
void update_trader_visits();

}  // namespace vk
