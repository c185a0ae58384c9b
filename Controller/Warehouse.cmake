# The warehouse of a main window: the active context's collections in tabs
# over a colour-object selector, in an area that keeps its width.
list(APPEND CONTROLLER_SOURCES WarehouseArea.cpp)
list(APPEND CONTROLLER_TEST_SOURCES tests/Warehouse_tests.cpp)
list(APPEND CONTROLLER_EXTRA_LIBS View Models)
