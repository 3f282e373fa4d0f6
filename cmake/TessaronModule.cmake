# tessaron_module(<Name> [DEPS <targets>...] [LIBS <libs>...] [TEST_LIBS <libs>...])
#
# A module directory holds Public/ (headers), Private/ (sources), Tests/ (GoogleTest sources)
# and optionally Benchmarks/ and Fuzz/. Headers with reflection markers are fed to the
# reflection generator, whose output is compiled into the module. Modules are shared
# libraries so that every generated registration runs at load time.

set(TESSARON_WARNINGS -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor
    -Wno-unused-parameter -Wno-missing-field-initializers
    # g++ 12 reports false overflows inside the standard library at -O2.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-stringop-overflow> $<$<CXX_COMPILER_ID:GNU>:-Wno-array-bounds>
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)

function(tessaron_compile_options target)
  target_compile_options(${target} PRIVATE ${TESSARON_WARNINGS})
  if(TESSARON_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(TESSARON_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(TESSARON_FUZZ)
    # Libraries carry coverage instrumentation so the fuzzers can see into them.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

function(tessaron_module name)
  cmake_parse_arguments(MOD "" "" "DEPS;LIBS;TEST_LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/Public/*.h ${dir}/Private/*.h)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/Private/*.cpp)

  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/Generated)
  set(reflected_headers "")
  foreach(h IN LISTS headers)
    file(STRINGS ${h} marks REGEX "^[ \t]*(UCLASS|USTRUCT|UENUM|UINTERFACE)\\(")
    if(marks)
      list(APPEND reflected_headers ${h})
    endif()
  endforeach()
  set(gen_sources "")
  set(gen_headers "")
  foreach(h IN LISTS reflected_headers)
    get_filename_component(base ${h} NAME_WE)
    list(APPEND gen_sources ${gen_dir}/${base}.gen.cpp)
    list(APPEND gen_headers ${gen_dir}/${base}.generated.h)
    add_custom_command(
      OUTPUT ${gen_dir}/${base}.gen.cpp ${gen_dir}/${base}.generated.h
      COMMAND TessaronReflect --module ${name} --header ${h} --out ${gen_dir}
      DEPENDS TessaronReflect ${h}
      COMMENT "Reflecting ${base}.h"
      VERBATIM)
  endforeach()

  add_library(${name} SHARED ${sources} ${headers} ${gen_sources} ${gen_headers})
  target_include_directories(${name} PUBLIC ${dir}/Public ${gen_dir} PRIVATE ${dir}/Private)
  target_link_libraries(${name} PUBLIC ${MOD_DEPS} ${MOD_LIBS})
  tessaron_compile_options(${name})

  if(TESSARON_TESTS AND EXISTS ${dir}/Tests)
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${dir}/Tests/*.cpp)
    file(GLOB_RECURSE test_headers CONFIGURE_DEPENDS ${dir}/Tests/*.h)
    if(test_sources)
      set(test_gen "")
      foreach(h IN LISTS test_headers)
        file(STRINGS ${h} marks REGEX "^[ \t]*(UCLASS|USTRUCT|UENUM|UINTERFACE)\\(")
        if(marks)
          get_filename_component(base ${h} NAME_WE)
          list(APPEND test_gen ${gen_dir}/Tests/${base}.gen.cpp)
          add_custom_command(
            OUTPUT ${gen_dir}/Tests/${base}.gen.cpp ${gen_dir}/Tests/${base}.generated.h
            COMMAND TessaronReflect --module ${name}Tests --header ${h} --out ${gen_dir}/Tests
            DEPENDS TessaronReflect ${h}
            COMMENT "Reflecting test header ${base}.h"
            VERBATIM)
        endif()
      endforeach()
      add_executable(${name}Tests ${test_sources} ${test_headers} ${test_gen})
      target_include_directories(${name}Tests PRIVATE ${dir}/Tests ${gen_dir}/Tests ${dir}/Private ${CMAKE_SOURCE_DIR}/Engine/TestSupport)
      target_link_libraries(${name}Tests PRIVATE ${name} ${MOD_TEST_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
      tessaron_compile_options(${name}Tests)
      add_test(NAME ${name}Tests COMMAND ${name}Tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
      set_tests_properties(${name}Tests PROPERTIES ENVIRONMENT "TESSARON_SOURCE_DIR=${CMAKE_SOURCE_DIR};TESSARON_TEST_TMP=${CMAKE_BINARY_DIR}/TestTmp")
    endif()
  endif()

  if(TESSARON_BENCHMARKS AND NOT TESSARON_SANITIZE AND EXISTS ${dir}/Benchmarks)
    file(GLOB_RECURSE bench_sources CONFIGURE_DEPENDS ${dir}/Benchmarks/*.cpp)
    file(GLOB_RECURSE bench_headers CONFIGURE_DEPENDS ${dir}/Benchmarks/*.h)
    if(bench_sources)
      # Benchmarks may declare reflected types of their own, like tests.
      set(bench_gen "")
      foreach(h IN LISTS bench_headers)
        file(STRINGS ${h} marks REGEX "^[ \t]*(UCLASS|USTRUCT|UENUM|UINTERFACE)\\(")
        if(marks)
          get_filename_component(base ${h} NAME_WE)
          list(APPEND bench_gen ${gen_dir}/Benchmarks/${base}.gen.cpp)
          add_custom_command(
            OUTPUT ${gen_dir}/Benchmarks/${base}.gen.cpp ${gen_dir}/Benchmarks/${base}.generated.h
            COMMAND TessaronReflect --module ${name}Benchmarks --header ${h} --out ${gen_dir}/Benchmarks
            DEPENDS TessaronReflect ${h}
            COMMENT "Reflecting benchmark header ${base}.h"
            VERBATIM)
        endif()
      endforeach()
      add_executable(${name}Benchmarks ${bench_sources} ${bench_headers} ${bench_gen})
      target_include_directories(${name}Benchmarks PRIVATE ${dir}/Benchmarks ${gen_dir}/Benchmarks)
      target_link_libraries(${name}Benchmarks PRIVATE ${name} benchmark::benchmark benchmark::benchmark_main)
      tessaron_compile_options(${name}Benchmarks)
    endif()
  endif()

  if(TESSARON_FUZZ AND EXISTS ${dir}/Fuzz)
    file(GLOB fuzz_sources CONFIGURE_DEPENDS ${dir}/Fuzz/*.cpp)
    foreach(f IN LISTS fuzz_sources)
      get_filename_component(fname ${f} NAME_WE)
      add_executable(${fname} ${f})
      target_link_libraries(${fname} PRIVATE ${name})
      target_compile_options(${fname} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_options(${fname} PRIVATE -fsanitize=fuzzer,address,undefined)
      set_property(GLOBAL APPEND PROPERTY TESSARON_FUZZ_TARGETS ${fname})
    endforeach()
  endif()
endfunction()

