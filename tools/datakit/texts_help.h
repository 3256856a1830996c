// The help file's pages of the buildings and persons: the title a player
// reads (the names the build menu, the panel pages and the person pages
// show) and what the thing means to him, keyed by the page's file stem (the
// name the game looks the page up by). A page whose words are nullptr takes
// them from the buildings' own words in help_writer.cpp.
#pragma once

namespace vk::datakit {

// One row of the help table, filled by position in the order stem, title, words. All three fields
// have the same type, so the compiler accepts a row with two of them swapped. A missing comma is
// just as quiet: {"st66_garden" "Garden", "A garden ..."} would join the first two literals into
// the stem "st66_gardenGarden", move the words into the title and leave words as nullptr, which is
// a legal value here. The pointers refer to string literals, which live as long as the program: a
// row owns nothing, may be copied freely and must never have its strings freed.
struct HelpWords {
    // The key of the row, so its spelling counts letter for letter, even where it differs from the
    // title: "chimp33_preist" goes with "Priest" and "chimp05_tunneler" with "Tunneller".
    // Correcting such a stem would change the key. Each stem occurs once in the table, which the
    // compiler does not check. Compare stems by their characters, not by pointer, since equal
    // literals need not share an address. The number inside a stem is no index: the numbers have
    // gaps (no st09, st27 or chimp38, for example), so "st10_goods_yard" is at index 7.
    const char* stem;
    // Set in every row, but not unique, so it cannot serve as a key: "Keep door" heads three pages
    // (st71, st72 and st73) and "Iron miner" two (chimp31 and chimp32). It cannot be worked out
    // from the stem either: "st10_goods_yard" is titled "Stockpile" and "st06_pitch_digger" "Pitch
    // rig", while "Pitch digger" is the person chimp10_pitchman. The words of other rows use these
    // names in running text, as many do with "stockpile", so a new title here also means searching
    // the words for the old one.
    const char* title;
    // Test this for nullptr before using it as a string: building a std::string from a null
    // pointer is undefined. Only rows of buildings leave it null, such as "st02_house" and
    // "st40_keep1"; each person has words of its own. An empty literal would not be null and so
    // would not count as left out. Long words are written as several literals, which the compiler
    // joins with nothing between them, so each piece but the last ends in its own space: in the
    // drunkard's row "like ", "you " and "better." become "like you better."
    const char* words;
};

// The array takes its length from its rows, so a new row needs no count changed, and there is no
// closing null row: walk it by its size. Being inline, it is one object however many sources
// include the header. The figures in the words are plain text, tied to no constant here, and
// several stand in two rows that must change together: the engineer's 30 gold in st24 and chimp30,
// the ladderman's 4 in st24 and chimp29, the tunneller's 30 in st25 and chimp05, and the ghost's
// town of 40 people in st101 and chimp54.
inline constexpr HelpWords HELP_PAGE_WORDS[] = {
    // The buildings, by their file stems.
    {"st02_house", "House", nullptr},
    {"st03_woodcutters_hut", "Woodcutter's hut", nullptr},
    {"st04_oxen_base", "Ox tether",
     "An ox tether (Industry page) serves a stone quarry: its quarryman carries the cut blocks from the quarry's "
     "stone pile to the ox, and the ox hauls them to your stockpile. Without an ox tether the stone stays at the "
     "quarry. Place it near the quarry; it gives one peasant work."},
    {"st05_iron_mine", "Iron mine",
     "An iron mine (Industry page) must be built on iron. A miner digs inside and a carrier takes the iron to your "
     "stockpile: it gives two peasants work. The blacksmith and the armourer make weapons and armour from iron."},
    {"st06_pitch_digger", "Pitch rig",
     "A pitch rig (Industry page) must be built on a pitch bubble in the marsh. Its pitch digger carries the pitch "
     "to your stockpile; it gives one peasant work. Pitch fills pitch ditches and the oil smelter's cauldron."},
    {"st07_hunters_hut", "Hunter's hut", nullptr},
    {"st08_barracks", "Barracks", nullptr},
    {"st10_goods_yard", "Stockpile", nullptr},
    {"st11_armoury", "Armoury",
     "The armoury (Castle page) keeps the weapons and armour your workshops make, and your barracks arm new "
     "troops from it. A new armoury fits only touching a side of one you have. When it is full, the workshops' "
     "workers wait with what they made."},
    {"st12_fletchers_workshop", "Fletcher's workshop",
     "The fletcher (Weapons page) makes bows or crossbows from wood of your stockpile: a crossbow takes more wood "
     "than a bow. Choose which on the workshop's page. He carries each one to your armoury; it gives one peasant "
     "work."},
    {"st13_blacksmiths_workshop", "Blacksmith's workshop",
     "The blacksmith (Weapons page) forges maces or swords, one from each unit of iron of your stockpile; choose "
     "which on the workshop's page. He carries each one to your armoury; it gives one peasant work."},
    {"st14_poleturners_workshop", "Poleturner's workshop",
     "The poleturner (Weapons page) makes spears or pikes from wood of your stockpile: a pike takes more wood than "
     "a spear. Choose which on the workshop's page. He carries each one to your armoury; it gives one peasant "
     "work."},
    {"st15_armourers_workshop", "Armourer's workshop",
     "The armourer (Weapons page) makes metal armour, one suit from each unit of iron of your stockpile, and "
     "carries it to your armoury. Pikemen, swordsmen and knights need metal armour. It gives one peasant work."},
    {"st16_tanners_workshop", "Tanner's workshop",
     "The tanner (Weapons page) leads a cow from your dairy farm to his workshop; each cow gives three hides, and "
     "each hide becomes a leather armour for your armoury. Without a dairy farm he has nothing to work. It gives "
     "one peasant work."},
    {"st17_bakers_workshop", "Bakery", nullptr},
    {"st18_brewers_workshop", "Brewery",
     "The brewery (Food page) brews the hops of your stockpile into ale, which goes back to the stockpile. An inn "
     "serves the ale to your people. It gives one peasant work."},
    {"st19_granary", "Granary", nullptr},
    {"st20_quarry", "Stone quarry",
     "A stone quarry (Industry page) must be built on stone. Three masons cut the stone and stack it on the "
     "quarry's stone pile; an ox tether's ox hauls it to your stockpile, so build one near the quarry. It gives "
     "three peasants work."},
    {"st21_quarrypile", "Stone pile",
     "Cut stone from a quarry waits on this pile until an ox from an ox tether carries it to your stockpile. The "
     "quarry makes the pile; it is not built from the build menu."},
    {"st22_inn", "Inn",
     "The inn (Food page) serves ale to your people, and ale makes them like you better: one inn serving ale "
     "covers 30 people. Its innkeeper fetches the ale from your stockpile, so you need hops farms and a brewery. "
     "It gives one peasant work."},
    {"st23_healer", "Healer's hut",
     "The healer (Town page) hunts down swarms of flies that plague your town and drives them away; between swarms "
     "he walks among the gardens. It gives one peasant work."},
    {"st24_engineers_guild", "Engineer's guild",
     "At the engineer's guild (military buildings, Castle page) you hire engineers for 30 gold and laddermen for 4 "
     "gold, each from a free peasant. Engineers build and man siege engines, tend the oil smelter and dig moats; "
     "laddermen raise ladders against enemy walls."},
    {"st25_tunnellers_guild", "Tunneller's guild",
     "At the tunneller's guild (military buildings, Castle page) you hire tunnellers for 30 gold each, from free "
     "peasants. A tunneller digs under an enemy wall or building and brings it down."},
    {"st26_tradepost", "Marketplace", nullptr},
    {"st28_oil_smelter", "Oil smelter",
     "The oil smelter (military buildings, Castle page) boils oil for your walls. An engineer tends its cauldron "
     "with pitch from your stockpile; other engineers fill pots there and pour the boiling oil on enemies near "
     "them. It needs engineers from the engineer's guild."},
    {"st30_wheatfarm", "Wheat farm", nullptr},
    {"st31_hopsfarm", "Hops farm",
     "Hops fields (Farms page): the farmer sows, tends and reaps them and carries the hops to your stockpile. The "
     "brewery brews the hops into ale. It needs open ground; it gives one peasant work."},
    {"st32_applefarm", "Apple orchard", nullptr},
    {"st33_cattlefarm", "Dairy farm",
     "A dairy farm (Farms page) keeps cows: they are milked for cheese, which the farmer carries to your granary. "
     "The tanner takes his cows from here for their hides. It gives one peasant work."},
    {"st34_mill", "Mill", nullptr},
    {"st35_stables", "Stables",
     "The stables (military buildings, Castle page) breed horses, up to four each. Every knight you recruit needs "
     "a free horse from the stables; a horse taken is not bred again."},
    {"st36_church1", "Chapel",
     "A chapel (Town page): its priest blesses your people, and blessed people like you better. The more of your "
     "people are blessed, the more your religion adds to your popularity. It gives one peasant work."},
    {"st37_church2", "Church",
     "A church (Town page) has two priests, who bless your people; blessed people like you better. Once many of "
     "your people are blessed, a town with only a chapel asks for a church, and its religion pleases it less until "
     "it has one."},
    {"st38_church3", "Cathedral",
     "A cathedral (Town page) has three priests, who bless your people; blessed people like you better. A devout "
     "town with a chapel and a church asks for a cathedral, and its religion pleases it less until it has one."},
    {"st40_keep1", "Wooden keep", nullptr},
    {"st41_keep2", "Stone keep",
     "A stone keep is your lord's house and the heart of your castle: it has room for 10 people. Its page sets the "
     "taxes. If your lord dies, the castle is lost."},
    {"st42_keep3", "Great keep",
     "A great keep is your lord's house and the heart of your castle: it has room for 12 people. Its page sets the "
     "taxes. If your lord dies, the castle is lost."},
    {"st43_keep4", "Fortress",
     "A fortress is your lord's house and the heart of your castle: it has room for 14 people. Its page sets the "
     "taxes. If your lord dies, the castle is lost."},
    {"st44_keep5", "Citadel",
     "A citadel is your lord's house and the heart of your castle: it has room for 16 people. Its page sets the "
     "taxes. If your lord dies, the castle is lost."},
    {"st45_gate_main", "Large stone gatehouse",
     "The strongest gate of your walls (gatehouses page, Castle page). It shuts by itself when enemy troops come "
     "near and opens when they have gone. A drawbridge can be built in front of it."},
    {"st46_gate_inner", "Small stone gatehouse",
     "A stone gate for your walls (gatehouses page, Castle page). It shuts by itself when enemy troops come near "
     "and opens when they have gone. A drawbridge can be built in front of it."},
    {"st47_gate_wood", "Wooden gatehouse",
     "A wooden gate for your walls (gatehouses page, Castle page), the weakest gate. It shuts by itself when "
     "enemy troops come near and opens when they have gone."},
    {"st48_gate_postern", "Postern gate",
     "A small gate beside a gatehouse, part of it. Your people pass through it; it is not built on its own."},
    {"st49_drawbridge", "Drawbridge",
     "A drawbridge (gatehouses page, Castle page) must be built in front of a gatehouse, across a moat. It rises "
     "when its gate shuts and comes down when the gate opens."},
    {"st50_tunnel_entrance", "Tunnel entrance",
     "Where a tunneller has dug in. From here he tunnels under the ground to the nearest enemy wall or building "
     "and brings it down; then he and his tunnel are gone."},
    {"st51_paradeground_oil", "Oil engineers' ground",
     "Engineers who carry pots of boiling oil gather here. Select them and send them to your walls, where they "
     "pour the oil on enemies near them."},
    {"st52_signpost", "Signpost",
     "A signpost on the map. The ground beside it is kept free: no building can be placed there."},
    {"st53_paradeground_eng", "Engineers' ground",
     "The engineers you hire at the engineer's guild gather here. Select them to build siege engines, man the oil "
     "smelter or dig a moat."},
    {"st55_campground", "Campground", nullptr},
    {"st56_paradeground_miss", "Archers' parade ground",
     "The archers you recruit at the barracks drill here. Select them and send them to your walls and towers."},
    {"st57_paradeground_lgt", "Light troops' parade ground",
     "The light troops you recruit at the barracks drill here until you send them somewhere."},
    {"st58_paradeground_hvy", "Heavy troops' parade ground",
     "The heavy troops you recruit at the barracks drill here until you send them somewhere."},
    {"st59_paradeground_tun", "Tunnellers' ground",
     "The tunnellers you hire at the tunneller's guild wait here. Place a tunnel near an enemy wall or building and "
     "one of them goes to dig it."},
    {"st60_gatehouse", "Gatehouse",
     "A gate in your walls. It shuts by itself when enemy troops come near and opens again when they have gone; in "
     "a game against other players, enemy troops standing on an undefended gatehouse take it and open it."},
    {"st61_tower", "Tower",
     "A tower on your walls (towers page, Castle page). Archers on it see and shoot far; square and round towers "
     "have room for a mangonel or a ballista."},
    {"st62_gallows", "Gallows",
     "A punishment (punishments page, Town page). Punishments make your people work harder but like you less: "
     "see the fear factor report."},
    {"st63_stocks", "Stocks",
     "A punishment (punishments page, Town page). Punishments make your people work harder but like you less: "
     "see the fear factor report."},
    {"st65_maypole", "Maypole",
     "A good thing for your people (decorations page, Town page). Good things make your people like you better, "
     "but they work more slowly."},
    {"st66_garden", "Garden",
     "A garden (decorations page, Town page) is a good thing for your people: they like you better, but they work "
     "more slowly. The healer walks among the gardens."},
    {"st67_killing_pit", "Killing pit",
     "A hidden pit (gatehouses page, Castle page) that kills the first enemy who steps on it, and is gone after it "
     "has sprung. Place it where the enemy will walk."},
    {"st68_pitch_ditch", "Pitch ditch",
     "A ditch filled with pitch from your stockpile (gatehouses page, Castle page), hidden from other lords. A "
     "fire that lands on it, such as a burning arrow, sets it alight, and the fire runs along the ditches beside "
     "it."},
    {"st71_keepdoor_left", "Keep door",
     "A door of your keep, built with it. The keep's page (click the keep) sets the taxes."},
    {"st72_keepdoor_right", "Keep door",
     "A door of your keep, built with it. The keep's page (click the keep) sets the taxes."},
    {"st73_keepdoor", "Keep door",
     "The door of your keep, built with it. The keep's page (click the keep) sets the taxes."},
    {"st74_tower1", "Lookout tower",
     "A tall wooden tower (towers page, Castle page) built against a wooden wall. Archers on it see and shoot "
     "far; it is the weakest tower."},
    {"st75_tower2", "Small turret",
     "A small stone turret for your walls (towers page, Castle page), with room for a few archers."},
    {"st76_tower3", "Defence turret",
     "A stone turret for your walls (towers page, Castle page), with room for more archers than the small turret."},
    {"st77_tower4", "Square tower",
     "A strong stone tower for your walls (towers page, Castle page). It has room for a mangonel or a ballista, "
     "built from the military buildings page."},
    {"st78_tower5", "Round tower",
     "The strongest tower (towers page, Castle page). It has room for a mangonel or a ballista, built from the "
     "military buildings page."},
    {"st80_catapult", "Catapult site",
     "A catapult being built. Engineers work on the site, and the more of them, the sooner it is done; then it "
     "becomes a catapult that they man."},
    {"st81_trebuchet", "Trebuchet site",
     "A trebuchet being built. Engineers work on the site, and the more of them, the sooner it is done."},
    {"st82_siege_tower", "Siege tower site",
     "A siege tower being built. Engineers work on the site, and the more of them, the sooner it is done; the "
     "tower needs four engineers inside to move."},
    {"st83_battering_ram", "Battering ram site",
     "A battering ram being built. Engineers work on the site, and the more of them, the sooner it is done; the "
     "ram needs four engineers inside to move."},
    {"st84_portable_shield", "Portable shield site",
     "A portable shield being built. Engineers work on the site; the shield needs one engineer to carry it."},
    {"st85_tunnel_construction", "Tunnel site",
     "A tunnel to be dug here under an enemy wall or building. One of your tunnellers comes to dig in."},
    {"st91_cess_pit", "Cess pit",
     "A cess pit (punishments page, Town page) counts among the punishments: your people work harder but like you "
     "less."},
    {"st92_burning_stake", "Burning stake",
     "A punishment (punishments page, Town page). Punishments make your people work harder but like you less."},
    {"st93_gibbet", "Gibbet",
     "A punishment (punishments page, Town page). Punishments make your people work harder but like you less."},
    {"st94_dungeon", "Dungeon",
     "A punishment (punishments page, Town page). Punishments make your people work harder but like you less."},
    {"st95_rack_stretching", "Stretching rack",
     "A punishment (punishments page, Town page). Punishments make your people work harder but like you less."},
    {"st96_rack_flogging", "Flogging rack", "A punishment: it makes your people work harder but like you less."},
    {"st97_chopping_block", "Chopping block",
     "A punishment (punishments page, Town page). Punishments make your people work harder but like you less."},
    {"st98_dunking_stool", "Dunking stool",
     "A punishment (punishments page, Town page). Punishments make your people work harder but like you less."},
    {"st99_dog_cage", "War dog cage",
     "War dogs wait in this cage (gatehouses page, Castle page) until you let them loose with the button of its "
     "page. Let loose, they hunt the people and animals near them, like wolves."},
    {"st100_statue", "Statue",
     "A statue (decorations page, Town page) is a good thing for your people: they like you better, but they "
     "work more slowly."},
    {"st101_shrine", "Shrine",
     "A shrine (decorations page, Town page) is a good thing for your people: they like you better, but they work "
     "more slowly. In a town of 40 people or more, a ghost may come to haunt it."},
    {"st102_bee_hive", "Bee hive", "A bee hive: a decoration of the landscape. It does no work."},
    {"st103_dancing_bear", "Dancing bear",
     "A dancing bear (decorations page, Town page) is a good thing for your people: they like you better, but "
     "they work more slowly."},
    {"st104_pond", "Pond",
     "A pond (decorations page, Town page) is a good thing for your people: they like you better, but they work "
     "more slowly."},
    {"st105_bear_cave", "Bear cave", "A bear cave: a decoration of the landscape. It does no work."},

    // The persons, by the file stems of their portraits.
    {"chimp01_peasant", "Peasant",
     "A free peasant waits at the campfire for work. When a building needs a worker, he goes to it; the barracks "
     "and the guilds turn free peasants into troops. People come to your town only while there is work for "
     "them."},
    {"chimp02_burning_man", "Person on fire",
     "One of your people caught by fire. He runs, falls in the flames and is lost: keep fires away from your "
     "town."},
    {"chimp03_woodcutter", "Woodcutter",
     "The woodcutter fells trees, saws the logs at his hut and carries the wood to your stockpile. Walls, "
     "buildings and the fletcher's and poleturner's work all need wood."},
    {"chimp04_fletcher", "Fletcher",
     "The fletcher makes bows or crossbows from wood of your stockpile and carries them to your armoury. Archers "
     "need bows, crossbowmen crossbows."},
    {"chimp05_tunneler", "Tunneller",
     "A tunneller, hired at the tunneller's guild for 30 gold, digs under an enemy wall or building and brings it "
     "down. Between tunnels he fights as a foot soldier."},
    {"chimp06_hunter", "Hunter",
     "The hunter stalks and shoots deer, brings them to his hut and carries the meat to your granary. His dog "
     "follows him."},
    {"chimp07_quarry_mason", "Stonemason",
     "A stonemason cuts stone in the quarry and stacks it on the quarry's stone pile. Three work at each quarry."},
    {"chimp08_quarry_grunt", "Quarryman",
     "The quarryman of an ox tether carries the cut blocks from the quarry's stone pile to his ox, which hauls "
     "them to your stockpile."},
    {"chimp09_quarry_ox", "Ox", "The ox of an ox tether hauls the quarry's stone to your stockpile."},
    {"chimp10_pitchman", "Pitch digger",
     "The pitch digger works a pitch rig in the marsh and carries the pitch to your stockpile."},
    {"chimp11_farmer_wheat", "Wheat farmer",
     "The wheat farmer sows, tends and reaps his fields and carries the wheat to your stockpile. The mill grinds "
     "it into flour."},
    {"chimp12_farmer_hops", "Hops farmer",
     "The hops farmer sows, tends and reaps his fields and carries the hops to your stockpile. The brewery brews "
     "them into ale."},
    {"chimp13_farmer_apples", "Apple farmer",
     "The apple farmer picks the ripe apples of his orchard and carries them to your granary."},
    {"chimp14_farmer_cattle", "Dairy farmer",
     "The dairy farmer carries the cheese of his farm's cows to your granary."},
    {"chimp15_miller", "Miller",
     "A miller fetches wheat from your stockpile, grinds it at the mill and carries the flour back. Three work at "
     "each mill; the flour needs a pile of its own on the stockpile."},
    {"chimp16_baker", "Baker",
     "The baker fetches flour from your stockpile, bakes it into bread and carries the bread to your granary."},
    {"chimp17_brewer", "Brewer",
     "The brewer fetches hops from your stockpile, brews them into ale and carries the ale back to the "
     "stockpile, for your inns to serve."},
    {"chimp18_poleturner", "Poleturner",
     "The poleturner makes spears or pikes from wood of your stockpile and carries them to your armoury."},
    {"chimp19_blacksmith", "Blacksmith",
     "The blacksmith forges maces or swords from iron of your stockpile and carries them to your armoury."},
    {"chimp20_armourer", "Armourer",
     "The armourer makes metal armour from iron of your stockpile and carries it to your armoury."},
    {"chimp21_tanner", "Tanner",
     "The tanner leads a cow from your dairy farm to his workshop and makes leather armour from its hides, one "
     "from each hide, for your armoury."},
    {"chimp22_archer", "Archer",
     "Archers shoot at enemies from afar, best from your walls and towers, and can shoot burning arrows. Recruit "
     "one at the barracks for 12 gold and a bow from the armoury."},
    {"chimp23_xbowman", "Crossbowman",
     "Crossbowmen shoot bolts at enemies from afar. Recruit one at the barracks for 20 gold, a crossbow and "
     "a leather armour from the armoury."},
    {"chimp24_spearman", "Spearman",
     "The cheapest foot soldier: recruit one at the barracks for 8 gold and a spear from the armoury. Spearmen "
     "push the enemy's ladders off your walls."},
    {"chimp25_pikeman", "Pikeman",
     "A foot soldier in metal armour. Recruit one at the barracks for 20 gold, a pike and a "
     "metal armour from the armoury."},
    {"chimp26_maceman", "Maceman",
     "A foot soldier in leather armour. Recruit one at the barracks for 20 gold, a mace and a leather armour "
     "from the armoury."},
    {"chimp27_swordsman", "Swordsman",
     "A foot soldier in metal armour. Recruit one at the barracks for 40 gold, a sword and a "
     "metal armour from the armoury."},
    {"chimp28_knight", "Knight",
     "A mounted soldier in metal armour. Recruit one at the barracks for 40 gold, a sword, a metal armour and a "
     "free horse from your stables."},
    {"chimp29_ladderman", "Ladderman",
     "A ladderman, hired at the engineer's guild for 4 gold, raises a ladder against an enemy wall so that your "
     "troops can climb it. He never fights, and the ladder falls when he is pushed off."},
    {"chimp30_engineer", "Engineer",
     "An engineer, hired at the engineer's guild for 30 gold, builds and mans siege engines, tends the oil "
     "smelter and pours boiling oil, and digs moats."},
    {"chimp31_miner1", "Iron miner",
     "The iron miner digs iron inside the iron mine; the carrier beside it takes the iron to your stockpile."},
    {"chimp32_miner2", "Iron miner",
     "The iron mine's carrier takes the iron out of the mine as it is dug and carries it to your stockpile."},
    {"chimp33_preist", "Priest",
     "A priest works from a chapel, church or cathedral. He goes out to bless your people, and blessed people "
     "like you better."},
    {"chimp34_healer", "Healer",
     "The healer of the healer's hut hunts down swarms of flies that plague your town and drives them away."},
    {"chimp35_drunkard", "Drunkard",
     "A drunkard staggers out of an inn, sways about for a while and is gone. Your inn's ale makes your people like "
     "you "
     "better."},
    {"chimp36_innkeeper", "Innkeeper",
     "The innkeeper fetches ale from your stockpile for his inn, which serves it to your people."},
    {"chimp37_monk", "Monk",
     "A monk fights hand to hand, as the spearmen and macemen do. The barracks do not recruit monks."},
    {"chimp39_catapult", "Catapult",
     "A catapult moves in the field and throws stones at walls and troops. It works only with two engineers "
     "inside it."},
    {"chimp40_trebuchet", "Trebuchet", "A trebuchet is a great siege engine, built by engineers at a trebuchet site."},
    {"chimp41_mangonel", "Mangonel",
     "A mangonel stands on a square or round tower and throws seven stones at a time at the troops below. It works "
     "only with two engineers inside it."},
    {"chimp42_trader", "Trader", "The trader comes to your marketplace and goes again. He never fights."},
    {"chimp43_trader_horse", "Trader's horse", "The trader's horse follows him to your marketplace and back."},
    {"chimp44_deer", "Deer",
     "Deer graze in herds and scatter when people come near. Your hunters shoot them for meat."},
    {"chimp45_wolf", "Wolf",
     "Wolves live in packs; when they are hungry they hunt animals and people. Keep your workers away from them."},
    {"chimp46_rabbit", "Rabbit", "Rabbits live in warrens and eat the crops of your fields."},
    {"chimp47_bear", "Bear", "A bear lives alone; when it is hungry it hunts animals and people."},
    {"chimp48_crow", "Crow", "A crow flies about the land. It does no harm."},
    {"chimp49_seagull", "Seagull", "A seagull flies over the land. It does no harm."},
    {"chimp50_siege_tent", "Siege tent",
     "A siege tent in an enemy's camp: after a while it becomes a catapult or a trebuchet."},
    {"chimp51_cow", "Cow", "A cow of your dairy farm, milked for cheese. The tanner takes cows for their hides."},
    {"chimp52_dog", "Dog", "The hunter's dog lives at his hut and follows him on the hunt."},
    {"chimp54_ghost", "Ghost",
     "A restless ghost that haunts your defences and your shrine. It comes to a town of 40 people or more that "
     "has a shrine."},
    {"chimp55_lord", "Lord",
     "Your lord lives in the keep and walks about to look at his defences and talk to his troops. He can fight, "
     "but guard him well: if he dies, the castle is lost."},
    {"chimp56_lady", "Lady",
     "Your lord's lady lives in the keep. She visits the churches, the gardens and her lord's workers."},
    {"chimp57_jester", "Jester",
     "The lord's jester lives in the keep. He plays tricks on your people, capers about and drinks at the inn."},
    {"chimp58_siege_tower", "Siege tower",
     "A siege tower drives up to an enemy wall and docks against it, so that troops can climb onto the wall. It "
     "moves only with four engineers inside it."},
    {"chimp59_battering_ram", "Battering ram",
     "A battering ram drives up to an enemy wall or building and batters it down. It moves only with four "
     "engineers inside it."},
    {"chimp60_portable_shield", "Portable shield",
     "A portable shield is a movable cover for your troops. One engineer carries it."},
    {"chimp61_ballista", "Ballista",
     "A ballista stands on a square or round tower and shoots heavy bolts at troops. It works only with two "
     "engineers inside it."},
    {"chimp62_chicken", "Chicken",
     "Chickens scratch about your bakeries, mills and granaries. They are not counted among your people."},
    {"chimp63_mother", "Mother",
     "A mother lives in one of your houses with her children and runs home when enemies come. She is not counted "
     "among your people."},
    {"chimp64_child", "Child",
     "A child of one of your houses plays about the town and runs home when enemies come. Children are not "
     "counted among your people."},
    {"chimp65_juggler", "Juggler",
     "A travelling juggler who comes with a fair, performs by the campfire for a while and then leaves."},
    {"chimp66_fire_eater", "Fire eater",
     "A travelling fire eater who comes with a fair, performs for a while and then leaves."},
};

}  // namespace vk::datakit
