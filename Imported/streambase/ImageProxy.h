// Image proxies: what the file-type detection found out about an image file
// (one ticket per image), handed on to the image-acquisition library.
#pragma once

#include <string>
#include <vector>

// Units of an image's physical extent.
enum SBS_TUnit {
    SBS_UNIT_NONE = 0, // no physical size known
    SBS_UNIT_MM = 1,
    SBS_UNIT_CM = 2,
    SBS_UNIT_INCH = 3,
    SBS_UNIT_CM_ALT = 4
};

// One image of a file.
struct SBS_TImageTicket
{
    std::string path; // local file
    std::string format;
    int width = 0, height = 0;
    double extentX = 0, extentY = 0; // physical size in unit
    int unit = SBS_UNIT_NONE;
    int unknownUnit = 0; // a unit code of the file that names no unit (then unit is none), else 0
    int bitsPerSample = 0;
    int planes = 0;
    int bitOrder = 0; // 0 first pixel in the most significant bit, 1 in the least
    bool hasInkInfo = false;
    int dot0 = 0, dot100 = 255; // sample values of 0 % and 100 % ink
    // What the file's image data holds against what its header claims:
    // empty when every row the header claims has its data in the file,
    // else a short statement of what is missing.
    std::string dataShortfall;
};

class SBS_TImageProxy
{
public:
    SBS_TImageProxy() = default;
    void Clear() { tickets_.clear(); }
    void AddTicket(const SBS_TImageTicket& ticket) { tickets_.push_back(ticket); }
    int GetNrTickets() const { return int(tickets_.size()); }
    // Null for no such image.
    const SBS_TImageTicket* GetTicket(int index) const;

private:
    std::vector<SBS_TImageTicket> tickets_;
};

// Module initialisation: prepares the library's process-wide state once;
// true on success, and at once on every later call.
extern "C" bool __ZQ_INITIALIZATION_FUNCTION_streambase__();
// How many times the initialisation has done its work (0 before it ran).
int SBS_InitializationCount();
