// The simulated proofer: a CMYK output profile (written once as a real ICC
// file, then used through Little CMS) plus a small, seeded drift, so measured
// control strips come out plausible and repeatable.
#pragma once

#include "Imported/PrintWorld/ChartSheets.h"
#include "Imported/PrintWorld/PrintWorld.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace proofsim {

struct Lab
{
    double L = 0, a = 0, b = 0;
};

double deltaE76(const Lab& x, const Lab& y);

// Colour-difference formulas by the job's delta-E mode: 1 CIE76 (CIELAB),
// 2 CMC (l:c 2:1), 3 CIE94 (graphic arts), 4 CIEDE2000; other modes CIE76.
double deltaE(int mode, const Lab& reference, const Lab& sample);

// The fields and rows of a CGATS/IT8 text file.
struct CgatsTable
{
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> rows;
    int column(const std::string& name) const;
};
// Reads at most maxRows rows; false and a reason naming the line otherwise.
// The file must be a regular file of at most 4 MiB.
bool readCgats(const std::filesystem::path& file, CgatsTable& out, std::string& error, size_t maxRows = 10000);
bool parseCgats(const std::string& text, const std::string& name, CgatsTable& out, std::string& error,
                size_t maxRows = 10000);

class SimProofer
{
public:
    // toneDrift: strength of the seeded per-ink tone drift (0 none); each
    // ink's coverage goes through its own power curve and gain before the
    // profile, as a proofer whose inks or heads have aged.
    explicit SimProofer(uint32_t seed, double toneDrift = 0.0);
    ~SimProofer();
    SimProofer(const SimProofer&) = delete;
    SimProofer& operator=(const SimProofer&) = delete;

    // Writes the proofer profile when the file is missing (through a
    // temporary file in temporaries, beside it when empty), then loads it.
    void load(const std::filesystem::path& profileFile, const std::filesystem::path& temporaries = {});

    // Device values in percent (C, M, Y, K) to Lab, without drift.
    Lab deviceToLab(const std::array<double, 4>& cmyk) const;
    // Device values in percent as the drifted printer lays them down.
    std::array<double, 4> drifted(const std::array<double, 4>& cmyk, int32_t printerId) const;
    // Fixed offset of one printer and the per-patch noise of one job.
    Lab printerOffset(int32_t printerId) const;
    Lab noise(int32_t printerId, int32_t jobId, int patch) const;

    struct Measurement
    {
        std::vector<Lab> reference;
        std::vector<Lab> measured;
        std::string source; // "it8-device", "it8-lab" or "ramp"
    };
    // Measures a control strip: from the reference file's CMYK columns
    // through the profile, else from its LAB columns, else a ramp of
    // numPatches patches. Throws std::runtime_error for an unreadable file.
    Measurement measure(const std::string& referenceFile, int numPatches, int32_t printerId, int32_t jobId) const;
    // The same for a reference file already read (name for messages).
    Measurement measureStrip(const std::string& text, const std::string& name, int32_t printerId, int32_t jobId) const;

    // The proofer as a device of the print world: known devices keep their
    // model; a device the world has not seen prints through its own profile
    // where the server holds it (profileFile), else through this proofer's,
    // with its tone drift.
    void ensureDevice(printworld::World& world, const std::string& device, int32_t printerId,
                      const std::string& profileFile = std::string()) const;
    // Prints the control strip (or a ramp of numPatches for an empty text)
    // on the device's sheet of this job and measures it there. Patches are
    // judged against the strip's Lab when it has them, else against what
    // the device's undrifted model prints. A strip printed for sheetJob
    // before (a verification run again after a kill) is measured again,
    // not printed again.
    Measurement measureOnDevice(printworld::World& world, const std::string& text, const std::string& name,
                                int numPatches, const std::string& device, int32_t printerId, int32_t jobId,
                                const std::string& sheetJob = std::string()) const;

private:
    // The ink values the device is sent for colours: those its undrifted
    // model prints nearest each colour.
    printworld::ChartTable inksForColours(const printworld::DeviceSpec& spec, const std::vector<Lab>& colours,
                                          const std::string& name) const;
    std::filesystem::path profileFile_;
    Measurement measureFrom(const std::string& text, const std::string& referenceFile, int numPatches,
                            int32_t printerId, int32_t jobId) const;
    uint32_t seed_;
    double toneDrift_;
    void* transform_ = nullptr; // cmsHTRANSFORM
};

} // namespace proofsim
