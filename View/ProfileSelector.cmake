# The selector field of one profile.
list(APPEND VIEW_SOURCES ProfileSelectorWidget.cpp)
list(APPEND VIEW_LIBS Models)
