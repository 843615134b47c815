# Water step: the animation is timed through linker wraps of the strip drawing,
# the event pumping and Sleep, so the drawing module itself carries no probes.
add_executable(water_step_bench ${CMAKE_CURRENT_LIST_DIR}/water_step.cpp)
target_link_libraries(water_step_bench PRIVATE rurmistrz_draw rurmistrz_assets)
target_link_options(water_step_bench PRIVATE
  -Wl,--wrap=_ZN7TCanvas4DrawEiiRK7TBitmap
  -Wl,--wrap=_ZN12TApplication15ProcessMessagesEv
  -Wl,--wrap=_Z5Sleepi)
