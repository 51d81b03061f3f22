# The Qt headers nearly every source of the system includes, parsed once for
# all the libraries: most of a source's compile time was parsing them.
# GCC takes it only where the same Qt modules are linked (their QT_*_LIB
# macros), so a library without Widgets says NOPCH; -Winvalid-pch tells when
# one is missed.
add_library(pravio_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/bos.cpp)
target_link_libraries(pravio_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
target_precompile_headers(pravio_pch PRIVATE <QtCore> <QtGui> <QtWidgets>)
target_compile_options(pravio_pch PRIVATE -Wall -Wextra)

# One static library per source folder: every .cpp/.h directly in the folder.
# Sub-folders are their own libraries.
function(pravio_library name)
  cmake_parse_arguments(ARG "NOPCH" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/bos.cpp)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/Kod)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Winvalid-pch)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${PRAVIO_UNITY})
  if(NOT ARG_NOPCH)
    target_precompile_headers(${name} REUSE_FROM pravio_pch)
  endif()
endfunction()

# Test sources are built at -O1, which halves their compile time, and need no
# moc (none declares a QObject). In the sanitizer tree the code under test is
# instrumented and the tests' own sources are not; the runtime still watches
# every allocation, so a fault in the system's code is caught as before.
# Frame pointers in both trees keep the sanitizer's stacks whole through them.
function(pravio_test_flags target)
  target_compile_options(${target} PRIVATE -O1 -fno-omit-frame-pointer)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  if(PRAVIO_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()

# One test program per tests/<folder>/test_*.cpp; xtest_*.cpp run under their own Xvfb.
function(pravio_tests prefix)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB xtests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/xtest_*.cpp)
  foreach(src IN LISTS tests xtests)
    get_filename_component(base ${src} NAME_WE)
    set(target ${prefix}_${base})
    if(PRAVIO_TEST_OBJECTS_FROM)
      # The test's own object, compiled alike in both trees, comes from the
      # other tree: the sanitizer tree compiles only the code under test.
      file(RELATIVE_PATH rel ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
      get_filename_component(name ${src} NAME)
      set(obj ${PRAVIO_TEST_OBJECTS_FROM}/${rel}/CMakeFiles/${target}.dir/${name}.o)
      set_source_files_properties(${obj} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
      add_executable(${target} ${obj})
      set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
    else()
      add_executable(${target} ${src})
      target_precompile_headers(${target} REUSE_FROM pravio_test_pch)
    endif()
    if(src IN_LIST xtests)
      target_link_libraries(${target} PRIVATE pravio_test_main_x11)
      set(labels x11)
    else()
      target_link_libraries(${target} PRIVATE pravio_test_main)
      set(labels unit)
    endif()
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} pravio_test_support GTest::gtest GTest::gmock Qt6::Test)
    pravio_test_flags(${target})
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS "${labels}" TIMEOUT 600
      ENVIRONMENT "PRAVIO_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data;PRAVIO_BUILD_DIR=${CMAKE_BINARY_DIR}")
    if(target IN_LIST PRAVIO_UZUN_TESTLER)
      set_tests_properties(${target} PROPERTIES COST 100)
    endif()
  endforeach()
endfunction()
