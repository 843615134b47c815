# Water step: the animation is timed through linker wraps of the strip drawing,
# the event pumping and Sleep, so the drawing module itself carries no probes.
add_executable(water_step_bench ${CMAKE_CURRENT_LIST_DIR}/water_step.cpp)
target_link_libraries(water_step_bench PRIVATE rurmistrz_draw rurmistrz_assets)
target_link_options(water_step_bench PRIVATE
  -Wl,--wrap=_ZN7TCanvas4DrawEiiRK7TBitmap
  -Wl,--wrap=_ZN12TApplication15ProcessMessagesEv
  -Wl,--wrap=_Z5Sleepi)

# The game's benchmarks (bench/run.sh): the reference Qt program, the screen
# probe and the level driver that runs one water run in the real windows.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/reference ${CMAKE_CURRENT_BINARY_DIR}/reference)
find_package(X11 REQUIRED COMPONENTS Xi)
add_executable(xprobe ${CMAKE_CURRENT_LIST_DIR}/xprobe.cpp)
target_link_libraries(xprobe PRIVATE X11::X11 X11::Xi)
add_executable(level_run_bench ${CMAKE_CURRENT_LIST_DIR}/level_run.cpp)
target_link_libraries(level_run_bench PRIVATE rurmistrz_ui)
