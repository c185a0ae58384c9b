# The updater of the curves collection, which views of dot-gain curves in
# every module hold while they need live curves.
list(APPEND CONTROLLER_SOURCES CurvesModelUpdater.cpp)
