// The words of the troops' and engineers' answers: every line a troop
// says when it is selected or ordered, and every line an engineer or a
// siege engine's crew says, in their own voices. A line the game speaks in
// two situations says words that fit both.
#pragma once

#include "texts_warnings.h"

#include <strings.h>

namespace vk::datakit {

// The troops' answers, by file. Each troop's lines, by the situation:
//   s1-s6    selected;
//   m1-m3    a move within 72 tiles each way;
//   m4       a target they cannot reach (the move is still sent);
//   m5       a longer march;
//   moat1-3  digging or filling a moat (the spearmen have moat4 and moat5);
//   atkh1    (archers, crossbowmen) an attack;
//   atks1-4  (the others) an attack on a strong foe: pikemen, macemen,
//            swordsmen, knights or the lord;
//   atkw1-4  (the others) any other attack, also on a building;
//   atkm1-4  (archers, crossbowmen) a foe in range;
//   atka1    (archers, crossbowmen) shooting at a place, a wall or a building;
//   atknt    (archers, crossbowmen) a foe out of range;
//   disband1 leaving the army.
inline constexpr SpeechWords TROOP_SPEECH_WORDS[] = {
    // The archers.
    {"arch_s1.wav", "Archers ready, my lord."},
    {"arch_s2.wav", "Bows at the ready."},
    {"arch_s3.wav", "Yes, my lord?"},
    {"arch_s4.wav", "Your orders, my lord?"},
    {"arch_s5.wav", "Arrows nocked. Where to?"},
    {"arch_s6.wav", "We await your command."},
    {"arch_m1.wav", "Moving, my lord."},
    {"arch_m2.wav", "On our way."},
    {"arch_m3.wav", "Archers, follow me!"},
    {"arch_m4.wav", "We cannot get there, my lord."},
    {"arch_m5.wav", "A long march, my lord, but we will get there."},
    {"arch_moat1.wav", "To the moat, my lord."},
    {"arch_moat2.wav", "Moat work it is."},
    {"arch_moat3.wav", "We will see to the moat."},
    {"arch_atkh1.wav", "Loose! Let them have it!"},
    {"arch_atkm1.wav", "In range! Loose!"},
    {"arch_atkm2.wav", "We have them in range. Fire!"},
    {"arch_atkm3.wav", "Loose your arrows!"},
    {"arch_atkm4.wav", "Target in range, my lord. Shoot!"},
    {"arch_atka1.wav", "Fire on that place! Loose!"},
    {"arch_atknt.wav", "That is out of range, my lord. Our arrows cannot reach it."},
    {"arch_disband1.wav", "Back home to the fields, then, my lord."},
    // The crossbowmen.
    {"cross_s1.wav", "Crossbows ready, my lord."},
    {"cross_s2.wav", "Bolts loaded. Your orders?"},
    {"cross_s3.wav", "Yes, my lord?"},
    {"cross_s4.wav", "Crossbowmen standing by."},
    {"cross_s5.wav", "What is your command?"},
    {"cross_s6.wav", "Ready when you are, my lord."},
    {"cross_m1.wav", "Moving, my lord."},
    {"cross_m2.wav", "On our way."},
    {"cross_m3.wav", "Crossbowmen, march!"},
    {"cross_m4.wav", "We cannot reach that place, my lord."},
    {"cross_m5.wav", "That is far, my lord. We march."},
    {"cross_moat1.wav", "To the moat, my lord."},
    {"cross_moat2.wav", "Crossbows down, shovels up. The moat it is."},
    {"cross_moat3.wav", "We will work on the moat."},
    {"cross_atkh1.wav", "Shoot! Let them have it!"},
    {"cross_atkm1.wav", "In range! Shoot!"},
    {"cross_atkm2.wav", "We have them in range. Fire!"},
    {"cross_atkm3.wav", "Loose your bolts!"},
    {"cross_atkm4.wav", "Target in range, my lord. Shoot!"},
    {"cross_atka1.wav", "Fire on that place! Shoot!"},
    {"cross_atknt.wav", "Out of range, my lord. Our bolts will not reach."},
    {"cross_disband1.wav", "We lay down our crossbows and go home."},
    // The spearmen.
    {"spear_s1.wav", "Spearmen ready, my lord."},
    {"spear_s2.wav", "Spears up! Your orders?"},
    {"spear_s3.wav", "Yes, my lord?"},
    {"spear_s4.wav", "We stand ready."},
    {"spear_s5.wav", "What would you have us do?"},
    {"spear_s6.wav", "At your command, my lord."},
    {"spear_m1.wav", "At once, my lord."},
    {"spear_m2.wav", "On our way."},
    {"spear_m3.wav", "Spearmen, march!"},
    {"spear_m4.wav", "We cannot get there, my lord. There is no way through."},
    {"spear_m5.wav", "A long march ahead. We go, my lord."},
    {"spear_moat1.wav", "To the moat, my lord."},
    {"spear_moat2.wav", "We will see to the moat."},
    {"spear_moat3.wav", "The moat it is, my lord."},
    {"spear_moat4.wav", "Shovels out, lads! The moat!"},
    {"spear_moat5.wav", "We will work the moat till it is done."},
    {"spear_atks1.wav", "A strong foe! Stand together, spears!"},
    {"spear_atks2.wav", "They are strong and well armoured, but we will fight."},
    {"spear_atks3.wav", "A tough fight. Spears ready!"},
    {"spear_atks4.wav", "Strong enemies, my lord. We will do our best."},
    {"spear_atkw1.wav", "Attack!"},
    {"spear_atkw2.wav", "Charge, spearmen!"},
    {"spear_atkw3.wav", "Attack, my lord? At once!"},
    {"spear_atkw4.wav", "Spears forward! Charge!"},
    {"spear_disband1.wav", "Home again? As you say, my lord."},
    // The macemen.
    {"mace_s1.wav", "Macemen here. Who needs a beating?"},
    {"mace_s2.wav", "Yes, my lord?"},
    {"mace_s3.wav", "Ready to crack some heads."},
    {"mace_s4.wav", "What is it, my lord?"},
    {"mace_s5.wav", "Maces ready. Your orders?"},
    {"mace_s6.wav", "We are waiting, my lord."},
    {"mace_m1.wav", "Right away, my lord."},
    {"mace_m2.wav", "Off we go."},
    {"mace_m3.wav", "Macemen, move!"},
    {"mace_m4.wav", "We cannot get there, my lord. No way through."},
    {"mace_m5.wav", "That is a long way, my lord. Off we go."},
    {"mace_moat1.wav", "To the moat, my lord."},
    {"mace_moat2.wav", "Moat work? Fine."},
    {"mace_moat3.wav", "We will see to the moat."},
    {"mace_atks1.wav", "A strong foe! Smash them!"},
    {"mace_atks2.wav", "Tough ones, these. Good!"},
    {"mace_atks3.wav", "A tough fight ahead. Maces up!"},
    {"mace_atks4.wav", "Strong enemies! We will crush them."},
    {"mace_atkw1.wav", "Attack!"},
    {"mace_atkw2.wav", "Charge! Smash it to bits!"},
    {"mace_atkw3.wav", "Attack? With pleasure!"},
    {"mace_atkw4.wav", "Maces up! Charge!"},
    {"mace_disband1.wav", "We put the maces down and go home."},
    // The pikemen.
    {"pike_s1.wav", "Pikemen ready, my lord."},
    {"pike_s2.wav", "Pikes up! Your orders?"},
    {"pike_s3.wav", "Yes, my lord?"},
    {"pike_s4.wav", "We will hold any line you choose."},
    {"pike_s5.wav", "Awaiting your command."},
    {"pike_s6.wav", "Standing firm, my lord."},
    {"pike_m1.wav", "At once, my lord."},
    {"pike_m2.wav", "On our way."},
    {"pike_m3.wav", "Pikemen, march!"},
    {"pike_m4.wav", "We cannot reach that place, my lord."},
    {"pike_m5.wav", "A long march, my lord. Pikemen, onward."},
    {"pike_moat1.wav", "To the moat, my lord."},
    {"pike_moat2.wav", "The moat it is."},
    {"pike_moat3.wav", "We will see to the moat."},
    {"pike_atks1.wav", "A strong foe! Pikes level!"},
    {"pike_atks2.wav", "A tough enemy. Hold the line and strike!"},
    {"pike_atks3.wav", "They are strong, but our pikes are long."},
    {"pike_atks4.wav", "Strong enemies, my lord. Pikes ready!"},
    {"pike_atkw1.wav", "Attack!"},
    {"pike_atkw2.wav", "Pikes forward! Charge!"},
    {"pike_atkw3.wav", "Attack, my lord? At once!"},
    {"pike_atkw4.wav", "Forward, pikemen! Attack!"},
    {"pike_disband1.wav", "We lay down our pikes and go home, my lord."},
    // The swordsmen.
    {"sword_s1.wav", "Swordsmen ready, my lord."},
    {"sword_s2.wav", "Yes, my lord?"},
    {"sword_s3.wav", "Swords drawn. Your orders?"},
    {"sword_s4.wav", "Our blades are yours."},
    {"sword_s5.wav", "What is your command?"},
    {"sword_s6.wav", "We stand ready, my lord."},
    {"sword_m1.wav", "As you command."},
    {"sword_m2.wav", "On our way, my lord."},
    {"sword_m3.wav", "Swordsmen, march!"},
    {"sword_m4.wav", "We cannot get there, my lord. The way is barred."},
    {"sword_m5.wav", "A long march in this armour, my lord. We go."},
    {"sword_moat1.wav", "To the moat, my lord."},
    {"sword_moat2.wav", "The moat it is."},
    {"sword_moat3.wav", "We will see to the moat."},
    {"sword_atks1.wav", "A worthy foe! Swords ready!"},
    {"sword_atks2.wav", "Strong enemies. A real fight at last!"},
    {"sword_atks3.wav", "A tough one. For the lord!"},
    {"sword_atks4.wav", "A strong foe, my lord. We will cut him down."},
    {"sword_atkw1.wav", "Attack!"},
    {"sword_atkw2.wav", "Charge! For the lord!"},
    {"sword_atkw3.wav", "Attack, my lord? Gladly!"},
    {"sword_atkw4.wav", "Swords out! Charge!"},
    {"sword_disband1.wav", "We sheathe our swords and go home, my lord."},
    // The knights.
    {"knight_s1.wav", "Knights at your service, my lord."},
    {"knight_s2.wav", "Yes, my lord?"},
    {"knight_s3.wav", "Our horses are saddled. Your orders?"},
    {"knight_s4.wav", "Command us, my lord."},
    {"knight_s5.wav", "For honour and the realm!"},
    {"knight_s6.wav", "We ride at your word."},
    {"knight_m1.wav", "Ride on!"},
    {"knight_m2.wav", "At once, my lord."},
    {"knight_m3.wav", "Forward, knights!"},
    {"knight_m4.wav", "We cannot ride there, my lord. We cannot reach it."},
    {"knight_m5.wav", "A long ride, my lord. We will be there soon."},
    {"knight_moat1.wav", "To the moat, my lord."},
    {"knight_moat2.wav", "The moat it is."},
    {"knight_moat3.wav", "We will see to the moat."},
    {"knight_atks1.wav", "A worthy foe! Lances ready!"},
    {"knight_atks2.wav", "Strong enemies. A fight worth having!"},
    {"knight_atks3.wav", "A tough foe. For honour!"},
    {"knight_atks4.wav", "A strong foe, my lord. We ride him down."},
    {"knight_atkw1.wav", "Charge!"},
    {"knight_atkw2.wav", "Knights, attack!"},
    {"knight_atkw3.wav", "Attack, my lord? With honour!"},
    {"knight_atkw4.wav", "Lances down! Charge!"},
    {"knight_disband1.wav", "We ride home, my lord. Farewell."},
    // The monks.
    {"monk_s1.wav", "Bless you, my lord. What is your wish?"},
    {"monk_s2.wav", "Yes, my lord?"},
    {"monk_s3.wav", "We are ready, God willing."},
    {"monk_s4.wav", "Your servants await, my lord."},
    {"monk_s5.wav", "The brothers stand ready."},
    {"monk_s6.wav", "What would you ask of us?"},
    {"monk_m1.wav", "We go, my lord."},
    {"monk_m2.wav", "As you wish."},
    {"monk_m3.wav", "Come, brothers."},
    {"monk_m4.wav", "Alas, we cannot get there, my lord."},
    {"monk_m5.wav", "A long road, my lord. We walk in faith."},
    {"monk_moat1.wav", "To the moat, my lord."},
    {"monk_moat2.wav", "The moat, as you wish."},
    {"monk_moat3.wav", "We will see to the moat."},
    {"monk_atks1.wav", "A strong foe! God give us strength."},
    {"monk_atks2.wav", "A tough enemy. Pray for us, brothers!"},
    {"monk_atks3.wav", "They are strong, but the Lord is with us."},
    {"monk_atks4.wav", "Strong enemies, my lord. We fight with faith."},
    {"monk_atkw1.wav", "Attack, brothers!"},
    {"monk_atkw2.wav", "Charge, in God's name!"},
    {"monk_atkw3.wav", "Attack, my lord? As God wills."},
    {"monk_atkw4.wav", "Forward, brothers! Charge!"},
    {"monk_disband1.wav", "We go home to our prayers, my lord."},
    // The tunnellers.
    {"tunnel_s1.wav", "Tunnellers here, my lord."},
    {"tunnel_s2.wav", "Yes, my lord? Shovels ready."},
    {"tunnel_s3.wav", "Where shall we dig?"},
    {"tunnel_s4.wav", "Ready to dig, my lord."},
    {"tunnel_s5.wav", "Your orders, my lord?"},
    {"tunnel_s6.wav", "We await your command."},
    {"tunnel_m1.wav", "On our way, my lord."},
    {"tunnel_m2.wav", "Moving, shovels and all."},
    {"tunnel_m3.wav", "Tunnellers, move!"},
    {"tunnel_m4.wav", "We cannot get there, my lord. Not even by digging."},
    {"tunnel_m5.wav", "A long way to go, my lord. We are on our way."},
    {"tunnel_moat1.wav", "To the moat, my lord."},
    {"tunnel_moat2.wav", "Digging at the moat is our trade."},
    {"tunnel_moat3.wav", "We will see to the moat."},
    {"tunnel_atks1.wav", "A strong foe? We are diggers, but we will fight."},
    {"tunnel_atks2.wav", "A tough enemy. Shovels up!"},
    {"tunnel_atks3.wav", "They are strong, my lord. We will try."},
    {"tunnel_atks4.wav", "Strong enemies! Stay together!"},
    {"tunnel_atkw1.wav", "Attack!"},
    {"tunnel_atkw2.wav", "Charge, diggers!"},
    {"tunnel_atkw3.wav", "Attack, my lord? If we must."},
    {"tunnel_atkw4.wav", "Shovels up! Charge!"},
    {"tunnel_disband1.wav", "We put our shovels down and go home."},
    // The laddermen.
    {"ladder_s1.wav", "Laddermen ready, my lord."},
    {"ladder_s2.wav", "Yes, my lord?"},
    {"ladder_s3.wav", "Ladders on our shoulders. Where to?"},
    {"ladder_s4.wav", "Your orders, my lord?"},
    {"ladder_s5.wav", "Ready to climb, my lord."},
    {"ladder_s6.wav", "We await your command."},
    {"ladder_m1.wav", "On our way, my lord."},
    {"ladder_m2.wav", "Moving with the ladders."},
    {"ladder_m3.wav", "Laddermen, move!"},
    {"ladder_m4.wav", "We cannot get there, my lord."},
    {"ladder_m5.wav", "A long way with these ladders, my lord. We go."},
    {"ladder_moat1.wav", "To the moat, my lord."},
    {"ladder_moat2.wav", "The moat it is."},
    {"ladder_moat3.wav", "We will see to the moat."},
    {"ladder_atks1.wav", "A strong foe? We will swing our ladders."},
    {"ladder_atks2.wav", "A tough enemy, my lord. We will try."},
    {"ladder_atks3.wav", "They are strong, but we will fight."},
    {"ladder_atks4.wav", "Strong enemies! Stay together!"},
    {"ladder_atkw1.wav", "Attack!"},
    {"ladder_atkw2.wav", "Charge, laddermen!"},
    {"ladder_atkw3.wav", "Attack, my lord? If we must."},
    {"ladder_atkw4.wav", "Drop the ladders! Charge!"},
    {"ladder_disband1.wav", "We put the ladders down and go home."},
    // The engineers.
    {"engineer_s1.wav", "Engineers here, my lord."},
    {"engineer_s2.wav", "Yes, my lord?"},
    {"engineer_s3.wav", "What shall we build, my lord?"},
    {"engineer_s4.wav", "Engineers at your service."},
    {"engineer_s5.wav", "Your orders, my lord?"},
    {"engineer_s6.wav", "Tools ready, my lord."},
    {"engineer_m1.wav", "On our way, my lord."},
    {"engineer_m2.wav", "Moving, my lord."},
    {"engineer_m3.wav", "Engineers, follow me!"},
    {"engineer_m4.wav", "We cannot get there, my lord."},
    {"engineer_m5.wav", "A long way, my lord. We are on our way."},
    {"engineer_moat1.wav", "To the moat, my lord."},
    {"engineer_moat2.wav", "The moat it is."},
    {"engineer_moat3.wav", "We will see to the moat."},
    {"engineer_atks1.wav", "A strong foe? We are builders, my lord, but we will fight."},
    {"engineer_atks2.wav", "A tough enemy. Hammers up!"},
    {"engineer_atks3.wav", "They are strong, my lord. We will try."},
    {"engineer_atks4.wav", "Strong enemies! Stay together!"},
    {"engineer_atkw1.wav", "Attack!"},
    {"engineer_atkw2.wav", "Charge, engineers!"},
    {"engineer_atkw3.wav", "Attack, my lord? If we must."},
    {"engineer_atkw4.wav", "Hammers up! Charge!"},
    {"engineer_disband1.wav", "We put our tools down and go home, my lord."},
    // The archers' and spearmen's own lines: fire arrows at a pitch ditch,
    // shoot at engines; push ladders off the walls (pikemen say them too);
    // set ladders; dig a tunnel.
    {"arch_light_pitch1.wav", "Fire arrows! Light the pitch!"},
    {"arch_atk_eqp1.wav", "Shoot at their siege engines!"},
    {"spear_ladder1.wav", "Push their ladders off the walls!"},
    {"spear_ladder2.wav", "Down with the ladders!"},
    {"spear_ladder3.wav", "Throw that ladder down!"},
    {"ladder_placeladder1.wav", "Ladders up against the walls!"},
    {"ladder_placeladder2.wav", "Raise the ladders at the wall!"},
    {"ladder_placeladder3.wav", "We will set our ladders on their walls."},
    {"tunnel_digtunnel1.wav", "We will dig a tunnel under their walls."},
    {"tunnel_digtunnel2.wav", "Start digging! We tunnel under their castle."},
};

// The engineers' and the siege engines' lines, by their number: selected
// (0-6), rolling (7-10), crew missing (11-13 one, two, three more; 14 no
// crew), firing or ramming (15-19), crewing (20), an engine placed (21),
// the crew leaving (22), pouring oil (23-27), the oil smelter (28 without
// oil, 29 with), a cow flung (30-35), carrying oil (36-39).
inline constexpr SpeechWords ENGINEER_SPEECH_WORDS[] = {
    {"engineer_sman.wav", "The mangonel is ready, my lord."},                                 // 0
    {"engineer_scatplt.wav", "Catapult crew ready, my lord."},                                // 1
    {"engineer_streb.wav", "The trebuchet is ready, my lord."},                               // 2
    {"engineer_stower.wav", "The siege tower is ready, my lord."},                            // 3
    {"engineer_sram.wav", "Battering ram ready, my lord."},                                   // 4
    {"engineer_sshield.wav", "The shield is ready, my lord. Stay behind it."},                // 5
    {"engineer_sbalis.wav", "The ballista is ready, my lord."},                               // 6
    {"engineer_mcatplt.wav", "Rolling the catapult, my lord."},                               // 7
    {"engineer_mtower.wav", "Pushing the siege tower forward."},                              // 8
    {"engineer_mram.wav", "Rolling the ram, my lord."},                                       // 9
    {"engineer_mshield.wav", "Moving the shield forward."},                                   // 10
    {"engineer_equip1.wav", "We need one more engineer to work this engine, my lord."},       // 11
    {"engineer_equip2.wav", "We need two more engineers to work this engine, my lord."},      // 12
    {"engineer_equip3.wav", "We need three more engineers to work this engine, my lord."},    // 13
    {"engineer_equip4.wav", "This engine has no crew, my lord. Send engineers to work it."},  // 14
    {"engineer_mang1.wav", "Load the mangonel! Fire!"},                                       // 15
    {"engineer_catplt1.wav", "Load the catapult! Fire!"},                                     // 16
    {"engineer_treb1.wav", "Load the trebuchet! Let it fly!"},                                // 17
    {"engineer_balis1.wav", "Ballista loaded. Fire!"},                                        // 18
    {"engineer_ram1.wav", "Ram it! Break it down!"},                                          // 19
    {"engineer_manequip1.wav", "We will crew the engine, my lord."},                          // 20
    {"engineer_build1.wav", "We will build the engine here, my lord."},                       // 21
    {"engineer_exit1.wav", "We leave the engine, my lord."},                                  // 22
    {"engineer_pouroil2.wav", "Pour the oil!"},                                               // 23
    {"engineer_pouroil3.wav", "Hot oil on their heads!"},                                     // 24
    {"engineer_pouroil4.wav", "Pour it! Burn them with oil!"},                                // 25
    {"engineer_pouroil5.wav", "Tip the oil over them!"},                                      // 26
    {"engineer_pouroil6.wav", "Boiling oil, coming down!"},                                   // 27
    {"engineer_mansmelter1.wav", "To the oil smelter. We will work it, my lord."},            // 28
    {"engineer_manoil1.wav", "We will fetch hot oil from the smelter."},                      // 29
    {"engineer_launchcow1.wav", "Load the cow! Let it fly!"},                                 // 30
    {"engineer_launchcow2.wav", "A cow for the enemy!"},                                      // 31
    {"engineer_launchcow3.wav", "Here comes the cow!"},                                       // 32
    {"engineer_launchcow4.wav", "Fling the dead cow over their walls!"},                      // 33
    {"engineer_launchcow5.wav", "Send them a cow, with our compliments!"},                    // 34
    {"engineer_launchcow6.wav", "The cow flies! Watch out below!"},                           // 35
    {"engineer_pouroil1.wav", "Careful with the oil, lads."},                                 // 36
    {"engineer_pouroil7.wav", "Hot oil coming through!"},                                     // 37
    {"engineer_pouroil8.wav", "Mind the oil, it is hot!"},                                    // 38
    {"engineer_pouroil9.wav", "Carrying the oil, my lord."},                                  // 39
};

// The words of a troop's or engineer's answer by its file name (compared
// without regard to case, as the game compares them), or nullptr.
inline const char* answer_words_of(const char* file) {
    // The troops' table is searched first, row by row, and the first match wins. The order of the
    // two loops does not affect the answer, because no file name stands in both tables:
    // engineer_s1.wav is found here, while engineer_sman.wav matches nothing here and falls
    // through to the second loop. A new row must keep its name unique even when case is ignored,
    // or the later of the two rows can never be reached. The whole name is compared, so file must
    // be the bare name with its ending: ARCH_S1.WAV finds "Archers ready, my lord.", but arch_s1
    // or a name with a folder in front finds nothing.
    for (const SpeechWords& w : TROOP_SPEECH_WORDS)
        if (strcasecmp(w.file, file) == 0) return w.words;
    // This loop runs only for names the troops' table lacks. It goes by file name alone and
    // ignores a row's position, although that position is the number the table's comments give:
    // engineer_equip1.wav is row 11 and is found by its name after eleven rows have failed to
    // match. Moving rows would therefore leave this lookup unchanged but make those numbers wrong.
    // As in the first loop, strcasecmp needs a real, null-terminated string, so the caller must
    // not pass a null file.
    for (const SpeechWords& w : ENGINEER_SPEECH_WORDS)
        if (strcasecmp(w.file, file) == 0) return w.words;
    // A name in neither table ends here, and so does an empty one, since no row has an empty name.
    // The tutorial's names, such as Tutorial_1.wav, also give nullptr, because the narrator's
    // lines are in a table of their own that is not searched. The caller has to test for nullptr
    // before using the result as text. Any other result points into the constant tables, which
    // last as long as the program, so it may be kept and must not be freed.
    return nullptr;
}

}  // namespace vk::datakit
