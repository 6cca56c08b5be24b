# Printing the whole documentation into a PDF; needs the GUI libraries.
if(PX3_GUI)
    add_executable(bench_print ${CMAKE_CURRENT_LIST_DIR}/print_bench.cpp)
    target_link_libraries(bench_print PRIVATE px3print benchmark::benchmark)
endif()
