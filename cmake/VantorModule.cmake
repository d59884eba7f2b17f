# Makes the moc step rerun when the globbed file list changes (a header
# added or removed): Ninja's moc step only follows the files it has already
# seen, so its timestamp is dropped whenever the list differs from the last
# configure.
function(vantor_autogen_follows_sources target sources)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  string(JOIN "\n" content ${sources})
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE ${list_file} "${content}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# vantor_library(<target> DIRS <dir>... [LIBS <lib>...])
# Builds one static library from every .cpp/.h/.qrc file in the given folders
# (searched recursively), so that adding a source file needs no CMake edit.
function(vantor_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$|\\.qrc$")
  set(has_cpp ${sources})
  list(FILTER has_cpp INCLUDE REGEX "\\.cpp$")
  if(has_cpp)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    vantor_autogen_follows_sources(${target} "${sources}")
  else()
    # Nothing built here yet: an interface library keeps dependants linking.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# vantor_test(<target> DIRS <dir>... LIBS <lib>... [EXCLUDE <regex>...] [GUI | GUIAPP])
# One GoogleTest executable per module. GUI tests get a QApplication
# (offscreen), GUIAPP tests a QGuiApplication (fonts and painting, no
# widgets); core tests run without any application object. EXCLUDE leaves
# out the files whose paths match (a subfolder that another program with an
# application object tests).
function(vantor_test target)
  cmake_parse_arguments(ARG "GUI;GUIAPP" "" "DIRS;LIBS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
  vantor_autogen_follows_sources(${target} "${sources}")
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest Qt6::Core)
  if(ARG_GUI)
    target_compile_definitions(${target} PRIVATE VANTOR_TEST_GUI=1)
    target_link_libraries(${target} PRIVATE Qt6::Widgets Qt6::Test)
  elseif(ARG_GUIAPP)
    target_compile_definitions(${target} PRIVATE VANTOR_TEST_GUIAPP=1)
    target_link_libraries(${target} PRIVATE Qt6::Gui)
  endif()
  # Pictures that tests render for a person land in <build>/test-output.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "VANTOR_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
endfunction()
