# Editor start-up: from nothing to the main window shown, offscreen.
if(PX3_GUI)
    add_executable(bench_startup startup_bench.cpp)
    target_link_libraries(bench_startup PRIVATE px3editor Qt6::Test benchmark::benchmark)
endif()
