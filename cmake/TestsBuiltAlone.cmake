# The test files built on their own, outside the eight-file units of
# vk-tests (CMakeLists.txt): each has file-local names (in its anonymous
# namespace) that another test file also defines.
set(VK_TESTS_BUILT_ALONE
  tests/buildings/kit_mill_test.cpp
  tests/buildings/kit_placement_preview_test.cpp
  tests/buildings/kit_store_piles_test.cpp
  tests/buildings/placement_scene_test.cpp
  tests/military/order_acks_test.cpp
  tests/military/siege_tasks_test.cpp
  tests/missions/kit_sieges_test.cpp
  tests/missions/scenario_editor_test.cpp
  tests/missions/scenario_test.cpp
  tests/net/game_end_test.cpp
  tests/net/removed_player_test.cpp
  tests/net/resync_test.cpp
  tests/net/save_load_game_test.cpp
  tests/net/session_test.cpp
  tests/people/household/lady_jester_test.cpp
  tests/people/household/lord_test.cpp
  tests/people/missiles_test.cpp
  tests/people/townsfolk/townsfolk_test.cpp
  tests/platform/sprites/hostile_blit_test.cpp
  tests/platform/sprites/rle_blit_test.cpp
  tests/platform/sprites/shade_blit_test.cpp
  tests/platform/sprites/tile_blit_test.cpp
  tests/ui/frontend/mp_screens_test.cpp
  tests/ui/ingame/order_table_test.cpp
  tests/world/object_draw_test.cpp
  tests/world/pitch_ditches_test.cpp
)
foreach(file ${VK_TESTS_BUILT_ALONE})
  set_source_files_properties(${CMAKE_SOURCE_DIR}/${file} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
