# Painting the ladder grid; needs the GUI.
if(PX3_GUI)
    add_executable(bench_editor ${CMAKE_CURRENT_LIST_DIR}/editor_bench.cpp)
    target_link_libraries(bench_editor PRIVATE px3editor benchmark::benchmark)
endif()
