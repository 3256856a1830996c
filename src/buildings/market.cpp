/*
 * Answers which goods the market trades, at what price and in what lot, carries out a lord's
 * trade, and runs the weekly visits of the trader and his horse. Each query first turns the good
 * into its market key, for the flags and prices, or into its stock good, for the lord's stores. A
 * trade runs the refusal test before it touches stores, gold or income. The visits form a small
 * state machine over the trader state, week counter and trading lord of the game block; the
 * arrived and left marks move the same state, and both restart the counter.
 */
#include "buildings/market.h"

#include "buildings/goods.h"
#include "buildings/lord_stats.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "military/tribes.h"
#include "net/game_stats.h"
#include "net/net_session.h"
#include "people/chimps.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace vk {

// The entries are market keys, so pitch stands here as 8 and 7 does not appear. The next and
// previous queries walk this list as a ring.
const int32_t MARKET_ORDER[MARKET_GOODS] = {12, 11, 13, 10, 9, 16, 2, 4, 6, 8, 19, 17, 21, 18, 20, 22, 23, 24, 14, 3};

namespace {

// The default prices of a lot of 5 units (buy, sell).
struct DefaultPrice {
    int16_t good;
    int16_t buy;
    int16_t sell;
};
// The prices are whole multiples of 5, so the division to a price per unit leaves no remainder.
// Pitch has a row under both of its numbers, though the queries read entry 8.
constexpr DefaultPrice DEFAULT_PRICES[] = {
    {2, 20, 5},     {3, 75, 40},   {4, 70, 35},   {6, 225, 115},  {7, 150, 75},   {8, 150, 75},  {9, 115, 40},
    {10, 40, 20},   {11, 40, 20},  {12, 40, 20},  {13, 40, 20},   {14, 100, 50},  {16, 160, 50}, {17, 155, 75},
    {18, 290, 150}, {19, 100, 50}, {20, 180, 90}, {21, 290, 150}, {22, 290, 150}, {23, 125, 60}, {24, 290, 150},
};

bool valid_good(int32_t good) { return good >= 0 && good < GOOD_SLOTS; }

// Compares by market key, so good 7 finds the entry of 8. A good outside the order gives -1, which
// the next and previous queries take as a start at the end of the ring.
int32_t order_position(int32_t good) {
    const int32_t key = market_key_of(good);
    for (int32_t i = 0; i < MARKET_GOODS; ++i)
        if (MARKET_ORDER[i] == key) return i;
    return -1;
}

// The sum is made in 64 bits and then clamped, so gold stops at 0 and at the 32-bit maximum
// instead of wrapping round.
int32_t gold_after(int32_t gold, int64_t change) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{gold} + change, 0, INT32_MAX));
}

// The month's trade income: purchases take from it, so it may fall below 0.
int32_t add_signed(int32_t v, int64_t change) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + change, INT32_MIN, INT32_MAX));
}

// The trader's first map-edge point (tile x, tile y) of the game block.
void trader_arrival_point(const GameBlock& g, int32_t& x, int32_t& y) {
    std::memcpy(&x, g.edge_points, 4);
    std::memcpy(&y, g.edge_points + 4, 4);
}

// 1 while a trader or a trader's horse is on the map or inside the tradepost.
bool trader_present() {
    const ChimpManager& people = g_chimp_manager;
    // The high-water mark is the first slot not looked at, capped by the table size; slot 0 is
    // skipped.
    const int32_t mark = std::min(people.high_water, CHIMP_SLOTS);
    for (int32_t s = 1; s < mark; ++s) {
        const Chimp& c = people.slots[s];
        if (c.status == CHIMP_FREE || c.status == CHIMP_REMOVED) continue;
        if (c.type == PERSON_TRADER || c.type == PERSON_TRADER_HORSE) return true;
    }
    return false;
}

}  // namespace

int32_t market_key_of(int32_t good) { return good == GOOD_PITCH ? GOOD_PITCH_MARKET : good; }
int32_t stock_good_of(int32_t good) { return good == GOOD_PITCH_MARKET ? GOOD_PITCH : good; }

