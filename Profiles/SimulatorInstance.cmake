# The process's one press front-end simulator dialog, made through the
# maker the digital-presses module registers.
list(APPEND PROFILES_SOURCES
  PressSimulatorDialogInstance.cpp)
