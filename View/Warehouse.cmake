# What the warehouse of a main window needs of the colour-object selector
# it shows (the warehouse itself takes the window controller).
list(APPEND VIEW_SOURCES WarehouseSelector.cpp)
