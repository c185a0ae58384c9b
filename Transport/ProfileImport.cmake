# Profiles as packages with their extended-gamut record.
list(APPEND TRANSPORT_SOURCES ProfileImporter.cpp ProfileInkNames.cpp)
list(APPEND TRANSPORT_TEST_SOURCES tests/ProfileImporter_tests.cpp)
list(APPEND TRANSPORT_LIBS Controller IncompleteWork WizardParts)
