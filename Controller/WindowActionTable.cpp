// The table of the window controller's actions; their texts are the keys of
// their ids.
#include "Controller/WindowActionTable.h"

const std::vector<WindowActionSpec>& windowActionTable()
{
    using K = QKeySequence;
    static const std::vector<WindowActionSpec> table = {
        {0, "EXIT TIP", "Ctrl+Q", K::UnknownKey, nullptr, -1},
        {4, "IMPORT TIP", "Ctrl+Alt+I", K::UnknownKey, nullptr, -1},
        {5, "EXPORT TIP", "Ctrl+Alt+E", K::UnknownKey, nullptr, -1},
        {1, "ABOUT TIP", nullptr, K::UnknownKey, nullptr, -1},
        {2, "CONTENTS TIP", nullptr, K::UnknownKey, nullptr, -1},
        {3, "PREFERENCES TIP", nullptr, K::UnknownKey, nullptr, -1},
        {6, "NEW WINDOW TIP", "Ctrl+N", K::UnknownKey, nullptr, -1},
        {7,
         "THIS WILL START UP AN APPLICATION THAT CAN SIMULATE THE BEHAVIOUR OF A DIGITAL PRESS WITH AN SPM. ONLY "
         "TO BE USED FOR DEMONSTRATION PURPOSES.",
         nullptr, K::UnknownKey, nullptr, -1},
        {8, "CREATE DROP TARGET...", nullptr, K::UnknownKey, nullptr, -1},
        {9, "EDIT KEYWORDS TIP", nullptr, K::UnknownKey, nullptr, -1},
        {19, nullptr, nullptr, K::Undo, nullptr, -1},
        {20, nullptr, nullptr, K::Redo, nullptr, -1},
        {23, nullptr, nullptr, K::Delete, nullptr, -1},
        {21, nullptr, nullptr, K::Copy, nullptr, -1},
        {24, nullptr, nullptr, K::UnknownKey, nullptr, -1},
        {22, nullptr, nullptr, K::Paste, nullptr, -1},
        {25, nullptr, nullptr, K::UnknownKey, nullptr, -1},
        {26, nullptr, nullptr, K::UnknownKey, nullptr, -1},
        {12, "RECONNECT TO SPECTROPHOTOMETER.", nullptr, K::UnknownKey, nullptr, -1},
        {13, "CALIBRATE SPECTROPHOTOMETER.", nullptr, K::UnknownKey, nullptr, -1},
        {53, nullptr, nullptr, K::UnknownKey, nullptr, -1},
        {54, nullptr, nullptr, K::UnknownKey, nullptr, 53},
        {55, nullptr, nullptr, K::UnknownKey, ":/AddOctavaneProfileToolIcon.png", -1},
    };
    return table;
}

const MainWindowLayout& mainWindowLayout()
{
    using namespace ActionId;
    constexpr int kSeparator = MainWindowLayout::kMenuSeparator;
    static const MainWindowLayout layout = {
        {Undo, Redo, Copy, Paste, Delete, Reconnect, Calibrate},
        {
            {"FILE (MENU)", {Import, Export, ConvertToDigitalStrategy, kSeparator, Exit}, false},
            {"EDIT (MENU)", {Copy, Paste, Delete, Rename, Duplicate, kSeparator, Preferences}, false},
            {"WINDOW (MENU)", {}, true},
            {"KEYWORDS (MENU)", {EditKeywords, AddKeywords, RemoveKeywords}, false},
            {nullptr, {}, false},
            {"HELP (MENU)", {Contents, About}, false},
        },
        NewWindow,
        DigitalPressSimulator,
    };
    return layout;
}
