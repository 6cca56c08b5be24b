# The simulation side of the editor: the controller behind the Simulation and
# Editor buttons, the panel of group boxes, the warnings window.
target_sources(px3editor PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SimBox.cpp ${CMAKE_CURRENT_LIST_DIR}/SimBox.h
    ${CMAKE_CURRENT_LIST_DIR}/SimLampPanel.cpp ${CMAKE_CURRENT_LIST_DIR}/SimLampPanel.h
    ${CMAKE_CURRENT_LIST_DIR}/SimRunBar.cpp ${CMAKE_CURRENT_LIST_DIR}/SimRunBar.h
    ${CMAKE_CURRENT_LIST_DIR}/SimTexts.cpp ${CMAKE_CURRENT_LIST_DIR}/SimTexts.h
    ${CMAKE_CURRENT_LIST_DIR}/SimValueTable.cpp ${CMAKE_CURRENT_LIST_DIR}/SimValueTable.h
    ${CMAKE_CURRENT_LIST_DIR}/SimulationController.cpp ${CMAKE_CURRENT_LIST_DIR}/SimulationController.h
    ${CMAKE_CURRENT_LIST_DIR}/SimulationPanel.cpp ${CMAKE_CURRENT_LIST_DIR}/SimulationPanel.h
    ${CMAKE_CURRENT_LIST_DIR}/TimingView.cpp ${CMAKE_CURRENT_LIST_DIR}/TimingView.h
    ${CMAKE_CURRENT_LIST_DIR}/WarningForm.cpp ${CMAKE_CURRENT_LIST_DIR}/WarningForm.h
)
target_link_libraries(px3editor PUBLIC px3sim px3check)
