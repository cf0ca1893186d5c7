# Instrumented builds, each in a build folder of its own:
#  SCRIBO_SANITIZE   AddressSanitizer + UndefinedBehaviorSanitizer for the test
#                    suite (tools/test.sh --sanitize); any report ends the run.
#  SCRIBO_BUILD_FUZZ the libFuzzer programs of fuzz/ (clang only, tools/fuzz.sh),
#                    with both sanitizers, or with UndefinedBehaviorSanitizer
#                    alone when SCRIBO_FUZZ_ADDRESS is OFF: most of an ASan
#                    fuzzer's time goes to its allocator, so that build runs
#                    several times as many inputs; it still stops on any crash,
#                    undefined behaviour, time-out or memory blow-up, but not on
#                    an out-of-bounds access that happens not to crash.
option(SCRIBO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SCRIBO_BUILD_FUZZ "Build the libFuzzer programs (needs clang)" OFF)
option(SCRIBO_FUZZ_ADDRESS "Fuzz programs check memory with AddressSanitizer" ON)

set(_scribo_ub_flags -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
set(_scribo_fuzz_sanitizers address,undefined)
if(SCRIBO_BUILD_FUZZ AND NOT SCRIBO_FUZZ_ADDRESS)
  set(_scribo_ub_flags -fsanitize=undefined,float-cast-overflow -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  set(_scribo_fuzz_sanitizers undefined)
endif()

if(SCRIBO_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SCRIBO_BUILD_FUZZ needs clang (configure with CXX=clang++)")
  endif()
  # Every library is instrumented for coverage; only the fuzz programs link
  # libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link ${_scribo_ub_flags} -g)
  # The usual marker of a fuzzing build: size budgets shrink (see
  # svgdomparse.h), so inputs that reach a budget stay cheap to run.
  add_compile_definitions(FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION)
  add_link_options(-fsanitize=${_scribo_fuzz_sanitizers})
elseif(SCRIBO_SANITIZE)
  add_compile_options(${_scribo_ub_flags} -O1 -g1)
  add_link_options(-fsanitize=address,undefined)
endif()
