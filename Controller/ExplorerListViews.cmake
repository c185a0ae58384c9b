# The list views the library's explorers share.
list(APPEND CONTROLLER_SOURCES ExplorerListViews.cpp ListsExplorerController.cpp)
