# Our libraries register their component classes from static initialisers, so
# they are always linked whole; CMake insists every mention carries that feature.
function(sh_link_whole target scope)
  set(libs)
  foreach(dep ${ARGN})
    if(dep MATCHES "^(platform_|game_|app_lib$)")
      list(APPEND libs "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      list(APPEND libs ${dep})
    endif()
  endforeach()
  target_link_libraries(${target} ${scope} ${libs})
endfunction()

# Each library sees only its own folder's headers and, through what it links,
# those of the libraries below it: its include root holds one link to its
# folder, so an include that reaches up names a file that is not there and
# fails to build. Headers are still included as "game/sniper_manager.hpp".
function(sh_include_own_folder name)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${root})
endfunction()

# sh_module(NAME DEPS...): a library from every .cpp in the calling folder.
# Headers are included as "platform/core/scene.hpp", "game/sniper_manager.hpp", ...
function(sh_module name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// This folder has no sources yet.\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  sh_include_own_folder(${name})
  sh_link_whole(${name} PUBLIC ${ARGN})
endfunction()

# sh_tests(NAME DIR DEPS...): one GoogleTest program from every .cpp under tests/DIR.
function(sh_tests name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  sh_link_whole(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    SH_SOURCE_DIR="${PROJECT_SOURCE_DIR}" SH_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()
