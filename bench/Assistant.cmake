# The desktop program on a large library made at build time by the same code
# that makes the demo's: start, wizard page changes, the explorers, search as
# you type and a large selection, each against its goal.
if(TARGET ChromacoreAssistantCore AND TARGET ProofServer)
  add_executable(MakeLargeLibrary ${CMAKE_CURRENT_LIST_DIR}/MakeLargeLibrary.cpp)
  target_include_directories(MakeLargeLibrary PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(MakeLargeLibrary PRIVATE HueCoreShared)

  set(_large_library ${CMAKE_BINARY_DIR}/bench/large-library)
  set(_large_library_stamp ${_large_library}/library.stamp)
  add_custom_command(
    OUTPUT ${_large_library_stamp}
    COMMAND MakeLargeLibrary ${_large_library}/cms ${_large_library}/dgc
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/Peers/ProofServer/data/demo-store.tsv
            ${_large_library}/demo-store.tsv
    COMMAND ${CMAKE_COMMAND} -E touch ${_large_library_stamp}
    DEPENDS MakeLargeLibrary ${CMAKE_SOURCE_DIR}/Peers/ProofServer/data/demo-store.tsv
    COMMENT "Making the large library of the program benchmark"
    VERBATIM)
  add_custom_target(LargeLibrary DEPENDS ${_large_library_stamp})

  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_executable(Assistant_bench ${CMAKE_CURRENT_LIST_DIR}/Assistant_bench.cpp)
  target_include_directories(Assistant_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(Assistant_bench PRIVATE ChromacoreAssistantCore ProofServer PrintWorld Qt6::Widgets Controller Models
                        View Widgets WizardParts)
  add_dependencies(Assistant_bench LargeLibrary ChromacoreAssistantResources)
  if(TARGET RecalibrationCharts)
    add_dependencies(Assistant_bench RecalibrationCharts)
  endif()
endif()
