// A colour-settings folder with a press front end of two presses: "WS-1"
// with three configurations (2 current) and "OTHER-2" with one; the link is
// the process-wide front-end handle while a test runs.
#pragma once

#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/PressDeviceHistory.h"

#include "Models/tests/ColourSettingsFixture.h"

#include "AppServices/ProcessHandles.h"

#include "Imported/HueDfeLinkShared/FrontEnd.h"

#include <fstream>
#include <map>
#include <tuple>

namespace ModelsTest {

// A device history in memory: items as (device, action, device text,
// profile, ink limitation).
class RecordingPressHistory : public PressDeviceHistory
{
public:
    using Item = std::tuple<int, std::string, std::string, std::string, std::string>;
    // Items stay in the order they were added, so a test can compare the whole list with what it
    // expects.
    std::vector<Item> items;
    // Filled by addDevice or directly by a test. The station argument is ignored, so a device
    // counts as present for any station.
    std::vector<int> devices;
    int saves = 0;
    // The answer of calibrationHistoryStatus for whichever device is asked; a test sets it
    // beforehand.
    int status = 0;
    // Keyed by the action's number. An action without an entry is answered with false, and the
    // caller's date is left as it was.
    std::map<int, LocalDateTime> actionDates;

    int stationId() override { return 7; }
    std::vector<std::string> actionNames() override { return {"Calibrate", "Recalibrate", "Check", "Ink limit"}; }
    bool devicePresent(int, int device) override
    {
        return std::find(devices.begin(), devices.end(), device) != devices.end();
    }
    int addDevice(int, int device) override
    {
        devices.push_back(device);
        return 0;
    }
    int addHistoryItem(int, int device, const std::string& action, const std::string& deviceText,
                       const std::string& profile, const std::string& inkLimitation) override
    {
        items.emplace_back(device, action, deviceText, profile, inkLimitation);
        return 0;
    }
    int save(int mode) override
    {
        // Adds the mode rather than one, so two saves with mode 1 give 2 and a save with mode 0
        // leaves no trace.
        saves += mode;
        return 0;
    }
    int calibrationHistoryStatus(int) override { return status; }
    bool lastHistoryItemDate(int, LocalDateTime& out) override
    {
        // A fixed date, independent of the items and of the device, so that a test can compare it
        // exactly.
        out = LocalDateTime(2026, 3, 4, 5, 6, 7);
        return true;
    }
    bool lastHistoryActionDate(int, Action action, LocalDateTime& out) override
    {
        const auto it = actionDates.find(action);
        if (it == actionDates.end())
            return false;
        out = it->second;
        return true;
    }
};

// The text of the front end's ini file. HOTFOLDER is a placeholder that SetUp replaces with a
// folder of the running test. The configurations differ on purpose for the tests: the second of
// WS-1 has an empty substrate, which is shown as <DEFAULT>, and the third has a substrate of its
// own, Matte.
inline const char* kFrontEnd = R"([press WS-1]
name = Press One
model = WS6000
variant = ws6600
pressserver = PS1
vendor = HP
dfeserver = DFE1
hotfolder = HOTFOLDER
defaultsize = 330 480
white = 1
doublestrike = 1
magentaone = 1
inklimitation = 1
inline = 0
rotation = 1
epm = 0
mirror = 1
inkstations = C M Y K | C M Y K O V G | W
limit = 300 500 Gloss Coated
limit = 200 100 Thin
current = 2

[press OTHER-2]
name = Press Two
vendor = Epson
dfeserver = DFE2
defaultsize = 100 100

[configuration WS-1 1]
inkset = 0
substrate = Gloss Coated
screening = HDI Rainbow
inktype = Std
profile = None

[configuration WS-1 2]
inkset = 2
substrate =
screening = HDI rainbow
inktype =
profile = Proof Paper
inklimit = Limit 300
magentaone = 1
rotation = 1

[configuration WS-1 3]
inkset = 2
substrate = Matte
screening = HDI Rainbow
profile = No Such Profile

[configuration OTHER-2 5]
inkset = 0
substrate = Coated
profile = Offset CMYK
)";

class PressTest : public ColourSettingsTest
{
protected:
    // The order matters. The base class provides m_dir and m_library, the ini file must be on disk
    // before the front end is opened, and the database model comes last, so that it is created
    // with the front-end handle in place.
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        m_hot = (m_dir / "hot").string();
        std::filesystem::create_directories(m_hot);
        std::filesystem::create_directories(m_dir / "cms" / "dfe");
        std::string text = kFrontEnd;
        text.replace(text.find("HOTFOLDER"), 9, "file://" + m_hot);
        // The stream is a temporary that ends with this statement, so the text is flushed and the
        // file closed before openFrontEnd follows.
        std::ofstream(m_dir / "cms" / "dfe" / "frontend.ini") << text;
        openFrontEnd();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    // Undoes SetUp in reverse: the models go first, while the front end is still open, and the
    // base class comes last.
    void TearDown() override
    {
        releaseColorObjectDatabaseModel();
        // A test may have installed a history that is a local variable of its own, so the pointer
        // is not kept from one test to the next.
        setPressDeviceHistory(nullptr);
        CMSDFE_End(std::exchange(frontEndConnectionHandle(), nullptr));
        ColourSettingsTest::TearDown();
    }
    // Can be called again within a test to open the front end anew: the old connection is ended
    // first, and the exchange has already set the process-wide handle to null when CMSDFE_End
    // runs.
    void openFrontEnd()
    {
        CMSDFE_End(std::exchange(frontEndConnectionHandle(), nullptr));
        frontEndConnectionHandle() = CMSDFE_Init(m_library, 0);
        ASSERT_TRUE(frontEndConnectionHandle());
    }
    DigitalPressModelPtr press(const std::string& id) { return findDigitalPress(id); }
    DigitalPressCalibrationModelPtr configuration(const std::string& id, int cms)
    {
        return findPressCalibration(id, cms);
    }

    std::string m_hot;
};

} // namespace ModelsTest
