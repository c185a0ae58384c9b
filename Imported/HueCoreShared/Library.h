// The colour-management library as a handle on one colour-settings folder:
// library start, the Lab process, profiles of the database (open, save,
// remove, what their sidecars say, who references them), the display link
// and colour differences. Every call taking the library accepts an empty
// handle and fails on it; each failure leaves its text in error_get().
#pragma once

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

struct TProc;
struct TProcLink;

// One started library: the colour-settings folder and the curve folder.
struct TCMSLibrary
{
    std::string cmsFolder; // without a trailing separator
    std::string dgcFolder;
};
using TCMSLibraryPtr = boost::shared_ptr<TCMSLibrary>;

namespace TCMS {

// Parameters of a process link; the defaults are the library's.
struct ProcLinkPar
{
    int reserved[4] = {0, 0, 0, 0};
    int inputMax = 255;
    int outputMin = 0;
    int outputMax = 255;
    int quality = 3;
    int gamutMode = 0;
    int blackPoint = 1;
    int options[3] = {0, 0, 0};
    unsigned char reservedBytes[16] = {};
    int precision = 1;
    std::string firstOption, secondOption;
    int trailing[4] = {0, 0, 0, 0};
};

// Who uses a profile: strategies, device links and the links' products
// (same positions as the link names).
struct ProcReferences
{
    std::vector<std::string> strategies;
    std::vector<std::string> links;
    std::vector<std::string> linkProducts;
};

} // namespace TCMS

// Starts the library on a colour-settings folder and a curve folder (either
// separator, a trailing one is dropped). Null when the colour-settings
// folder does not exist.
TCMSLibraryPtr TCMS_Init(const char* cmsFolder, const char* dgcFolder, int* errorCode, bool firstFlag, bool secondFlag);
// The curve folder with a trailing '/', or null without a library or when it
// was started without a curve folder.
const char* TCMS_GetCurveRoot(const TCMSLibraryPtr& library);
// The write ("w") or read ("r") root of the colour settings into buffer
// (size bytes); both are the colour-settings folder here. The three texts
// name a sub-path (empty: the root itself); the flag and the character set
// play no part for the roots. 0, or -1.
int TCMS_GetPath(const TCMSLibraryPtr& library, char* buffer, int size, const char* first, const char* second,
                 const char* third, const char* mode, bool create, const char* illegal);
// The illuminant, observer and measuring geometry measurements are judged
// under: the keys "illuminant", "observer" and "geometry" of cms.ini in the
// colour-settings folder, 0 (D50, 2 degrees, the first geometry) when
// unset; -1 without a library.
int TCMS_GetDefaultIlluminant(const TCMSLibraryPtr& library);
int TCMS_GetDefaultObserver(const TCMSLibraryPtr& library);
int TCMS_GetDefaultGeometry(const TCMSLibraryPtr& library);

// The Lab process of a white point given as a colour temperature (D50 when
// whitePoint is 5000); the library may be null. TCMS_ProcFromXYZ gives its
// L*, a*, b*.
TProc* TCMS_ProcLabNew(const TCMSLibraryPtr& library, double whitePoint);
// A profile of the database by name, compared without regard to case.
TProc* TCMS_ProcDBNew(const TCMSLibraryPtr& library, const char* name);
// The file that holds the profile of the database of that name (compared
// without regard to case); empty when there is none.
std::string TCMSDB_ProcGetFilePath(const TCMSLibraryPtr& library, const char* name);
// Type of a database profile ("mon", "scanrf", "print", ...), null for none.
const char* TCMS_ProcGetType(const TProc* proc);
// Non-zero for an ICC profile, 0 for one in the library's own format.
int TCMS_ProcIsICCProc(const TProc* proc);
// Saves a copy of the profile under newName in its database; fails when a
// profile of that name (without regard to case) exists and overwrite is
// false. 0 on success.
int TCMS_ProcSave(TProc* proc, const char* newName, bool overwrite, void* context,
                  int (*progress)(void* context, int total, int done));

// Deletes a profile: 0, -2 when a strategy or link references it, -1 on
// another failure (unknown, write protected, not removable).
int TCMSDB_ProcRem(const TCMSLibraryPtr& library, const char* name);
int TCMSDB_ProcGetIsWriteProtected(const TCMSLibraryPtr& library, const char* name);
int TCMSDB_ProcGetIsComplete(const TCMSLibraryPtr& library, const char* name);
// Non-zero when something references the profile; fills references when
// given.
int TCMSDB_ProcIsReferenced(const TCMSLibraryPtr& library, const char* name, TCMS::ProcReferences* references);

// A link between two processes of the library; from the Lab process it
// takes encoded Lab bytes (255 - L*255/110, 255 - (a+127), 255 - (b+127))
// and gives the device's bytes inverted (255 - value).
TProcLink* TCMS_ProcLinkNew(const TCMSLibraryPtr& library, const char* name, TProc* input, TProc* output,
                            const TCMS::ProcLinkPar& parameters);

// Squared colour differences of count Lab pairs (D50) by formula 0 CIE76,
// 1 CIE94, 2 CIEDE2000, 3 CMC 1:1, 4 CMC 2:1. 0 on success.
int TInk_GetSquareDeltaEConverted(const TCMSLibraryPtr& library, const double* first, const double* second,
                                  int conversion, int formula, double* squares, int count,
                                  int (*progress)(void* context, int total, int done));

namespace huecore {
// The file-name form of a database name: the characters a file name
// cannot hold (% / \ : * ? < > | " and control characters), bytes that are
// no UTF-8 and a leading '.' as %XX; the rest as it stands, so a name
// reads the same in the folder. Empty for an empty name or one too long
// for a file name.
std::string encodeName(const std::string& name);
std::string decodeName(const std::string& fileStem);
// Writes a file through a temporary file in the same folder, synced, then
// renamed over the target. False (and no target change) on failure.
bool writeFileAtomically(const std::string& path, const std::string& bytes);
} // namespace huecore
