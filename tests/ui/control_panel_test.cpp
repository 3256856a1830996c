// The control panel's pages: the recruit checks, the market's refusal codes,
// the receivers refusing stale serials, other lords' buildings and values
// out of range, the page copies that fall back to the world's value when a
// command is refused, the values the pages' counters show, and the
// popularity report adding up to the lord's weekly change.
#include "../platform/sprites/sprite_fixture.h"
#include "buildings/economy_fixture.h"
#include "buildings/market.h"
#include "buildings/gates.h"
#include "buildings/popularity.h"
#include "net/chore_handlers_build.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "platform/display/display.h"
#include "platform/input/mouse.h"
#include "support/scripted_host.h"
#include "platform/text/text_fixture.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/map_pointer.h"
#include "ui/ingame/panel_buttons.h"
#include "ui/ingame/panel_pages.h"
#include "ui/ingame/panel_receivers.h"
#include "ui/ingame/reports.h"
#include "ui/screens.h"
#include "ui/widgets.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "buildings/game_tick.h"
#include "platform/sound/sound_director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

class ControlPanelTest : public test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        held_screen_ = g_screen_state;
        held_facts_ = g_game_facts;
        s.reset_chore_ring();
        s.handlers = chore_handler_table;
        s.networked = 0;
        s.local_slot = 1;
        s.local_dpid = 1;
        s.sender_slot = 1;
        s.chore_latency = 0;
        s.high_peer_tick = 0;
        s.packet_sink = nullptr;
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.slot_dpid[k] = -1;
        s.slot_dpid[1] = 1;
        g_game_facts.game_in_progress = 1;
        g_game_facts.game_mode = GAME_MODE_ECONOMIC;
        reset_panel_page_state();
        g_panel_selection = PanelSelection{};
        // A scenario that allows every troop type and good.
        GameBlock& g = g_lords_state.game;
        std::memcpy(held_words_, g.map_option_flags, sizeof held_words_);
        std::memcpy(held_flags_, g.derived_flags, sizeof held_flags_);
        for (int32_t& w : g.map_option_flags) w = 1;
        for (int32_t& f : g.derived_flags) f = 1;
    }
    void TearDown() override {
        GameBlock& g = g_lords_state.game;
        std::memcpy(g.map_option_flags, held_words_, sizeof held_words_);
        std::memcpy(g.derived_flags, held_flags_, sizeof held_flags_);
        s.reset_chore_ring();
        s.networked = 0;
        s.local_slot = 1;
        s.sender_slot = 1;
        s.slot_dpid[1] = 1;
        s.slot_dpid[2] = -1;
        reset_panel_page_state();
        g_panel_selection = PanelSelection{};
        g_screen_state = held_screen_;
        g_game_facts = held_facts_;
        EconomyTest::TearDown();
    }
    // The local lord's page of a building, as if screen 16 had just been entered.
    void show_page(int32_t page, int32_t building) {
        g_panel_selection.building = building;
        g_screen_state.screen = SCREEN_GAME_INFO;
        publish_game_facts();
        g_screen_state.sub_screen = page;
        g_screen_state.info_page = page;
        panel_enter(SCREEN_GAME_INFO);
    }
    void run_tick() {
        ++tick_counter;
        s.run_due_chores();
    }
    int32_t waiting() const { return s.ring.pending_by_slot[1]; }
    int32_t field(LordPanelField f) { return lord_panel_field(lord1, f); }

    NetSession& s = g_net_session;
    ScreenState held_screen_;
    GameFacts held_facts_{};
    int32_t held_words_[7] = {};
    int32_t held_flags_[9] = {};
};

// ---------------------------------------------------------------------------
// Recruiting.

