# Warnings and sanitizers for our own targets only.
add_compile_options(-Wall -Wextra -Werror)
if(KWIMP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# kwimp_test(NAME SOURCES... LIBS... [LABELS...] [GUI])
# A unit test runs in both builds; a GUI test only where Qt is built, with a QApplication.
function(kwimp_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(T_GUI AND NOT KWIMP_GUI)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE ${T_LIBS} kwimp_qt_test_main GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(labels ${T_LABELS})
  if(NOT labels)
    if(T_GUI)
      set(labels widget)
    else()
      set(labels unit)
    endif()
  endif()
  # Widgets on Windows are tested on the system's own platform, whose frames and controls are
  # what matters there; elsewhere offscreen, which needs no display. Under Wine any test may be
  # the one that starts the session, so each carries its settings.
  if(WIN32)
    set(environment QT_QPA_PLATFORM=windows ${KWIMP_WINE_ENVIRONMENT})
  else()
    set(environment QT_QPA_PLATFORM=offscreen)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 300
    ENVIRONMENT "${environment};${T_ENV}")
  if(WIN32)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_session)
  endif()
  # Under Wine the widget tests share one desktop, where another test's window can take the
  # activation and with it the keyboard focus that a test checks: they take turns.
  if(WIN32 AND T_GUI)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_desktop)
  endif()
endfunction()
