# The registry through which the import and export module provides the
# main window's import commands.
list(APPEND CONTROLLER_SOURCES ImportExportService.cpp)
