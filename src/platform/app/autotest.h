// Unattended runs for the program's own tests. The environment variable
// VALDREMARK_AUTOTEST holds comma-separated instructions:
//   ticks=1      a world is in play from the start, so frames run logic ticks
//   capture=N    after frame N, write the screen capture
//   close=N      after frame N, the window receives a close request
//   quit=N       after frame N, the game asks to quit as its menus do
//   min_ticks=T  close and quit wait until T logic ticks have run as well
//   startup_shot=1  at the end of start-up, write what the screen shows
//                   (the loading picture and its bar) to "autotest_startup.bmp"
//   text_sample=N after frame N, draw a sample of every font size over the
//                screen (before a capture of the same frame) and present it
//   screen=N     at the end of start-up, request screen N in place of the
//                first screen
//   campaign_map=M  at the end of start-up, military mission M - 1 has been
//                won and the campaign goes on to mission M as after its
//                closing story: the progress raised (and saved), the mission
//                counter at M, the campaign map
//   mode=M       the screen mode to start in (1 800x600, 2 1024x768, 3 1280x1024)
//   map=NAME     at the end of start-up, load maps/NAME.map and enter the
//                game view on it (names of letters, digits and '_' only)
//   tile_x=X, tile_y=Y  centre the view on that tile and keep the pointer
//                over it every frame
//   pointer_mode=C  hold build code C on the pointer (a placement preview)
//   counters=1   give the local lord gold, people and popularity to show
//   custom=NAME  at the end of start-up, start the custom map maps/NAME.map of
//                the tab (tab=T: 0 free build, 1 economic, 2 siege, 3 invasion)
//                as the list's Start button does; its briefing shows for one
//                frame and its Start is pressed ("autotest: briefing passed")
//   screen=35,tab=T  the custom scenario list opened afresh on that tab
//   clicks=F/X/Y;...  a left click at (X, Y) of the 800 x 600 layout in frame
//                F (pressed in F, released in F + 1); a click on the game
//                view also reports the tile under it ("autotest: click tile X,Y")
//   moves=F/X/Y;...  the pointer moved to (X, Y) of the 800 x 600 layout in
//                frame F, no button pressed (it stays there: a hover)
//   drags=F/X0/Y0/X1/Y1;...  a left drag (a box) from (X0, Y0) to (X1, Y1)
//                of the layout: pressed in F, moved in F + 1 and F + 2,
//                released in F + 3
//   army=X/Y     after the map loads, six swordsmen of the local lord in a
//                row from tile (X, Y) and the view centred on them; their
//                tiles and how many are selected are reported with report=N
//                and at the end ("autotest: army selected S group G of M at x,y ...")
// When the game view runs, the local lord's start values are reported once.
//   page=P       at frame 3, press the main-row button of build page P
//   popup=ID     at frame 3, open the popup in the main window
//   popup_frame=F  open it at frame F instead
//   overlay=ID   at frame 3, show the overlay with value 1
//   point_x=X, point_y=Y  hold the pointer at that point of the 800 x 600
//                panel layout (anchored to the screen's bottom)
//   name=TEXT    the player's name, over the settings file's ("-": none)
//   type=F/TEXT  type TEXT on the keyboard in frame F, press Enter in F + 1
//   act=A, act_frame=N  after frame N, run a menu action: "quit" (the main
//                menu's quit button), "game_menu" (the in-game menu),
//                "load_list" (the main menu's load button), "save:NAME"
//                (the save list's save of the running game as NAME)
//   keys=F/V;... the virtual key V (a decimal number) pressed in frame F and
//                released in F + 1, as the keyboard sends it
//   report=N     after frame N, report "autotest: frame N" (on the briefing
//                also "autotest: briefing of mission M mode G"); on the game view
//                also the other lords' troops ("autotest: enemies ...") and
//                siege engines ("autotest: engines N of lords L sites S nearest
//                X,Y wall distance D"), and with the siege planner's debug
//                window open its page, a line each ("autotest: planner ...")
//   engine_view=F  from frame F on the game view, the view centres half way
//                between an engine of another lord throwing at a wall and
//                where its shot falls (the last such throw seen), else on an
//                engine standing within 3 tiles of a wall, else on the first
//                engine seen; report=N
//                then also tells in how many of those frames with engines
//                one was throwing at a wall ("autotest: engines aimed at
//                walls in A frames of B")
//   win=F        after frame F, the local lord is given what the running
//                scenario's first victory trigger asks of its population
//                (peasants arriving at its campfire, which must stand) and
//                gold; the trigger's own pass then wins the game
//                ("autotest: victory goals given: P people, G gold")
//   own=1        on the game views, the local lord's barracks, armouries,
//                markets, troops, spearmen, spears and gold, whenever they
//                change ("autotest: own barracks B armouries A markets M
//                troops T spearmen S spears W gold G frame F tick T")
//   words=1      what the game says to the player: every message the
//                speaker box starts ("autotest: message TEXT at tick T date M/Y"),
//                every speech file started ("autotest: speech NAME at tick
//                T"), the foods the granary's switches keep back
//                ("autotest: food kept back bread B cheese C meat M apples
//                A at tick T") and every change of the status line of the
//                building page shown ("autotest: status of type B: G/I
//                TEXT at tick T", "...: none at tick T" when the page of a
//                building of type B shows none)
//   gate=1       on the game views, the local lord's first gate and a sally
//                through it: every hundredth tick ("autotest: hundredth tick
//                T"); the gate's state, his spearmen beyond it (on the ground
//                its passage leads to, away from his campground) and those
//                seen in its passage, at every change ("autotest: gate S
//                spearmen beyond B of N through P tick T"); while troops are
//                selected, the order pointer (frame/collection) with the
//                hover action and the tile under the pointer ("autotest:
//                order pointer F/C action A tile X,Y tick T"); while the game
//                is paused, the screen points of the gatehouse, of the radar
//                point that centres the view between the spearmen and the
//                besiegers beyond the gate, of the spearmen's pictures, of
//                the ground four tiles beyond the passage's outer end and of
//                the besieger beyond the gate nearest to it ("autotest: gate
//                point GX,GY radar point RX,RY spearmen points X0,Y0-X1,Y1
//                outside point OX,OY enemy tile TX,TY point EX,EY tick T")
//   screens=1    every change of screen is reported ("autotest: screen S at
//                frame F tick T date M/Y outcome O"), every change of the
//                local lord's outcome ("autotest: outcome O at frame F tick T
//                date M/Y"), every change of a lord's number of buildings on a
//                game view ("autotest: lord L buildings N at tick T"), every
//                thousandth frame ("autotest: progress frame F tick T screen S"),
//                every thousandth tick ("autotest: tick T on
//                screen S date M/Y"), the custom list's visible rows once it is built
//                ("autotest: list row N NAME"), every video channel that
//                opens ("autotest: video C opened at tick T") and every press of the
//                left button, by the X server's clicks as well ("autotest:
//                press X,Y on screen S", on a game view with "tile TX,TY tick T"),
//                and, with a building held on the pointer on a game view,
//                the pointer's point of the layout once it has stood still
//                for three frames, by when its preview there is on the
//                screen ("autotest: pointer still at X,Y frame F")
//   clock=real   the frames follow the machine's clock, as in play; without
//                it the game's clock stands still while a frame runs and
//                the waits between frames take no time, so that a run does
//                the same in each frame however fast the machine is; the
//                sound then follows the game's clock too: no sound device
//                opens and the mixer plays (into nothing) as much sound as
//                that clock moves on, so a spoken line lasts the same
//                frames on any machine
// VALDREMARK_HOLD=FILE (with any instructions): the run's driver holds the
// world from FILE, read every frame: "hold SEQ" (SEQ: anything that tells
// this hold from the last) stops the ticks at the tick reached, "tick T"
// runs them up to tick T and stops there, "free" or no file lets them run.
// Held, the frames still draw and take input, at the machine's own pace;
// each hold reached is reported once ("autotest: held at tick T"). Carried
// on to tick T, the world runs as fast as its ticks are computed (frames of
// ten ticks, each drawn once), and a run that had the world on a game view
// ends, held, where the world leaves it (a victory or defeat screen). A
// networked game is never held (its peers pace it).
// The run reports on standard error: "autotest: running" after the first
// frame and, at the end, the frames and ticks run and the shut-down steps.
#pragma once

#include <cstdint>

namespace vk {

// Reads the instructions; unless the run keeps the real clock, the game's
// clock is put in front of the host until autotest_end.
void autotest_begin();
// The instructions that override the settings file (mode, name); run again
// after the file was read.
void apply_autotest_settings();
void autotest_after_start_up();
void autotest_after_frame();
// After every logic tick of a frame: what the world did in it is told at
// its tick (screens=1's outcomes, buildings and thousandth ticks; words=1's
// messages and speech), however many ticks the frame runs.
void autotest_after_tick();
// The ticks the frame may run of the `owed` ones: all of them, unless the
// run's driver holds the world (VALDREMARK_HOLD).
int32_t autotest_allowed_ticks(int32_t owed);
// The driver holds the world this frame: no tick runs, and the map's
// upkeep runs as in a paused tick (a turn of the view, the map passes).
bool autotest_world_held();
void autotest_note_shutdown_step(const char* step);
void autotest_end();

}  // namespace vk
