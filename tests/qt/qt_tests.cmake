# The window test for captions and the about text, again with one font family alone installed:
# a private fontconfig file that lists only that family's files. DejaVu is the widest of the
# common sets, Liberation the one the window was laid out for, Noto where it is installed.
function(tarnwick_font_set_test family)
  foreach(font IN LISTS ARGN)
    if(NOT EXISTS ${font})
      message(STATUS "No ${font}: the window test with ${family} alone is left out")
      return()
    endif()
  endforeach()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/fonts-${family}-only)
  file(MAKE_DIRECTORY ${dir}/fonts ${dir}/cache)
  foreach(font IN LISTS ARGN)
    get_filename_component(name ${font} NAME)
    file(CREATE_LINK ${font} ${dir}/fonts/${name} SYMBOLIC)
  endforeach()
  file(WRITE ${dir}/fonts.conf
    "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>${dir}/fonts</dir>\n"
    "  <cachedir>${dir}/cache</cachedir>\n</fontconfig>\n")
  add_test(NAME window_fonts_${family}_only
    COMMAND tarnwick_qt_tests --gtest_filter=WindowFontsTest.*)
  set_tests_properties(window_fonts_${family}_only PROPERTIES ENVIRONMENT
    "${tarnwick_test_env};FONTCONFIG_FILE=${dir}/fonts.conf;TARNWICK_TEST_FONT_SET=${family}")
endfunction()

tarnwick_font_set_test(DejaVu
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
tarnwick_font_set_test(Liberation
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf)
tarnwick_font_set_test(Noto
  /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSans-Bold.ttf)

# The built program's window as a screen reader sees it, over AT-SPI in a private X server.
add_test(NAME screen_reader_walk
  COMMAND dbus-run-session -- /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/qt/atspi_walk.py
          $<TARGET_FILE:tarnwick>)
set_tests_properties(screen_reader_walk PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
