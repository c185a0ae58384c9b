// The state of one colour strategy, private to the library.
#pragma once

#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/Private/LineConverter.h"
#include "Imported/HueCoreShared/Private/ProcessData.h"
#include "Imported/HueCoreShared/Private/SpotConverter.h"
#include "Imported/HueCoreShared/StrategyInks.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct TCleanColorsSettings
{
    std::vector<int> primaries;
    std::vector<std::pair<int, int>> secondaries;
};

struct TColTransf
{
    std::string name;
    std::string source;      // empty: a process of the separations' inks
    std::string destination; // empty with identity
    bool identity = false;
    int renderingIntent = TCMS_ICC_RELA_MATCH;
    std::string error;
    std::shared_ptr<huecore::ProcessData> outputSpace;
    std::unique_ptr<huecore::LineConverter> converter;
    bool interleaved = false;
    size_t pixels = 0;
    void* limitation = nullptr;
    TCMS_InkLimitFunction limit = nullptr;
    // Set up by TCMS_ColTransfInitConvert instead of the line converter.
    std::shared_ptr<huecore::SpotConverter> spot;
    // A strategy of a colour-settings database: its folder, type and the
    // rest of its file, written back by a save.
    std::string databaseFolder;
    int type = 0;
    std::map<std::string, std::string> settings;
    std::string curveFolder;
    // Answers handed out by pointer, kept until the next such question.
    mutable std::vector<TCMS::InkModification> modifications;
    mutable std::vector<std::string> mappingTexts;
    mutable std::vector<std::string> linkTexts;
    mutable std::vector<std::string> missingCurves;
    mutable std::vector<const char*> missingCurvePointers;
    // Handed out by TCMS_ColTransfGetStabilizePar (a TCMS::StabilizePar).
    mutable std::shared_ptr<void> stabilizePar;
    // Handed out by TCMS_ColTransfGetCleanColorSettings.
    mutable TCleanColorsSettings cleanColors;
    // An import's referenced objects (target file, bytes), written by the
    // next save, and the warning the import left.
    std::vector<std::pair<std::string, std::string>> stagedImports;
    std::string importWarning;
};