int32_t market_refusal_message(int32_t refusal, int32_t good) {
    const int32_t store = store_type_for_good(stock_good_of(good));
    // A store that is neither granary nor goods yard counts as the armoury: a full armoury gives 8
    // + 2 = 10, a missing granary 5 + 0 = 5.
    const int32_t kind = store == BUILDING_GRANARY ? 0 : store == BUILDING_GOODS_YARD ? 1 : 2;
    switch (refusal) {
        case MARKET_NO_GOLD: return 1;
        case MARKET_NO_STOCK: return 2;
        case MARKET_NO_STORE: return 5 + kind;
        case MARKET_STORE_FULL: return 8 + kind;
        default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Goods and prices.

int32_t LordsState::market_good_enabled(int32_t good) const {
    const int32_t key = market_key_of(good);
    // Gold is what trades are paid in, so it does not count as a traded good whatever its flag
    // says. The range test guards the flag index.
    if (!valid_good(key) || key == GOOD_GOLD) return 0;
    return game.market_flags[key] != 0 ? 1 : 0;
}

int32_t LordsState::market_has_choice() const {
    int32_t n = 0;
    for (int32_t g : MARKET_ORDER) n += market_good_enabled(g);
    return n >= 2 ? 1 : 0;
}

int32_t LordsState::next_market_good(int32_t good) const {
    const int32_t at = order_position(good);
    for (int32_t i = 1; i <= MARKET_GOODS; ++i) {
        // From the last entry, 19, the first step gives (19 + 1 + 20) % 20 = 0. An unknown good
        // starts at -1 and so also tries entry 0 first. The last step comes back to the good
        // itself, which is returned when it is the one good traded.
        const int32_t g = MARKET_ORDER[((at < 0 ? -1 : at) + i + MARKET_GOODS) % MARKET_GOODS];
        if (market_good_enabled(g) != 0) return g;
    }
    return 0;  // no good is traded
}

int32_t LordsState::previous_market_good(int32_t good) const {
    const int32_t at = order_position(good);
    for (int32_t i = 1; i <= MARKET_GOODS; ++i) {
        // Twice the list length keeps the dividend positive: an unknown good counts as position 0,
        // and its first step gives (0 - 1 + 40) % 20 = 19, the last entry.
        const int32_t g = MARKET_ORDER[((at < 0 ? 0 : at) - i + 2 * MARKET_GOODS) % MARKET_GOODS];
        if (market_good_enabled(g) != 0) return g;
    }
    return 0;
}

int32_t LordsState::market_buy_price(int32_t good) const {
    const int32_t key = market_key_of(good);
    return valid_good(key) ? game.market_prices[key][0] : 0;
}

int32_t LordsState::market_buy_price_per_unit(int32_t good) const { return market_buy_price(good) / MARKET_BUY_LOT; }

int32_t LordsState::market_sell_price_per_unit(int32_t good) const {
    const int32_t key = market_key_of(good);
    return valid_good(key) ? game.market_prices[key][1] / MARKET_BUY_LOT : 0;
}

int32_t LordsState::market_sell_lot_size(int32_t lord_no, int32_t good) const {
    const LordRecord* l = lord(lord_no);
    const int32_t g = stock_good_of(good);
    if (l == nullptr || !valid_good(g)) return 0;
    // The lot grows with the stock and does not exceed it: a stock of 3 sells 3, 49 sells 5, 99
    // sells 10, 199 sells 20 and 200 sells 50. A negative stock counts as 0.
    const int32_t stock = std::max(0, l->goods[g]);
    if (stock < 5) return stock;
    if (stock < 50) return 5;
    if (stock <= 99) return 10;
    if (stock < 200) return 20;
    return 50;
}

int32_t LordsState::market_sell_lot_value(int32_t lord_no, int32_t good) const {
    return market_sell_lot_size(lord_no, good) * market_sell_price_per_unit(good);
}

void LordsState::set_default_market_prices() {
    // Clearing the table first leaves a good without a default row at price 0, which the trade
    // test refuses as not traded.
    std::memset(game.market_prices, 0, sizeof game.market_prices);
    for (const DefaultPrice& p : DEFAULT_PRICES) {
        game.market_prices[p.good][0] = p.buy;
        game.market_prices[p.good][1] = p.sell;
    }
}

// ---------------------------------------------------------------------------
// Buying and selling.

int32_t LordsState::market_trade_refusal(int32_t lord_no, int32_t sell, int32_t good) const {
    // The first rule that fails gives the answer, and nothing is changed, so the test can be asked
    // without trading.
    const LordRecord* l = lord(lord_no);
    if (l == nullptr || l->key_buildings[KEY_BUILDING_TRADEPOST].slot == 0) return MARKET_NO_TRADEPOST;
    if (market_good_enabled(good) == 0) return MARKET_NOT_TRADED;
    const int32_t stock_good = stock_good_of(good);
    if (sell != 0) {
        // The unit price is a whole-number division, so a lot price below 5 becomes 0 and the good
        // is refused rather than given away for nothing.
        if (market_sell_price_per_unit(good) <= 0) return MARKET_NOT_TRADED;
        return market_sell_lot_size(lord_no, good) > 0 ? MARKET_OK : MARKET_NO_STOCK;
    }
    const int32_t price = market_buy_price(good);
    if (price <= 0) return MARKET_NOT_TRADED;
    if (l->goods[GOOD_GOLD] < price) return MARKET_NO_GOLD;
    // A negative room means there is no store for the good at all; 0 to 4 means the stores exist
    // but cannot take a lot.
    const int32_t room = g_structure_table.room_in_player_stores(lord_no, stock_good);
    if (room < 0) return MARKET_NO_STORE;
    if (room < MARKET_BUY_LOT) return MARKET_STORE_FULL;
    return MARKET_OK;
}

int32_t LordsState::trade_at_market(int32_t lord_no, int32_t sell, int32_t good) {
    const int32_t refusal = market_trade_refusal(lord_no, sell, good);
    if (refusal != MARKET_OK) return refusal;
    // The refusal test has already turned away a lord without a record, so the pointer can be
    // followed here.
    LordRecord& l = *lord(lord_no);
    StructureTable& table = g_structure_table;
    const int32_t stock_good = stock_good_of(good);
    int32_t& gold = l.goods[GOOD_GOLD];
    if (sell != 0) {
        const int32_t lot = market_sell_lot_size(lord_no, good);
        // The stock is read before the removal because payment follows the fall in the record's
        // own count: if a lot of 10 lowers it by 6, the lord is paid for 6.
        const int32_t before = l.goods[stock_good];
        table.take_goods_from_stores(lord_no, stock_good, lot, TAKE_COMMIT);
        // Only the units that left the stores are paid for.
        const int32_t sold = std::clamp(before - l.goods[stock_good], 0, lot);
        if (sold == 0) return MARKET_NO_STOCK;
        const int32_t value = sold * market_sell_price_per_unit(good);
        gold = gold_after(gold, value);
        l.trade_income = add_signed(l.trade_income, value);
        // The statistic adds up sales; the buying branch below does not lower it.
        g_lord_statistics.market_gold[lord_no] = gold_after(g_lord_statistics.market_gold[lord_no], value);
        game_stats_note_gold(lord_no, value);
        return MARKET_OK;
    }
    const int32_t price = market_buy_price(good);
    // The goods go in whole or not at all; only then is the price taken.
    if (table.store_goods(lord_no, stock_good, MARKET_BUY_LOT) == 0) return MARKET_STORE_FULL;
    gold = gold_after(gold, -int64_t{price});
    l.trade_income = add_signed(l.trade_income, -int64_t{price});
    return MARKET_OK;
}

// ---------------------------------------------------------------------------
// The trader.

int32_t LordsState::next_lord_with_tradepost(int32_t after) const {
    // The search starts above the given lord and does not wrap round, so 0 means that no later
    // lord has a tradepost. A negative start counts as 0.
    for (int32_t k = std::max(0, after) + 1; k < LORD_RECORDS; ++k)
        if (lords[k].key_buildings[KEY_BUILDING_TRADEPOST].slot != 0) return k;
    return 0;
}

void LordsState::mark_trader_arrived() {
    // Restarting the counter makes the return delay run from the arrival.
    game.trader_state = TRADER_ARRIVED;
    game.trader_week_counter = 0;
}

void LordsState::mark_trader_left() {
    game.trader_state = TRADER_NONE;
    game.trader_week_counter = 0;
}

void LordsState::update_trader_visits() {
    if (g_net_session.networked != 0) return;
    GameBlock& g = game;
    ++g.trader_week_counter;
    // An attack force of more than one troop holds the trader back, both from coming and from
    // starting home.
    const bool calm = g_siege_ai.attack_troop_count <= 1;
    switch (g.trader_state) {
        case TRADER_VISITING:
            g.trader_week_counter = 0;
            // A visit whose trader and horse are both gone is over, however
            // they went: otherwise no trader would ever come again.
            if (!trader_present()) {
                g.trader_state = TRADER_NONE;
                g.trading_lord = 0;
            }
            return;
        case TRADER_ARRIVED:
            if (calm && g.trader_week_counter >= g.trader_return_delay) {
                // The way home uses the visiting state again, so the visit ends through the case
                // above once trader and horse are gone.
                g.trader_state = TRADER_VISITING;
                g.trading_lord = 0;
                g.trader_week_counter = 0;
            }
            return;
        case TRADER_NONE: break;
        default: return;
    }
    if (!calm || g.trader_week_counter < g.trader_arrival_delay) return;
    g.trader_week_counter = 0;
    const int32_t local = g_net_session.local_slot;
    if (next_lord_with_tradepost(g.trading_lord) == 0 || local < 1 || local > 8) return;
    int32_t x = 0, y = 0;
    trader_arrival_point(g, x, y);
    ChimpManager& people = g_chimp_manager;
    const int32_t trader = people.spawn_chimp(0, 0, x * 8, y * 8, 8, PERSON_TRADER);
    if (trader == 0) return;  // no room or no arrival point: the next week tries again
    const int32_t horse = people.spawn_chimp(0, 0, x * 8, y * 8, 8, PERSON_TRADER_HORSE);
    if (horse == 0) {
        // The pair comes together or not at all; a trader marked removed is no longer counted by
        // the presence test.
        people.slots[trader].status = CHIMP_REMOVED;
        return;
    }
    // The visit is recorded only now that both are on the map, and the horse is tied to its trader
    // by slot number and serial.
    g.trading_lord = local;
    g.trader_state = TRADER_VISITING;
    people.slots[horse].leader_chimp = static_cast<int16_t>(trader);
    people.slots[horse].building_serial = people.slots[trader].serial;
}

int32_t market_good_enabled(int32_t good) { return g_lords_state.market_good_enabled(good); }
void update_trader_visits() { g_lords_state.update_trader_visits(); }

}  // namespace vk
