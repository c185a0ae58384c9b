# Columns and groups of profile lists.
list(APPEND VIEW_SOURCES ProfileLists.cpp)
list(APPEND VIEW_LIBS Models)
