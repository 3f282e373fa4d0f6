# tessaron_module(<Name> [SPLIT_TESTS] [DEPS <targets>...] [LIBS <libs>...] [TEST_LIBS <libs>...])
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

# tessaron_reflect(<out-var> <module> <gen-dir> <comment> <headers>...): one generator run for each
# header that carries reflection markers; <out-var> gets the generated sources and headers.
function(tessaron_reflect out module gen_dir comment)
  set(generated "")
  foreach(h IN LISTS ARGN)
    file(STRINGS ${h} marks REGEX "^[ \t]*(UCLASS|USTRUCT|UENUM|UINTERFACE)\\(")
    if(marks)
      get_filename_component(base ${h} NAME_WE)
      list(APPEND generated ${gen_dir}/${base}.gen.cpp ${gen_dir}/${base}.generated.h)
      add_custom_command(
        OUTPUT ${gen_dir}/${base}.gen.cpp ${gen_dir}/${base}.generated.h
        COMMAND TessaronReflect --module ${module} --header ${h} --out ${gen_dir}
        DEPENDS TessaronReflect ${h}
        COMMENT "${comment} ${base}.h"
        VERBATIM)
    endif()
  endforeach()
  set(${out} ${generated} PARENT_SCOPE)
endfunction()

# tessaron_test_program(<module> <program> <sources> <headers> <libs>): one GoogleTest program
# under CTest, run from the source root with the module's scratch folder.
function(tessaron_test_program module program sources headers libs)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/Generated)
  tessaron_reflect(test_gen ${program} ${gen_dir}/${program} "Reflecting test header" ${headers})
  add_executable(${program} ${sources} ${headers} ${test_gen})
  target_include_directories(${program} PRIVATE ${dir}/Tests ${gen_dir}/${program} ${dir}/Private ${CMAKE_SOURCE_DIR}/Engine/TestSupport)
  target_link_libraries(${program} PRIVATE ${module} ${libs} GTest::gtest GTest::gtest_main GTest::gmock)
  tessaron_compile_options(${program})
  add_test(NAME ${program} COMMAND ${program} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(${program} PROPERTIES ENVIRONMENT "TESSARON_SOURCE_DIR=${CMAKE_SOURCE_DIR};TESSARON_TEST_TMP=${CMAKE_BINARY_DIR}/TestTmp/${program}")
endfunction()

function(tessaron_module name)
  cmake_parse_arguments(MOD "SPLIT_TESTS" "" "DEPS;LIBS;TEST_LIBS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/Public/*.h ${dir}/Private/*.h)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/Private/*.cpp)

  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/Generated)
  tessaron_reflect(generated ${name} ${gen_dir} "Reflecting" ${headers})

  add_library(${name} SHARED ${sources} ${headers} ${generated})
  target_include_directories(${name} PUBLIC ${dir}/Public ${gen_dir} PRIVATE ${dir}/Private)
  target_link_libraries(${name} PUBLIC ${MOD_DEPS} ${MOD_LIBS})
  tessaron_compile_options(${name})

  if(TESSARON_TESTS AND EXISTS ${dir}/Tests)
    if(MOD_SPLIT_TESTS)
      # One program per subsystem folder, so a large module's tests build and run in parallel;
      # the files at the top of Tests/ are shared by every program.
      file(GLOB shared_sources CONFIGURE_DEPENDS ${dir}/Tests/*.cpp)
      file(GLOB shared_headers CONFIGURE_DEPENDS ${dir}/Tests/*.h)
      file(GLOB test_dirs LIST_DIRECTORIES true ${dir}/Tests/*)
      foreach(test_dir IN LISTS test_dirs)
        if(IS_DIRECTORY ${test_dir})
          get_filename_component(folder ${test_dir} NAME)
          file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${test_dir}/*.cpp)
          file(GLOB_RECURSE folder_headers CONFIGURE_DEPENDS ${test_dir}/*.h)
          if(folder_sources)
            tessaron_test_program(${name} ${name}${folder}Tests "${shared_sources};${folder_sources}"
              "${shared_headers};${folder_headers}" "${MOD_TEST_LIBS}")
          endif()
        endif()
      endforeach()
    else()
      file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${dir}/Tests/*.cpp)
      file(GLOB_RECURSE test_headers CONFIGURE_DEPENDS ${dir}/Tests/*.h)
      if(test_sources)
        tessaron_test_program(${name} ${name}Tests "${test_sources}" "${test_headers}" "${MOD_TEST_LIBS}")
      endif()
    endif()
  endif()

  if(TESSARON_BENCHMARKS AND NOT TESSARON_SANITIZE AND EXISTS ${dir}/Benchmarks)
    file(GLOB_RECURSE bench_sources CONFIGURE_DEPENDS ${dir}/Benchmarks/*.cpp)
    file(GLOB_RECURSE bench_headers CONFIGURE_DEPENDS ${dir}/Benchmarks/*.h)
    if(bench_sources)
      # Benchmarks may declare reflected types of their own, like tests.
      tessaron_reflect(bench_gen ${name}Benchmarks ${gen_dir}/Benchmarks "Reflecting benchmark header" ${bench_headers})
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

