# vever_layer(NAME [RECURSE] LIBS ...): the library vever_NAME from every source in src/NAME/;
# with RECURSE, from its sub-folders as well.
function(vever_layer name)
  cmake_parse_arguments(ARG "RECURSE" "" "LIBS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${VEVER_SOURCE_DIR}/src/${name}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${VEVER_SOURCE_DIR}/src/${name}/*.cpp)
  endif()
  if(sources)
    add_library(vever_${name} STATIC ${sources})
    target_include_directories(vever_${name} PUBLIC ${VEVER_SOURCE_DIR}/src)
    target_compile_options(vever_${name} PRIVATE ${VEVER_WARNINGS})
    target_link_libraries(vever_${name} PUBLIC ${ARG_LIBS})
  else()
    add_library(vever_${name} INTERFACE)
    target_include_directories(vever_${name} INTERFACE ${VEVER_SOURCE_DIR}/src)
    target_link_libraries(vever_${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# vever_test(NAME LIBS ...): one test program per folder tests/NAME/, run through CTest.
function(vever_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_compile_options(test_${name} PRIVATE ${VEVER_WARNINGS})
  target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    VEVER_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    VEVER_SOURCE_DIR="${VEVER_SOURCE_DIR}"
    VEVER_SHARED_DIR="${VEVER_SHARED_DIR}"
    VEVER_SUPPORT_BUILD_DIR="${CMAKE_BINARY_DIR}/support/library"
    VEVER_BINARY="$<TARGET_FILE:vever>")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
