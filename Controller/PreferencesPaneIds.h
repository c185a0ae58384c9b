// The ids of the preferences dialog's panes, by which panes find each other.
#pragma once

enum PreferencesPaneId {
    GeneralPaneId = 0,
    ServersPaneId = 1,
    DatabasePaneId = 2,
    SpectrophotometerPaneId = 3
};
