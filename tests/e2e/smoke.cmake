# The platform's end-to-end smoke test: a tiny program on the layer, run under
# Xvfb on the xcb platform.
add_executable(smoke_app ${CMAKE_CURRENT_LIST_DIR}/smoke_app.cpp)
target_link_libraries(smoke_app PRIVATE rurmistrz_platform)
add_test(NAME e2e.platform.smoke
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/smoke.sh $<TARGET_FILE:smoke_app>)
set_tests_properties(e2e.platform.smoke PROPERTIES TIMEOUT 120)
