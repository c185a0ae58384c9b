# The two-dimensional gamut viewer: profile entries and inks, the plane
# scene with gamut outlines and ink markers, the plane slider and the widget.
list(APPEND VIEW_SOURCES TwoDViewerEntries.cpp TwoDInkItems.cpp TwoDViewerScene.cpp TwoDSlider.cpp TwoDViewer.cpp)
list(APPEND VIEW_TEST_SOURCES tests/TwoDViewerEntries_tests.cpp tests/TwoDViewerScene_tests.cpp tests/TwoDSlider_tests.cpp tests/TwoDViewer_tests.cpp)
list(APPEND VIEW_LIBS Models HueToolsShared HueKernelShared)
