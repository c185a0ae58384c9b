// The table of the window controller's actions.
#include "Controller/WindowActionTable.h"

const std::vector<WindowActionSpec>& windowActionTable()
{
    using K = QKeySequence;
    static const std::vector<WindowActionSpec> table = {
        {0, "EXIT (ACTION)", "EXIT TIP", "Ctrl+Q", K::UnknownKey, nullptr, -1},
        {4, "IMPORT (ACTION)", "IMPORT TIP", "Ctrl+Alt+I", K::UnknownKey, nullptr, -1},
        {5, "EXPORT (ACTION)", "EXPORT TIP", "Ctrl+Alt+E", K::UnknownKey, nullptr, -1},
        {1, "ABOUT (ACTION)", "ABOUT TIP", nullptr, K::UnknownKey, nullptr, -1},
        {2, "CONTENTS (ACTION)", "CONTENTS TIP", nullptr, K::UnknownKey, nullptr, -1},
        {3, "PREFERENCES (ACTION)", "PREFERENCES TIP", nullptr, K::UnknownKey, nullptr, -1},
        {6, "NEW WINDOW (ACTION)", "NEW WINDOW TIP", "Ctrl+N", K::UnknownKey, nullptr, -1},
        {7, "DIGITAL PRESS SIMULATOR",
         "THIS WILL START UP AN APPLICATION THAT CAN SIMULATE THE BEHAVIOUR OF A DIGITAL PRESS WITH AN SPM. ONLY "
         "TO BE USED FOR DEMONSTRATION PURPOSES.",
         nullptr, K::UnknownKey, nullptr, -1},
        {8, "CREATE DROP TARGET...", "CREATE DROP TARGET...", nullptr, K::UnknownKey, nullptr, -1},
        {9, "EDIT KEYWORDS (ACTION)", "EDIT KEYWORDS TIP", nullptr, K::UnknownKey, nullptr, -1},
        {19, "UNDO", nullptr, nullptr, K::Undo, nullptr, -1},
        {20, "REDO", nullptr, nullptr, K::Redo, nullptr, -1},
        {23, "DELETE", nullptr, nullptr, K::Delete, nullptr, -1},
        {21, "COPY", nullptr, nullptr, K::Copy, nullptr, -1},
        {24, "RENAME", nullptr, nullptr, K::UnknownKey, nullptr, -1},
        {22, "PASTE", nullptr, nullptr, K::Paste, nullptr, -1},
        {25, "DUPLICATE", nullptr, nullptr, K::UnknownKey, nullptr, -1},
        {26, "REMOVE UNFINISHED TASK", nullptr, nullptr, K::UnknownKey, nullptr, -1},
        {12, "RECONNECT", "RECONNECT TO SPECTROPHOTOMETER.", nullptr, K::UnknownKey, nullptr, -1},
        {13, "CALIBRATE", "CALIBRATE SPECTROPHOTOMETER.", nullptr, K::UnknownKey, nullptr, -1},
        {53, "OPEN", nullptr, nullptr, K::UnknownKey, nullptr, -1},
        {54, "OPEN", nullptr, nullptr, K::UnknownKey, nullptr, 53},
        {55, "NEW OCTAVANE PROFILE", nullptr, nullptr, K::UnknownKey, ":/AddOctavaneProfileToolIcon.png", -1},
    };
    return table;
}
