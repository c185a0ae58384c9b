// The wizard-initialisation settings file that the calling program writes
// before it starts the assistant and reads back when the assistant ends.
// Stored as an INI file; keys it does not know are kept on rewrite.
#pragma once

#include "Imported/HueToolsShared/IniDocument.h"

#include <set>
#include <string>
#include <vector>

class WizardInitializationSettings
{
public:
    explicit WizardInitializationSettings(const std::string& path = std::string());

    // Reads the file; false when it cannot be read (the settings then keep
    // what they held). Only a regular file of at most 1 MiB is read: a pipe,
    // a folder or a device is refused at once.
    bool loadFromFile();
    // Why the last load read nothing: the file's name and the reason (empty
    // when there was no name to read).
    const std::string& loadError() const { return m_loadError; }
    // Rewrites the file through a temporary file and a rename, so that a
    // failure never leaves a half-written file; false on failure.
    bool writeToFile();
    // Why the last writeToFile failed (the system's reason); empty after
    // one that succeeded.
    const std::string& writeError() const { return m_writeError; }

    const std::string& path() const { return m_path; }

    // The values of the last load that do not read as their keys expect,
    // one text each naming the file, the line, the key and the value read
    // in its place. Such a line is kept as it stands when the file is
    // rewritten, unless a new value was set for it.
    const std::vector<std::string>& readProblems() const { return m_readProblems; }

    // Whether the file gives the key, whatever its value reads as: the
    // getters give their defaults for a key it does not give.
    bool givesValue(const char* section, const char* key) const;

    int getWizardType() const;                    // [Wizard] Type, 0 when absent
    std::string getLogPath() const;               // [Wizard] LogPath
    std::string getPreferredSpectro() const;      // [Wizard] PreferredSpectro
    std::string getMonitorProfile() const;        // [Wizard] MonitorProfile
    int getDifferenceFunction() const;            // [Wizard] DifferenceFunction, -1 when absent
    std::string getCMSLocation() const;           // [Paths] ColorSettings
    std::string getDGCRecources() const;          // [Paths] Curves
    std::string getIP() const;                    // [Paths] ProofServer
    std::string getStrategyCMSIdentifier() const; // [RefineInks] StrategyId
    std::string getStrategyGUIName() const;       // [RefineInks] StrategyName
    std::string getPreferredInkBook() const;      // [RefineInks] PreferredInkBook
    double getInGamutTolerance() const;           // [RefineInks] InGamutTolerance
    double getOutOfGamutTolerance() const;        // [RefineInks] OutOfGamutTolerance
    bool getHasPantoneLiveSupport() const;        // [RefineInks] PantoneLiveSupport
    int getRotation() const;                      // [Print] Rotation
    bool getWhiteUnderprint() const;              // [Print] WhiteUnderprint
    bool getUseExtendedFeedback() const;          // [Print] ExtendedFeedback
    bool getGeneratePreview() const;              // [Print] GeneratePreview
    std::string getProoferName() const;           // [Recalibration] ProoferName

    // [Recalibration] DifferenceFunction and the pairs "switch,limit" under
    // Average, Maximum, Substrate, Primaries, Grey.
    void getProoferRecalibrationSettings(int& differenceFunction, bool& useAverage, double& average, bool& useMaximum,
                                         double& maximum, bool& useSubstrate, double& substrate, bool& usePrimaries,
                                         double& primaries, bool& useGrey, double& grey) const;
    void setProoferRecalibrationSettings(int differenceFunction, bool useAverage, double average, bool useMaximum,
                                         double maximum, bool useSubstrate, double substrate, bool usePrimaries,
                                         double primaries, bool useGrey, double grey);
    // [Recalibration] RelinDeltaH, RelinDeltaE
    void getProoferRelinearizationSettings(double& deltaH, double& deltaE) const;
    void setProoferRelinearizationSettings(double deltaH, double deltaE);
    // [Recalibration] MaxCycles
    int getMaxNrOfCycli() const;
    void setMaxNrOfCycli(int cycles);
    // [RefineInks] StrategyId and StrategyName
    void setStrategy(const std::string& identifier, const std::string& name);

    // Read and written with the file: [Wizard] MeasurementMode (negative =
    // none) and [Recalibration] Relinearize.
    int measurementMode = -1;
    bool relinearize = false;

private:
    std::string text(const char* section, const char* key, const std::string& fallback = {}) const;
    int integer(const char* section, const char* key, int fallback) const;
    double real(const char* section, const char* key, double fallback) const;
    bool boolean(const char* section, const char* key, bool fallback) const;
    void pair(const char* key, bool& on, double& limit, bool onFallback, double limitFallback) const;
    void checkTypedValues();
    // Sets the value, except over a line that did not read when the value
    // is only what was used in its place.
    void store(const char* section, const char* key, const std::string& value);

    std::string m_path;
    std::string m_writeError;
    std::string m_loadError;
    HueTools::IniDocument m_ini;
    std::vector<std::string> m_readProblems;
    // "section/key" (lower case) with the text of the value used in place
    // of each unreadable one.
    std::set<std::pair<std::string, std::string>> m_unread;
};
