# Device benchmarks: image building, px3 compile as a process, and whole
# downloads to the pseudo-terminal controller with wire timing.
add_executable(bench_device ${CMAKE_CURRENT_LIST_DIR}/device_bench.cpp)
target_link_libraries(bench_device PRIVATE px3device px3posix px3serial px3check px3storage benchmark::benchmark)
target_compile_definitions(bench_device PRIVATE PX3_CLI_PATH="$<TARGET_FILE:px3>")
add_dependencies(bench_device px3)
