# The simulation panel: one Timer1 tick of a running simulation in the main
# window, every box shown and every element used, painted offscreen.
if(PX3_GUI)
    add_executable(bench_simpanel ${CMAKE_CURRENT_LIST_DIR}/simpanel_bench.cpp)
    target_include_directories(bench_simpanel PRIVATE ${CMAKE_SOURCE_DIR}/tests/editor)
    target_link_libraries(bench_simpanel PRIVATE px3editor Qt6::Test benchmark::benchmark)
endif()
