// Identifiers of a main window's actions (0 to 71) and the translation key
// of the action registered under each.
#pragma once

namespace ActionId {

enum : int {
    Exit = 0,
    About = 1,
    Contents = 2,
    Preferences = 3,
    Import = 4,
    Export = 5,
    NewWindow = 6,
    DigitalPressSimulator = 7,
    CreateDropTarget = 8,
    EditKeywords = 9,
    AddKeywords = 10,
    RemoveKeywords = 11,
    Reconnect = 12,
    Calibrate = 13,
    AddLabColor = 14,
    AddMeasuredInk = 15,
    RemeasureInk = 16,
    CompareInks = 17,
    NewInkBook = 18,
    Undo = 19,
    Redo = 20,
    Copy = 21,
    Paste = 22,
    Delete = 23,
    Rename = 24,
    Duplicate = 25,
    RemoveUnfinishedTask = 26,
    NewColorStrategy = 27,
    ConvertToDigitalStrategy = 28,
    ConvertToDigitalStrategyOwnFont = 29,
    CheckGamut = 30,
    GamutView = 31,
    GamutCheck = 32,
    SetProfile = 33,
    ClearUnfinishedRefinement = 34,
    RefineSpotColors = 35,
    RefineInks = 36,
    RemoveUnfinishedTaskAsking = 37,
    CheckAndRecalibrate = 38,
    CreateLinearization = 39,
    RemoveProfile = 40,
    MakeCurrentConfiguration = 41,
    ChangeCurrentConfiguration = 42,
    EditPrintSettings = 43,
    OpenColorStrategy = 44,
    SynchronizeAll = 45,
    Synchronize = 46,
    Download = 47,
    Name = 48,
    Keywords = 49,
    Description = 50,
    InkSet = 51,
    FlagAsUsed = 52,
    Open = 53,
    OpenBold = 54,
    NewOctavaneProfile = 55,
    PrintInkBook = 56,
    ViewMeasurements = 57,
    ShrinkGamut = 58,
    ClearUnfinishedProfile = 59,
    AddInkLimitationSet = 60,
    SetInkLimits = 61,
    RemoveInkLimitation = 62,
    Linearize = 63,
    Standardize = 64,
    OpenSections = 65,
    RefreshProofers = 66,
    SetProoferProfile = 67,
    RemoveProoferProfile = 68,
    NewOverprintChart = 69,
    MeasureOverprintChart = 70,
    SaveChartAsPdf = 71,
};

constexpr int First = 0;
constexpr int Last = 71;

// The translation key of the action registered under id ("EXIT (ACTION)");
// null for an id outside 0 to 71.
const char* textKey(int id);

} // namespace ActionId
