# What the warehouse of a main window needs of the colour-object selector
# it shows (the warehouse itself takes the window controller).
list(APPEND VIEW_SOURCES WarehouseSelector.cpp)
list(APPEND VIEW_TEST_SOURCES tests/WarehouseSelector_tests.cpp)