TEST_F(ControlPanelTest, RecruitChecksGoldGoodsAndHorses) {
    struct Case {
        const char* what;
        int32_t type, gold;
        std::initializer_list<int32_t> goods;
        int32_t horses, expected;
    };
    const Case cases[] = {
        {"archer with 11 gold", PERSON_ARCHER, 11, {GOOD_BOWS}, 0, 0},
        {"archer with 12 gold and no bow", PERSON_ARCHER, 12, {}, 0, 0},
        {"archer with 12 gold and a bow", PERSON_ARCHER, 12, {GOOD_BOWS}, 0, 1},
        {"spearman with 8 gold", PERSON_SPEARMAN, 8, {GOOD_SPEARS}, 0, 1},
        {"crossbowman without leather armour", PERSON_CROSSBOWMAN, 20, {GOOD_CROSSBOWS}, 0, 0},
        {"crossbowman", PERSON_CROSSBOWMAN, 20, {GOOD_CROSSBOWS, GOOD_LEATHER_ARMOUR}, 0, 1},
        {"swordsman with 39 gold", PERSON_SWORDSMAN, 39, {GOOD_SWORDS, GOOD_METAL_ARMOUR}, 0, 0},
        {"knight without a horse", PERSON_KNIGHT, 40, {GOOD_SWORDS, GOOD_METAL_ARMOUR}, 0, 0},
        {"knight with a horse", PERSON_KNIGHT, 40, {GOOD_SWORDS, GOOD_METAL_ARMOUR}, 1, 1},
        {"a type the barracks does not train", PERSON_ENGINEER, 1000, {}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(lord1.goods, 0, sizeof lord1.goods);
        lord1.goods[GOOD_GOLD] = c.gold;
        for (int32_t g : c.goods) lord1.goods[g] = 1;
        lord1.free_horses = static_cast<int16_t>(c.horses);
        EXPECT_EQ(recruit_check(c.type), c.expected);
    }
}

TEST_F(ControlPanelTest, TheScenarioDecidesWhichTroopsAndGoodsTheBarracksOffers) {
    // Mission 29 allows archers, spearmen and macemen: their weapons and the
    // macemen's leather armour follow; crossbows, pikes, swords, metal armour
    // and horses do not.
    GameBlock& g = g_lords_state.game;
    mission_feature_rows(29, g.map_option_flags, g.derived_flags);
    lord1.goods[GOOD_GOLD] = 1000;
    for (int32_t good = GOOD_BOWS; good <= GOOD_METAL_ARMOUR; ++good) lord1.goods[good] = 5;
    lord1.free_horses = 3;
    const struct {
        int32_t type, expected;
    } troops[] = {{PERSON_ARCHER, 1},  {PERSON_CROSSBOWMAN, 2}, {PERSON_SPEARMAN, 1}, {PERSON_PIKEMAN, 2},
                  {PERSON_MACEMAN, 1}, {PERSON_SWORDSMAN, 2},   {PERSON_KNIGHT, 2}};
    for (const auto& t : troops) EXPECT_EQ(recruit_check(t.type), t.expected) << "type " << t.type;
    const struct {
        int32_t good;
        bool allowed;
    } stocks[] = {{GOOD_BOWS, true},           {GOOD_CROSSBOWS, false},    {GOOD_SPEARS, true},
                  {GOOD_PIKES, false},         {GOOD_MACES, true},         {GOOD_SWORDS, false},
                  {GOOD_LEATHER_ARMOUR, true}, {GOOD_METAL_ARMOUR, false}, {-1, false}};
    for (const auto& st : stocks) EXPECT_EQ(scenario_allows_stock(st.good), st.allowed) << "good " << st.good;
    // Goods outside the armoury's buttons are not the scenario's to refuse.
    EXPECT_TRUE(scenario_allows_stock(GOOD_GOLD));
    // A refused type stays refused whatever the lord holds, and the page's
    // copy of the checks says so.
    const int32_t barracks = building(BUILDING_BARRACKS_WOOD, 1, 130, 110);
    show_page(PAGE_BARRACKS, barracks);
    recruit_refresh();
    EXPECT_EQ(g_panel_state.recruit_check[PERSON_KNIGHT - PERSON_ARCHER], 2);
    EXPECT_EQ(g_panel_state.recruit_check[PERSON_ARCHER - PERSON_ARCHER], 1);
    person(1, PERSON_PEASANT);
    recruit_action(PERSON_KNIGHT);
    EXPECT_EQ(waiting(), 0);
}

TEST_F(ControlPanelTest, ARecruitButtonQueuesOnlyWhatThePersonTableWouldAllow) {
    const int32_t barracks = building(BUILDING_BARRACKS_WOOD, 1, 130, 110);
    show_page(PAGE_BARRACKS, barracks);
    lord1.goods[GOOD_GOLD] = 12;
    lord1.goods[GOOD_BOWS] = 1;
    // Gold and a bow, but no peasant to take them up: nothing is sent.
    recruit_refresh();
    EXPECT_EQ(g_panel_state.recruit_check[0], 1);
    recruit_action(PERSON_ARCHER);
    EXPECT_EQ(waiting(), 0);
    person(1, PERSON_PEASANT);
    recruit_action(PERSON_ARCHER);
    EXPECT_EQ(waiting(), 1);
    EXPECT_EQ(g_panel_state.last_recruit_type, PERSON_ARCHER);
}

// ---------------------------------------------------------------------------
// The market.

TEST_F(ControlPanelTest, MarketRefusalCodes) {
    lords.set_default_market_prices();
    for (int32_t g : MARKET_ORDER) lords.game.market_flags[g] = 1;
    lord1.goods[GOOD_GOLD] = 1000;
    EXPECT_EQ(market_panel_refusal(1, 0, GOOD_STONE), -1) << "no tradepost: refused without a message";
    building(BUILDING_TRADEPOST, 1, 130, 110);
    EXPECT_EQ(market_panel_refusal(1, 0, GOOD_STONE), 6) << "no stockpile";
    EXPECT_EQ(market_panel_refusal(1, 0, GOOD_BREAD), 5) << "no granary";
    EXPECT_EQ(market_panel_refusal(1, 0, GOOD_SWORDS), 7) << "no armoury";
    EXPECT_EQ(market_panel_refusal(1, 1, GOOD_IRON), 2) << "nothing to sell";
    building(BUILDING_GOODS_YARD, 1, 140, 110);
    table.store_goods(1, GOOD_WOOD, 1);  // the only pile holds wood
    EXPECT_EQ(market_panel_refusal(1, 0, GOOD_STONE), 9) << "stockpile full";
    lord1.goods[GOOD_GOLD] = 19;
    EXPECT_EQ(market_panel_refusal(1, 0, GOOD_WOOD), 1) << "gold below five units";
    lord1.goods[GOOD_GOLD] = 20;
    EXPECT_EQ(market_panel_refusal(1, 1, GOOD_WOOD), 0);

    // The trade page's buttons: a refusal sets the message and sends nothing.
    show_page(PAGE_MARKET_TRADE, 0);
    lord_panel_field(lord1, LORD_PANEL_MARKET_GOOD) = GOOD_STONE;
    buy_sell_action(0);
    EXPECT_EQ(field(LORD_PANEL_MARKET_MESSAGE), 1);
    EXPECT_EQ(waiting(), 0);
    lord_panel_field(lord1, LORD_PANEL_MARKET_GOOD) = GOOD_WOOD;
    buy_sell_action(1);
    EXPECT_EQ(field(LORD_PANEL_MARKET_MESSAGE), 0);
    EXPECT_EQ(waiting(), 1);
    run_tick();
    EXPECT_EQ(lord1.goods[GOOD_WOOD], 0);
    EXPECT_EQ(lord1.goods[GOOD_GOLD], 20 + lords.market_sell_price_per_unit(GOOD_WOOD));
}

// Bows bought with a marketplace and no armoury: the trade page holds the
// armoury message (7, the panel line 15) and no trade is sent; with an
// armoury the same click sends the trade.
TEST_F(ControlPanelTest, BuyingWeaponsWithoutAnArmourySaysSo) {
    lords.set_default_market_prices();
    for (int32_t g : MARKET_ORDER) lords.game.market_flags[g] = 1;
    lord1.goods[GOOD_GOLD] = 1000;
    building(BUILDING_TRADEPOST, 1, 130, 110);
    show_page(PAGE_MARKET_TRADE, 0);
    lord_panel_field(lord1, LORD_PANEL_MARKET_GOOD) = GOOD_BOWS;
    buy_sell_action(0);
    EXPECT_EQ(field(LORD_PANEL_MARKET_MESSAGE), 7);
    EXPECT_EQ(waiting(), 0);
    building(BUILDING_ARMOURY, 1, 140, 110);
    buy_sell_action(0);
    EXPECT_EQ(field(LORD_PANEL_MARKET_MESSAGE), 0);
    EXPECT_EQ(waiting(), 1);
}

// ---------------------------------------------------------------------------
// The receivers.

TEST_F(ControlPanelTest, ReceiversRefuseStaleSerialsForeignBuildingsAndValuesOutOfRange) {
    const int32_t fletcher = build_live(BUILDING_FLETCHER, 1, 150, 150);
    const int32_t theirs = build_live(BUILDING_FLETCHER, 2, 160, 150);
    const int32_t gate = build_live(BUILDING_GATE_WOOD, 1, 170, 150);
    const int32_t cage = build_live(BUILDING_DOG_CAGE, 1, 180, 150);
    const int32_t serial = at(fletcher).serial;
    lord1.tax_level = 3;
    lord1.ration_level = 2;
    const int16_t their_product = at(theirs).chosen_product;
    const int16_t own_product = at(fletcher).chosen_product;
    struct Case {
        const char* what;
        int32_t result;
    };
    const Case refused[] = {
        {"tax level 10", set_lord_tax_level(1, 10)},
        {"tax level -1", set_lord_tax_level(1, -1)},
        {"tax for no lord", set_lord_tax_level(9, 4)},
        {"ration level 5", set_lord_ration_level(1, 5)},
        {"a stale serial", apply_building_choice(1, fletcher, 18, serial + 1)},
        {"another lord's workshop", apply_building_choice(1, theirs, 18, at(theirs).serial)},
        {"a product the fletcher does not make", apply_building_choice(1, fletcher, 21, serial)},
        {"a slot past the table", apply_building_choice(1, 5000, 17, serial)},
        {"a gate state 12", apply_gate_open_close(1, gate, 12, at(gate).serial)},
        {"a gate with a stale serial", apply_gate_open_close(1, gate, 11, at(gate).serial + 1)},
        {"a drawbridge setting on a gate", apply_drawbridge_setting(1, gate, 10, at(gate).serial)},
        {"a good past the table", apply_market_trade(1, 0, 25)},
        {"a sell flag of 2", apply_market_trade(1, 2, GOOD_WOOD)},
        {"work switch of type 0", apply_toggle_building_type(1, 0)},
        {"work switch past the switch bytes", apply_toggle_building_type(1, 100)},
        {"dogs of a stale cage", apply_release_dogs(1, cage, at(cage).serial + 1)},
        {"dogs of another lord's cage", apply_release_dogs(2, cage, at(cage).serial)},
        {"repair of another lord's building", apply_repair_building(2, gate, 0, 0, at(gate).serial)},
        {"a troop type the barracks does not train", apply_recruit(1, PERSON_MONK)},
        {"ammunition for no person", apply_buy_engine_ammunition(1, 0)},
    };
    for (const Case& c : refused) EXPECT_EQ(c.result, 0) << c.what;
    EXPECT_EQ(lord1.tax_level, 3);
    EXPECT_EQ(lord1.ration_level, 2);
    EXPECT_EQ(at(fletcher).chosen_product, own_product);
    EXPECT_EQ(at(theirs).chosen_product, their_product);
    EXPECT_EQ(at(gate).gate_command, 0);
    EXPECT_EQ(at(cage).type, BUILDING_DOG_CAGE) << "the cage still stands";
    EXPECT_EQ(lord1.type_options[1], 0);

    // And what they take.
    EXPECT_EQ(set_lord_tax_level(1, 9), 1);
    EXPECT_EQ(lord1.tax_level, 9);
    EXPECT_EQ(apply_building_choice(1, fletcher, 18, serial), 1);
    EXPECT_EQ(at(fletcher).chosen_product, 18);
    EXPECT_EQ(apply_gate_open_close(1, gate, 11, at(gate).serial), 1);
    EXPECT_EQ(at(gate).gate_command, 11);
    EXPECT_EQ(at(gate).gate_timer, 600);
    EXPECT_EQ(apply_toggle_building_type(1, BUILDING_FLETCHER), 1);
    EXPECT_EQ(lord1.type_options[BUILDING_FLETCHER], 1);
    EXPECT_EQ(at(fletcher).workers_off, 1);
}

TEST_F(ControlPanelTest, EngineAmmunitionOnlyForTheLordsOwnEngine) {
    lord1.goods[GOOD_STONE] = 30;
    const int32_t theirs = person(2, PERSON_CATAPULT);
    const int32_t archer = person(1, PERSON_ARCHER);
    const int32_t own = person(1, PERSON_CATAPULT);
    EXPECT_EQ(apply_buy_engine_ammunition(1, theirs), 0);
    EXPECT_EQ(apply_buy_engine_ammunition(1, archer), 0);
    const int16_t before = chimp(own).ammunition;
    lord1.goods[GOOD_STONE] = 9;
    EXPECT_EQ(apply_buy_engine_ammunition(1, own), 0) << "ten stone are needed";
    EXPECT_EQ(chimp(own).ammunition, before);
}

TEST_F(ControlPanelTest, DogsRepairsAndDrawbridgesAtTheirTick) {
    const int32_t cage = building(BUILDING_DOG_CAGE, 1, 150, 150);
    EXPECT_EQ(apply_release_dogs(1, cage, at(cage).serial), 1);
    EXPECT_EQ(at(cage).state, STRUCTURE_FREE) << "the cage is gone";
    int32_t dogs = 0;
    for (const Chimp& c : g_chimp_manager.slots)
        if (c.status != 0 && c.type == PERSON_CAGE_DOG) {
            ++dogs;
            EXPECT_EQ(c.player, 0) << "the dogs belong to no lord";
        }
    EXPECT_EQ(dogs, 4);

    const int32_t bridge = building(BUILDING_DRAWBRIDGE, 1, 160, 150);
    EXPECT_EQ(apply_drawbridge_setting(1, bridge, 11, at(bridge).serial), 1);
    EXPECT_EQ(at(bridge).bridge_command, 11);

    const int32_t tower = building(BUILDING_TOWER_1, 1, 170, 150);
    at(tower).hit_points = static_cast<int16_t>(at(tower).max_hit_points / 2);
    ASSERT_NE(table.structure_repair_cost(tower), 0);
    const int32_t wood = table.repair_wood, stone = table.repair_stone;
    lord1.goods[GOOD_WOOD] = wood;
    lord1.goods[GOOD_STONE] = stone > 0 ? stone - 1 : 0;
    if (stone > 0) {
        EXPECT_EQ(apply_repair_building(1, tower, 0, 0, at(tower).serial), 0) << "a stone short";
        EXPECT_LT(at(tower).hit_points, at(tower).max_hit_points);
    }
}

// ---------------------------------------------------------------------------
// The page frame.

// Every frame a page is drawn on a cleared panel: nothing that the back
// surface held before (the page before it, the game view's panel with its
// build tabs and date, the page's own last numbers) is left anywhere in the
// panel's layout rectangle, (0, 406)-(799, 599), or (0, 405) on the
// barracks page.
TEST_F(ControlPanelTest, APageFrameLeavesNothingOfWhatWasDrawnBefore) {
    test::ScriptedHost host;
    set_host(&host);
    g_display.create_display("test");
    Display& d = g_display;
    ASSERT_NE(d.back_pixels, nullptr);
    set_layout_origin(SCREEN_GAME_INFO);
    const int32_t keep = building(BUILDING_KEEP_1, 1, 150, 150);
    const int32_t granary = building(BUILDING_GRANARY, 1, 170, 150);
    const int32_t barracks = building(BUILDING_BARRACKS_STONE, 1, 190, 150);
    struct Case {
        int32_t page, building, top;
    };
    for (const Case& c :
         {Case{PAGE_KEEP, keep, 406}, Case{PAGE_GRANARY, granary, 406}, Case{PAGE_BARRACKS, barracks, 405},
          Case{PAGE_MARKET_TRADE, 0, 406}, Case{PAGE_REPORT_MENU, 0, 406}, Case{PAGE_REPORT_POPULARITY, 0, 406},
          Case{PAGE_REPORT_FEAR, 0, 406}}) {
        SCOPED_TRACE(c.page);
        show_page(c.page, c.building);
        std::vector<uint16_t> drawn[2];
        const uint16_t before[2] = {0x1234, 0x6B5A};
        for (int32_t k = 0; k < 2; ++k) {
            std::fill(d.back_pixels, d.back_pixels + d.width * d.height, before[k]);
            panel_draw_page();
            for (int32_t y = d.layout_y + c.top; y < d.layout_y + 600; ++y)
                for (int32_t x = d.layout_x; x < d.layout_x + 800; ++x)
                    drawn[k].push_back(d.back_pixels[y * d.width + x]);
        }
        EXPECT_EQ(drawn[0], drawn[1]);
        EXPECT_EQ(std::count(drawn[0].begin(), drawn[0].end(), before[0]), 0);
    }
    g_display.shutdown_display();
    set_host(nullptr);
}

// ---------------------------------------------------------------------------
// The page copies.

TEST_F(ControlPanelTest, ARefusedCommandLeavesThePageShowingTheWorldsValue) {
    const int32_t fletcher = building(BUILDING_FLETCHER, 1, 150, 150);
    panel_option_flags[0] = 1;
    show_page(PAGE_FLETCHER, fletcher);
    const int16_t chosen = at(fletcher).chosen_product;
    ASSERT_EQ(chosen, GOOD_BOWS);
    EXPECT_EQ(field(LORD_PANEL_PRODUCT), chosen);
    building_choice_action(18);
    EXPECT_EQ(field(LORD_PANEL_PRODUCT), 18) << "shown at once";
    panel_follow_world(0);
    EXPECT_EQ(field(LORD_PANEL_PRODUCT), 18) << "while the command waits";
    // The workshop is pulled down and another takes its slot before the tick.
    at(fletcher).serial += 1000;
    run_tick();
    EXPECT_EQ(at(fletcher).chosen_product, chosen);
    EXPECT_EQ(s.ring.dropped_chore_count, 1);
    panel_follow_world(0);
    EXPECT_EQ(field(LORD_PANEL_PRODUCT), chosen) << "the world's value again";
    panel_option_flags[0] = 0;
}

TEST_F(ControlPanelTest, TheTaxSliderSendsItsLevelOnceAndTheKeepPageFollows) {
    const int32_t keep = building(BUILDING_KEEP_1, 1, 100, 100);
    lord1.tax_level = 3;
    show_page(PAGE_KEEP, keep);
    EXPECT_EQ(field(LORD_PANEL_TAX_LEVEL), 3);
    int32_t value = 7;
    tax_slider(0, SLIDER_DRAGGED, nullptr, nullptr, &value);
    tax_apply_action();
    tax_apply_action();
    EXPECT_EQ(waiting(), 1) << "one command for one change";
    EXPECT_EQ(field(LORD_PANEL_SENT_TAX_LEVEL), 7);
    EXPECT_NE(field(LORD_PANEL_CHANGE_TIME), 0);
    run_tick();
    EXPECT_EQ(lord1.tax_level, 7);
    value = 42;
    tax_slider(0, SLIDER_DRAGGED, nullptr, nullptr, &value);
    EXPECT_EQ(field(LORD_PANEL_TAX_LEVEL), 9) << "the slider keeps to 0..9";
    tax_step_action(-2);
    EXPECT_EQ(field(LORD_PANEL_TAX_LEVEL), 9);
    // Someone else's command set the level: the page follows when idle.
    tax_slider(0, SLIDER_DRAGGED, nullptr, nullptr, &(value = 7));
    lord1.tax_level = 2;
    panel_follow_world(0);
    EXPECT_EQ(field(LORD_PANEL_TAX_LEVEL), 2);
}

// The gatehouse's page shows the gate as it stands, by its buttons: Close
// (10, style 128, frames 41 and 42 of collection 46) is drawn pressed while
// the gate shuts or stands shut, Open (11, style 129, frames 43 and 44)
// while it opens or stands open, the command it has yet to take before
// either (a command it took is gone from it). The drawbridge's page
// (styles 126, 127: the same frames) follows its bridge alike. Each frame
// of the stand-in collection is a square of its own colour, so the pixel
// drawn tells the frame. The page opens on the gate's state also while a
// command of the player waits.
TEST_F(ControlPanelTest, TheGatePagesPressTheButtonOfTheStateTheGateIsIn) {
    test::ScriptedHost host;
    set_host(&host);
    g_display.create_display("test");
    SpriteStore& store = g_sprite_store;
    store.init_sprite_store(1u << 20, PICTURE_AREA_BYTES);
    store.reset_screen_clip();
    test::Gm1File art;
    art.add_squares(50, [](int32_t f) { return static_cast<uint16_t>(0x0400 + 3 * f); });
    const std::vector<uint8_t> bytes = art.bytes();
    ASSERT_TRUE(store.load_gm1_bytes(46, bytes.data(), bytes.size()));
    g_cursor_set.mouse_x = g_cursor_set.mouse_y = -100;
    Display& d = g_display;
    // The colour each frame draws, and the frame a button draws.
    const auto colour = [&](int32_t frame) {
        store.draw_target = 0;
        store.draw_image(46, frame, 10, 10);
        return d.back_pixels[10 * d.width + 10];
    };
    const auto frame_drawn = [&](void (*draw)(int32_t), int32_t id, int32_t style) {
        current_control = CurrentControl{};
        current_control.sprite_index = style;
        current_control.x = 300;
        current_control.y = 300;
        draw(id);
        const uint16_t px = d.back_pixels[300 * d.width + 300];
        for (int32_t f = 41; f <= 44; ++f)
            if (colour(f) == px) return f;
        return 0;
    };
    const int32_t gate = building(BUILDING_GATE_MAIN, 1, 150, 150);
    const int32_t bridge = building(BUILDING_DRAWBRIDGE, 1, 170, 150);
    struct Case {
        const char* what;
        uint8_t state, command;
        int32_t close_frame, open_frame;
    };
    const Case cases[] = {
        {"open", GATE_OPEN, GATE_COMMAND_NONE, 41, 44},
        {"opening", GATE_OPENING, GATE_COMMAND_NONE, 41, 44},
        {"closing", GATE_CLOSING, GATE_COMMAND_NONE, 42, 43},
        {"shut", GATE_CLOSED, GATE_COMMAND_NONE, 42, 43},
        {"open, to close", GATE_OPEN, GATE_COMMAND_CLOSE, 42, 43},
        {"shut, to open", GATE_CLOSED, GATE_COMMAND_OPEN, 41, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        at(gate).gate_state = c.state;
        at(gate).gate_command = c.command;
        show_page(PAGE_GATEHOUSE, gate);
        panel_follow_world(0);
        EXPECT_EQ(frame_drawn(draw_gate_button, 10, 128), c.close_frame) << "Close";
        EXPECT_EQ(frame_drawn(draw_gate_button, 11, 129), c.open_frame) << "Open";
        at(bridge).bridge_state = c.state;
        at(bridge).bridge_command = c.command;
        show_page(PAGE_DRAWBRIDGE, bridge);
        panel_follow_world(0);
        EXPECT_EQ(frame_drawn(draw_drawbridge_button, 10, 126), c.close_frame) << "the bridge's Close";
        EXPECT_EQ(frame_drawn(draw_drawbridge_button, 11, 127), c.open_frame) << "the bridge's Open";
    }
    // A command of the player waits (the tax): the page opens on the shut
    // gate all the same.
    at(gate).gate_state = GATE_CLOSED;
    at(gate).gate_command = GATE_COMMAND_NONE;
    lord_panel_field(lord1, LORD_PANEL_GATE) = 11;
    s.ring.chore_params[0] = 4;
    ASSERT_EQ(s.queue_chore(CHORE_SET_TAX), 1);
    show_page(PAGE_GATEHOUSE, gate);
    panel_follow_world(0);
    EXPECT_EQ(frame_drawn(draw_gate_button, 10, 128), 42);
    // Its Open clicked: Open pressed at once.
    gate_action(11);
    EXPECT_EQ(frame_drawn(draw_gate_button, 11, 129), 44);
    EXPECT_EQ(frame_drawn(draw_gate_button, 10, 128), 41);
    current_control = CurrentControl{};
    g_cursor_set = CursorSet{};
    store.init_sprite_store(1u << 20, PICTURE_AREA_BYTES);
    g_display.shutdown_display();
    set_host(nullptr);
}

// ---------------------------------------------------------------------------
// What the pages show.

TEST_F(ControlPanelTest, CountersShowTheirValuesScaledByTwentyFive) {
    struct Case {
        const char* what;
        int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {"tax level 2 without gold", tax_popularity_effect(2, 50, 0), "+1"},
        {"tax level 2 with gold", tax_popularity_effect(2, 50, 10), "+3"},
        {"tax level 9", tax_popularity_effect(9, 50, 10), "-16"},
        {"tax without people", tax_popularity_effect(9, 0, 10), "0"},
        {"rations 4", ration_popularity_effect(4, 50, 10), "+4"},
        {"rations 3", ration_popularity_effect(3, 50, 10), "+8"},
        {"no food", ration_popularity_effect(3, 50, 0), "-8"},
        {"four kinds of food", food_variety_effect(4), "+3"},
        {"one kind of food", food_variety_effect(1), "0"},
        {"ale at 50 %", coverage_band(50), "+2"},
        {"ale at 24 %", coverage_band(24), "0"},
        {"ale at 100 %", coverage_band(100), "+4"},
    };
    for (const Case& c : cases) EXPECT_STREQ(panel_counter_text(c.value, 0).text, c.text) << c.what;
    EXPECT_EQ(next_coverage_band(50), 75);
    EXPECT_EQ(next_coverage_band(74), 75);
    EXPECT_EQ(next_coverage_band(75), 100);
}

TEST_F(ControlPanelTest, TheGranarysFoodBarIsCutAtItsValuesColumn) {
    // x < 39 + value x 162 / 12,000: the bar's first eight columns (31..38)
    // always show, the whole 162 more at 12,000.
    const struct {
        int32_t value, clip_x;
    } cases[] = {{0, 39}, {74, 39}, {75, 40}, {6000, 120}, {11999, 200}, {12000, 201}, {50000, 201}, {-300, 39}};
    for (const auto& c : cases) EXPECT_EQ(food_bar_clip_x(c.value), c.clip_x) << c.value;
}

TEST_F(ControlPanelTest, AdviceAndBandsOfThePagesAndReports) {
    EXPECT_EQ(tax_change_advice_line(0), 30);
    EXPECT_EQ(tax_change_advice_line(1), 30);
    EXPECT_EQ(tax_change_advice_line(4), 33);
    EXPECT_EQ(tax_change_advice_line(5), 33);
    EXPECT_EQ(tax_change_advice_line(9), 37);
    EXPECT_EQ(popularity_advice_line(10000), 9);
    EXPECT_EQ(popularity_advice_line(5999), 12);
    EXPECT_EQ(popularity_advice_line(99), 16);
    EXPECT_EQ(popularity_band_text(4000), 7);
    EXPECT_EQ(popularity_band_text(5900), 7);
    EXPECT_EQ(popularity_band_text(0), 2);
    EXPECT_EQ(fear_band_text(3), 18);
    EXPECT_EQ(fear_band_text(-5), 14);
    EXPECT_EQ(population_axis_start(320), 1);
    EXPECT_EQ(population_axis_start(200), 0);
    EXPECT_EQ(population_graph_scale(51).top, 100);
}

TEST_F(ControlPanelTest, MillStatusShowsTheLowestWorkerCode) {
    const int32_t mill = building(BUILDING_MILL, 1, 150, 150);
    at(mill).workers_wanted = 3;
    at(mill).workers_present = 3;
    worker(mill, PERSON_MILLER, 0, 1);
    worker(mill, PERSON_MILLER, 1, 8);
    worker(mill, PERSON_MILLER, 2, 3);
    EXPECT_EQ(mill_status_item(at(mill)), 4);
    EXPECT_EQ(building_status_item(at(mill)), -1);
    at(mill).workers_missing = 2;
    EXPECT_EQ(building_status_item(at(mill)), 6);
}

// The status line's steps in their order: a building closed to work (its
// may-work word 0) stands idle (18, 9) before the work switch (18, 7) and
// the missing workers are looked at.
TEST_F(ControlPanelTest, AClosedBuildingStandsIdleBeforeAnythingElseIsSaid) {
    const int32_t quarry = building(BUILDING_QUARRY, 1, 150, 150);
    Structure& q = at(quarry);
    q.workers_wanted = 3;
    q.workers_present = 1;
    q.workers_missing = 2;
    struct Case {
        const char* what;
        int16_t may_work;
        uint8_t off;
        int32_t item;
    } cases[] = {
        {"closed, switched off, two missing", 0, 1, 9},
        {"closed, two missing", 0, 0, 9},
        {"open, switched off", 1, 1, 7},
        {"open, two missing of three with one there", 1, 0, 6},
    };
    for (const Case& c : cases) {
        q.may_work = c.may_work;
        q.workers_off = c.off;
        EXPECT_EQ(building_status_item(q), c.item) << c.what;
    }
    // A building that wants no workers says nothing, closed or not.
    q.workers_wanted = 0;
    q.may_work = 0;
    EXPECT_EQ(building_status_item(q), -1);
}

TEST_F(ControlPanelTest, ThePopularityReportAddsUpToTheWeeksChange) {
    give_castle(1);
    lord1.population = 100;
    lord1.housing = 100;
    lord1.popularity = 5000;
    lord1.food_kinds_available = 2;
    lord1.food_kinds_eaten = 3;
    lord1.ration_level = 3;
    lord1.tax_level = 5;
    lord1.goods[GOOD_GOLD] = 100;
    lord1.crowding = 130;
    lord1.entertainment_present = 1;
    lord1.religion_coverage = 100;
    lord1.fear_factor = -2;
    lord1.popularity_modifiers[1] = 4;
    lord_panel_field(lord1, LORD_PANEL_TAX_LEVEL) = 5;
    lords.game.new_week = 1;
    lords.update_popularity();
    lords.game.new_week = 0;
    const PopularityFactors f = popularity_report_factors(1);
    EXPECT_EQ(f.total, lord1.popularity - lord1.popularity_before_update);
    EXPECT_EQ(f.food, 250);
    EXPECT_EQ(f.tax, -100);
    EXPECT_EQ(f.crowding, -100);
    EXPECT_EQ(f.fear, -50);
    EXPECT_EQ(f.extra[0], 400);
    // The wolves' effect (the lord's second countdown, -75) is the report's
    // fourth event line: marriage, jester, plague, wolves, bandits, fire.
    EXPECT_EQ(f.extra[4], -75) << "the wolves' effect";
    EXPECT_EQ(f.extra_count, 2);

    // No people: food, tax and crowding count nothing on the report.
    lord1.population = 0;
    const PopularityFactors none = popularity_report_factors(1);
    EXPECT_EQ(none.food, 0);
    EXPECT_EQ(none.tax, 0);
    EXPECT_EQ(none.crowding, 0);
}

TEST_F(ControlPanelTest, TheArmyCountTakesTheLordsPeopleByType) {
    person(1, PERSON_ARCHER);
    person(1, PERSON_ARCHER);
    person(1, PERSON_ENGINEER);
    person(2, PERSON_ARCHER);
    count_army_by_type();
    EXPECT_EQ(g_panel_state.army_counts[PERSON_ARCHER], 2);
    EXPECT_EQ(g_panel_state.army_counts[PERSON_ENGINEER], 1);
    EXPECT_EQ(g_panel_state.army_counts[PERSON_SPEARMAN], 0);
}

TEST_F(ControlPanelTest, TheFoodReportReturnsToTheGranaryItWasOpenedFrom) {
    const int32_t granary = building(BUILDING_GRANARY, 1, 130, 110);
    show_page(PAGE_GRANARY, granary);
    g_panel_state.food_report_origin = PAGE_GRANARY;
    g_screen_state.sub_screen = PAGE_REPORT_FOOD;
    switch_report_page(PAGE_REPORT_MENU);
    EXPECT_EQ(g_screen_state.info_page, PAGE_GRANARY);
    g_panel_state.food_report_origin = PAGE_REPORT_MENU;
    switch_report_page(PAGE_REPORT_MENU);
    EXPECT_EQ(g_screen_state.info_page, PAGE_REPORT_MENU);
    // In a networked game the food switches do not move.
    s.networked = 1;
    toggle_food_switch(0);
    EXPECT_EQ(lord1.granary_switches[0], 0);
    s.networked = 0;
    toggle_food_switch(0);
    EXPECT_EQ(lord1.granary_switches[0], 1);
}

TEST_F(ControlPanelTest, PagesOpenWithWhatTheyHave) {
    // A barracks has neither sketch nor video: no picture, the radar stays.
    const int32_t barracks = building(BUILDING_BARRACKS_WOOD, 1, 130, 110);
    show_page(PAGE_BARRACKS, barracks);
    EXPECT_EQ(g_panel_state.sketch_loaded, 0);
    EXPECT_EQ(g_panel_selection.video_started, 0);
    EXPECT_EQ(g_panel_state.recruit_ready, 1);

    // A person page whose person is gone returns to the game view at once.
    const int32_t p = person(1, PERSON_WOODCUTTER);
    g_panel_selection.chimp = p;
    g_screen_state.sub_screen = PAGE_PERSON;
    g_chimp_manager.slots[p] = Chimp{};
    g_screen_state.requested_screen = 0;
    draw_person_page();
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);

    // The dog cage's button hides as soon as it is clicked.
    const int32_t cage = building(BUILDING_DOG_CAGE, 1, 150, 150);
    show_page(PAGE_DOG_CAGE, cage);
    EXPECT_EQ(lord_dogs_released(lord1), 0);
    release_dogs_action(0);
    EXPECT_EQ(lord_dogs_released(lord1), 1);
    EXPECT_EQ(waiting(), 1);
}

TEST_F(ControlPanelTest, FourExtraFactorsMakeASecondPopularitySubPage) {
    g_screen_state.screen = SCREEN_GAME_INFO;
    publish_game_facts();
    g_screen_state.sub_screen = PAGE_REPORT_POPULARITY;
    lord1.entertainment_present = 1;
    lord1.modifier_terms[0] = -150;
    draw_report_page(PAGE_REPORT_POPULARITY);
    EXPECT_EQ(g_panel_state.popularity_subpages, 1) << "two extra factors fit the first page";
    lord1.modifier_terms[3] = 50;
    lord1.modifier_terms[5] = -25;
    g_panel_state.report_subpage = 1;
    draw_report_page(PAGE_REPORT_POPULARITY);
    EXPECT_EQ(g_panel_state.popularity_subpages, 2);
    EXPECT_EQ(g_panel_state.report_subpage, 1);
    lord1.modifier_terms[3] = lord1.modifier_terms[5] = 0;
    draw_report_page(PAGE_REPORT_POPULARITY);
    EXPECT_EQ(g_panel_state.report_subpage, 0) << "a sub-page that went away";
}

TEST_F(ControlPanelTest, FileNamesOfPagesAndPortraits) {
    EXPECT_STREQ(building_help_stem(BUILDING_WOODCUTTERS_HUT), "st03_woodcutters_hut");
    EXPECT_STREQ(building_help_stem(9), "st08_barracks");
    EXPECT_STREQ(building_help_stem(27), "");
    EXPECT_STREQ(building_sketch_name(8), "") << "a barracks has no sketch";
    EXPECT_STREQ(building_sketch_name(72), "keep_sketch.tgx");
    char name[48];
    person_portrait_name(3, name, sizeof name);
    EXPECT_STREQ(name, "chimp03_woodcutter.tgx");
    person_portrait_name(38, name, sizeof name);
    EXPECT_STREQ(name, "chimp00_null.tgx");
    EXPECT_STREQ(person_sketch_name(PERSON_PEASANT), "null_chimp_sketch.tgx");
    struct Speech {
        int32_t thought;
        bool female;
        const char* name;
    };
    for (const Speech& c :
         {Speech{1, false, "Peasant_Male1.wav"}, Speech{59, false, "Null.wav"}, Speech{60, false, "Peasant_Male59.wav"},
          Speech{73, true, "Peasant_Female71.wav"}, Speech{98, false, "Peasant_Male95.wav"},
          Speech{103, false, "Peasant_Male99.wav"}, Speech{124, true, "Peasant_Female120.wav"},
          Speech{125, false, "Null.wav"}, Speech{0, false, "Null.wav"}}) {
        person_speech_name(c.thought, c.female, name, sizeof name);
        EXPECT_STREQ(name, c.name) << c.thought;
    }
}

// A value that follows its label on a report line is drawn after the
// label, a few pixels on, never back over the start of the line: the
// religion report's blessed count and the army report's tally, drawn with
// glyphs of the test's own (font 18: 3 pixels wide, advance 4) and labels
// of a known width.
TEST_F(ControlPanelTest, AReportValueFollowsItsLabel) {
    test::TextFixture glyphs;
    const auto held_texts = std::make_unique<TextSystem>(g_text_system);
    struct Restore {
        const TextSystem& held;
        ~Restore() { g_text_system = held; }
    } restore{*held_texts};
    g_text_system.sprites = &glyphs.store;
    g_text_system.set_up_fonts();
    // Every label of group 82 is "Label" (5 glyphs, 20 pixels); the titles
    // are blanks (the table's strings are never empty).
    std::vector<std::vector<std::u16string>> groups(83);
    for (int32_t k = 0; k < 40; ++k) groups[82].emplace_back(k >= 1 && k <= 8 ? u" " : u"Label");
    for (int32_t k = 0; k < 20; ++k) groups[14].emplace_back(u" ");
    const std::vector<uint8_t> table = test::text_table_bytes(groups);
    ASSERT_EQ(g_text_system.load_text_table_bytes(table.data(), table.size()), 1);
    g_screen_state.screen = SCREEN_GAME_INFO;
    publish_game_facts();
    lord1.blessed_count = 88;
    lord1.troops_previous = 77;
    struct Case {
        const char* report;
        int32_t page, army_mode, label_x, y;
    };
    for (const Case& c :
         {Case{"religion", PAGE_REPORT_RELIGION, 0, 220, 470}, Case{"army", PAGE_REPORT_ARMY, 1, 116, 472}}) {
        SCOPED_TRACE(c.report);
        glyphs.fx.clear(0);
        g_panel_state.army_report_mode = c.army_mode;
        g_screen_state.sub_screen = c.page;
        draw_report_page(c.page);
        // A glyph row of font 18 (baseline 13, glyphs 6 high).
        const int32_t x = panel_x(c.label_x), row = panel_y(c.y) + 13 - 3;
        EXPECT_EQ(test::TextFixture::row(x, row, 20), "###.###.###.###.###.") << "the label";
        EXPECT_EQ(test::TextFixture::row(x + 20, row, 13), ".....###.###.") << "the two digits 5 pixels on";
        EXPECT_EQ(test::TextFixture::row(panel_x(0), row, 60), std::string(60, '.')) << "nothing at the left";
    }
}

// A keep's page and the pages of its three doors (a click on the keep's
// front lands on a door as often as on the keep) carry the keep's title,
// (19, keep type - 40) at (25, 467) in font 16; a door whose keep has gone,
// or whose keep's slot another keep has taken since, carries none. Drawn
// with glyphs of the test's own (font 16: 5 pixels wide, advance 6, 10
// high) and titles "K" repeated type - 39 times.
TEST_F(ControlPanelTest, AKeepDoorsPageCarriesItsKeepsTitle) {
    test::TextFixture glyphs;
    const auto held_texts = std::make_unique<TextSystem>(g_text_system);
    struct Restore {
        const TextSystem& held;
        ~Restore() { g_text_system = held; }
    } restore{*held_texts};
    g_text_system.sprites = &glyphs.store;
    g_text_system.set_up_fonts();
    std::vector<std::vector<std::u16string>> groups(20);
    for (int32_t k = 0; k < 5; ++k) groups[19].emplace_back(static_cast<size_t>(k + 1), u'K');
    for (int32_t k = 5; k < 20; ++k) groups[19].emplace_back(u" ");
    const std::vector<uint8_t> texts = test::text_table_bytes(groups);
    ASSERT_EQ(g_text_system.load_text_table_bytes(texts.data(), texts.size()), 1);

    const int32_t keep = building(BUILDING_KEEP_5, 1, 100, 100);
    const int32_t other_keep = building(BUILDING_KEEP_1, 1, 140, 100);
    at(keep).link_id = 7;
    at(other_keep).link_id = 8;
    // A door as the keep's stamp makes it: the keep as the building that
    // made it, and the keep's link.
    auto door = [&](int32_t type, int32_t x, int32_t parent, int32_t link) {
        const int32_t d = building(type, 1, x, 120);
        at(d).parent_slot = static_cast<int16_t>(parent);
        at(d).link_id = link;
        return d;
    };
    const int32_t gone_keep = building(BUILDING_KEEP_4, 1, 180, 100);
    const int32_t orphan = door(BUILDING_KEEP_DOOR, 190, gone_keep, 9);
    table.delete_structure(gone_keep);
    struct Case {
        const char* what;
        int32_t building, glyphs;
    };
    const Case cases[] = {
        {"the keep", keep, 5},
        {"its left door", door(BUILDING_KEEP_DOOR_LEFT, 96, keep, 7), 5},
        {"its middle door", door(BUILDING_KEEP_DOOR, 100, keep, 7), 5},
        {"its right door", door(BUILDING_KEEP_DOOR_RIGHT, 104, keep, 7), 5},
        {"the other keep's door", door(BUILDING_KEEP_DOOR, 140, other_keep, 8), 1},
        {"a door whose keep's slot another keep took", door(BUILDING_KEEP_DOOR, 150, other_keep, 7), 0},
        {"a door whose keep is gone", orphan, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show_page(PAGE_KEEP, c.building);
        glyphs.fx.clear(0);
        draw_keep_page();
        // The glyphs of font 16 (baseline 22, 10 high): their rows from
        // 467 + 22 - 10.
        const int32_t top = panel_y(467) + 22 - 10;
        std::string title;
        for (int32_t k = 0; k < c.glyphs; ++k) title += "#####.";
        title += std::string(static_cast<size_t>(6 * (5 - c.glyphs)), '.');
        EXPECT_EQ(test::TextFixture::row(panel_x(25), top, 30), title);
        EXPECT_EQ(test::TextFixture::row(panel_x(25), top + 9, 30), title);
        EXPECT_EQ(test::TextFixture::row(panel_x(25), top - 1, 30), std::string(30, '.'));
    }
}

// The popularity report's factor tables as printed, row by row: food by
// ration level (and by the kinds eaten), tax by tax level, crowding by its
// bands, religion by the coverage bands, fear at 25 a point.
TEST_F(ControlPanelTest, ThePopularityReportsFactorsAsPrinted) {
    lord1.population = 10;
    lord1.food_kinds_available = 1;
    lord1.food_kinds_eaten = 1;
    lord1.goods[GOOD_GOLD] = 100;
    const int32_t ration[5] = {-200, -100, 0, 200, 100};
    for (int32_t level = 0; level < 5; ++level) {
        lord1.ration_level = level;
        EXPECT_EQ(popularity_report_factors(1).food, ration[level]) << "ration level " << level;
    }
    lord1.ration_level = 2;
    const int32_t variety[5] = {0, 0, 25, 50, 75};
    for (int32_t kinds = 0; kinds <= 4; ++kinds) {
        lord1.food_kinds_eaten = kinds;
        EXPECT_EQ(popularity_report_factors(1).food, variety[kinds]) << "kinds " << kinds;
    }
    lord1.food_kinds_eaten = 0;
    lord1.food_kinds_available = 0;  // nothing in store
    EXPECT_EQ(popularity_report_factors(1).food, -200);
    lord1.food_kinds_available = 1;

    const int32_t tax[10] = {175, 125, 75, 25, -50, -100, -150, -200, -300, -400};
    for (int32_t level = 0; level < 10; ++level) {
        lord1.tax_level = level;
        lord_panel_field(lord1, LORD_PANEL_TAX_LEVEL) = level;
        EXPECT_EQ(popularity_report_factors(1).tax, tax[level]) << "tax level " << level;
    }
    // Without gold, and with the panel's level at 2 or below: +25.
    lord1.goods[GOOD_GOLD] = 0;
    for (int32_t level : {0, 2, 5}) {
        lord1.tax_level = level;
        lord_panel_field(lord1, LORD_PANEL_TAX_LEVEL) = 2;
        EXPECT_EQ(popularity_report_factors(1).tax, 25) << "tax level " << level;
    }
    lord1.tax_level = 5;
    lord_panel_field(lord1, LORD_PANEL_TAX_LEVEL) = 3;
    EXPECT_EQ(popularity_report_factors(1).tax, -100);

    struct Band {
        int32_t value, term;
    };
    for (const Band& b : {Band{100, 0}, Band{101, -50}, Band{120, -50}, Band{121, -100}, Band{140, -100},
                          Band{141, -150}, Band{160, -150}, Band{161, -200}, Band{180, -200}, Band{181, -250}}) {
        lord1.crowding = b.value;
        EXPECT_EQ(popularity_report_factors(1).crowding, b.term) << "crowding " << b.value;
    }
    const int32_t needs =
        50 * ((lords.lord_needs_church(1) != 0 ? 1 : 0) + (lords.lord_needs_cathedral(1) != 0 ? 1 : 0));
    for (const Band& b : {Band{24, 0}, Band{25, 25}, Band{49, 25}, Band{50, 50}, Band{74, 50}, Band{75, 75},
                          Band{99, 75}, Band{100, 100}}) {
        lord1.religion_coverage = b.value;
        EXPECT_EQ(popularity_report_factors(1).religion, b.term - needs) << "religion " << b.value;
    }
    for (int32_t f = -5; f <= 5; ++f) {
        lord1.fear_factor = f;
        EXPECT_EQ(popularity_report_factors(1).fear, 25 * f) << "fear " << f;
    }
    // No people: food, tax and crowding count nothing.
    lord1.population = 0;
    EXPECT_EQ(popularity_report_factors(1).food, 0);
    EXPECT_EQ(popularity_report_factors(1).tax, 0);
    EXPECT_EQ(popularity_report_factors(1).crowding, 0);
}

// The religion factor loses 50 while the lord needs a church (it has a
// chapel but no church or cathedral, and more than 99 religion points) and
// 50 while it needs a cathedral (a chapel and a church but no cathedral,
// more than 239 points).
TEST_F(ControlPanelTest, TheReligionFactorLosesFiftyWhileAHouseOfPrayerIsNeeded) {
    struct Case {
        int32_t chapels, churches, points, religion;
    };
    const Case cases[] = {
        {0, 0, 300, 50}, {1, 0, 99, 50}, {1, 0, 100, 0}, {1, 1, 239, 50}, {1, 1, 240, 0},
    };
    g_game_facts.mission = 36;  // both are built from this mission on
    lord1.religion_coverage = 50;
    for (const Case& c : cases) {
        lord1.churches[0] = c.chapels;
        lord1.churches[1] = c.churches;
        lord1.churches[2] = 0;
        lord1.religion_points = c.points;
        EXPECT_EQ(popularity_report_factors(1).religion, c.religion)
            << c.chapels << " " << c.churches << " " << c.points;
    }
    lord1.churches[0] = lord1.churches[1] = 0;
    lord1.religion_points = 0;
}

// A single gold piece is gold: the lord is taxed by his level whatever the
// panel shows; with none, and the panel at 2 or below, the factor is +25.
TEST_F(ControlPanelTest, OneGoldPieceIsEnoughToBeTaxedByTheLevel) {
    struct Case {
        int32_t gold, shown_level, tax_level, tax;
    };
    const Case cases[] = {{1, 2, 0, 175}, {1, 0, 9, -400}, {0, 2, 0, 25}, {0, 3, 0, 175}};
    lord1.population = 10;
    for (const Case& c : cases) {
        lord1.goods[GOOD_GOLD] = c.gold;
        lord1.tax_level = c.tax_level;
        lord_panel_field(lord1, LORD_PANEL_TAX_LEVEL) = c.shown_level;
        EXPECT_EQ(popularity_report_factors(1).tax, c.tax) << c.gold << " " << c.shown_level << " " << c.tax_level;
    }
}

// The report menu's summary texts and the popularity report's advice as
// printed, each band at both its ends.
TEST_F(ControlPanelTest, TheReportsBandsAsPrinted) {
    struct Band {
        int32_t value, item;
    };
    for (const Band& b : {Band{10000, 9}, Band{9999, 10}, Band{8000, 10}, Band{7999, 11}, Band{6000, 11},
                          Band{5999, 12}, Band{5000, 12}, Band{4999, 13}, Band{4000, 13}, Band{3999, 14},
                          Band{2000, 14}, Band{1999, 15}, Band{100, 15}, Band{99, 16}, Band{0, 16}})
        EXPECT_EQ(popularity_advice_line(b.value), b.item) << "advice at " << b.value;
    for (const Band& b : {Band{0, 2}, Band{100, 3}, Band{999, 3}, Band{1000, 4}, Band{4900, 7}, Band{5000, 7},
                          Band{5999, 7}, Band{6000, 8}, Band{9999, 11}, Band{10000, 12}, Band{-100, 2}})
        EXPECT_EQ(popularity_band_text(b.value), b.item) << "popularity " << b.value;
    for (const Band& b : {Band{-6, 14}, Band{-5, 14}, Band{-4, 15}, Band{-3, 15}, Band{-2, 16}, Band{-1, 16},
                          Band{1, 17}, Band{2, 17}, Band{3, 18}, Band{4, 18}, Band{5, 19}, Band{6, 19}})
        EXPECT_EQ(fear_band_text(b.value), b.item) << "fear " << b.value;
    // The economy's state, rule by rule: gold g, religion r, inns i, troops t, people n.
    struct State {
        int32_t g, r, i, t, n, item;
    };
    const State states[] = {
        {0, 90, 3, 9, 9, 29},   {1000, 90, 3, 9, 9, 32}, {999, 80, 3, 9, 9, 23}, {999, 79, 3, 9, 9, 27},
        {999, 40, 2, 9, 9, 22}, {999, 39, 2, 9, 9, 26},  {999, 20, 1, 9, 9, 21}, {999, 19, 1, 9, 9, 25},
        {499, 19, 0, 9, 9, 30}, {500, 19, 0, 5, 9, 36},  {500, 19, 0, 4, 0, 34}, {500, 19, 0, 4, 4, 35},
        {500, 19, 0, 4, 5, 39},
    };
    for (const State& s : states) {
        LordRecord l{};
        l.goods[GOOD_GOLD] = s.g;
        l.religion_coverage = s.r;
        l.inns = s.i;
        l.troops_previous = s.t;
        l.population = s.n;
        EXPECT_EQ(economy_state_text(l), s.item) << s.g << " " << s.r << " " << s.i << " " << s.t << " " << s.n;
    }
}

// The recruits of the barracks as printed: gold and the goods each needs
// (and the knight's horse). With all of them a recruit may be trained; one
// gold less, or any one of them missing, refuses him. The guilds' recruits
// cost their printed gold.
TEST_F(ControlPanelTest, EachRecruitNeedsItsPrintedGoldAndGoods) {
    struct Recruit {
        int32_t type, gold;
        std::vector<int32_t> goods;
        bool horse;
    };
    const Recruit printed[] = {{22, 12, {17}, false},     {23, 20, {18, 23}, false}, {24, 8, {19}, false},
                               {25, 20, {20, 24}, false}, {26, 20, {21, 23}, false}, {27, 40, {22, 24}, false},
                               {28, 40, {22, 24}, true}};
    for (const Recruit& r : printed) {
        SCOPED_TRACE(r.type);
        auto stock = [&](int32_t gold, int32_t without_good, bool horse) {
            std::memset(lord1.goods, 0, sizeof lord1.goods);
            lord1.goods[GOOD_GOLD] = gold;
            for (int32_t g : r.goods)
                if (g != without_good) lord1.goods[g] = 1;
            lord1.free_horses = static_cast<int16_t>(horse ? 1 : 0);
        };
        stock(r.gold, 0, r.horse);
        EXPECT_EQ(recruit_check(r.type), 1);
        stock(r.gold - 1, 0, r.horse);
        EXPECT_EQ(recruit_check(r.type), 0);
        for (int32_t g : r.goods) {
            stock(r.gold, g, r.horse);
            EXPECT_EQ(recruit_check(r.type), 0) << "without good " << g;
        }
        if (r.horse) {
            stock(r.gold, 0, false);
            EXPECT_EQ(recruit_check(r.type), 0) << "without a horse";
        }
        EXPECT_EQ(chimp_recruit_gold(r.type), r.gold);
    }
    EXPECT_EQ(chimp_recruit_gold(29), 4);
    EXPECT_EQ(chimp_recruit_gold(30), 30);
    EXPECT_EQ(chimp_recruit_gold(5), 30);
}

// The effect that entering a page plays, as printed: the inn 12, the oil
// smelter (page 27) 61, the cattle farm (32) 76, the mill (33) 11, the
// stables (34) 89, the churches 207, 208, 209 by type, the gallows (47) 211,
// and the punishments' pages 80, 83, 84, 86: 189, 212, 210, 186.
TEST_F(ControlPanelTest, EnteringAPagePlaysItsPrintedEffect) {
    struct Page {
        int32_t page, type, effect;
    };
    const Page printed[] = {{3, 22, 12},   {27, 28, 61},  {32, 33, 76},  {33, 34, 11},  {34, 35, 89},
                            {35, 36, 207}, {35, 37, 208}, {35, 38, 209}, {47, 62, 211}, {80, 91, 189},
                            {83, 94, 212}, {84, 95, 210}, {86, 97, 186}};
    SoundDirector& d = g_sound_director;
    std::vector<int32_t> effects;
    for (const Page& p : printed) effects.push_back(p.effect);
    std::vector<EffectGroup> held_groups;
    std::vector<SampleSlot> held_slots;
    for (int32_t e : effects) {
        held_groups.push_back(d.effect_groups[e]);
        held_slots.push_back(d.sample_slots[e]);
    }
    for (const Page& p : printed) {
        SCOPED_TRACE(std::to_string(p.page) + " type " + std::to_string(p.type));
        // Each effect sounds through a sample slot of its own number.
        for (int32_t e : effects) {
            d.effect_groups[e] = EffectGroup{e, 1, 1, 0};
            d.sample_slots[e].requests = 0;
        }
        const int32_t b = building(p.type, 1, 130, 110);
        ASSERT_GT(b, 0);
        show_page(p.page, b);
        for (int32_t e : effects) EXPECT_EQ(d.sample_slots[e].requests, e == p.effect ? 1 : 0) << "effect " << e;
        g_structure_table.delete_structure(b);
    }
    for (size_t k = 0; k < effects.size(); ++k) {
        d.effect_groups[effects[k]] = held_groups[k];
        d.sample_slots[effects[k]] = held_slots[k];
    }
}

}  // namespace
}  // namespace vk
