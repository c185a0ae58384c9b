// The curve model: a dot-gain curve file of the curve store, evaluated by
// the curve library, and the linear curve.
#include "AppServices/TextLookup.h"
#include "Models/CurveModel.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ModelTexts.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/ProcessHandles.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/ToneCurveShared/ToneCurve.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace {

CurveCollection* g_collection = nullptr;

std::string curveRoot()
{
    const char* root = TCMS_GetCurveRoot(colorLibrary());
    return root ? root : "";
}

} // namespace

void setCurveCollection(CurveCollection* collection) { g_collection = collection; }
CurveCollection* curveCollection() { return g_collection; }

bool isValidCurveName(const std::string& curveName)
{
    return !curveName.empty() && curveName != "." && curveName != ".."
           && curveName.find_first_of("/\\") == std::string::npos && curveName.find('\0') == std::string::npos;
}

Keywords::ObjectKey makeCurveKey(const std::string& curveName)
{
    return Keywords::ObjectKey(Keywords::ObjectKeyPath{"Curve"}, Keywords::ObjectKeyPath{curveName});
}

std::string curveResourceName(CCurveResource* handle)
{
    if (!handle)
        return std::string();
    char buffer[1024] = {};
    if (CCurveResourceGetName(curveLibraryHandle(), handle, buffer, sizeof buffer) != 0)
        return std::string();
    buffer[sizeof buffer - 1] = '\0';
    const std::string name = buffer;
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

CurveModel::CurveModel(const std::string& curveName) : ColorObjectModel(makeCurveKey(curveName)) {}

CurveModel::CurveModel(CCurveResource* handle, int lifetime)
    : ColorObjectModel(makeCurveKey(curveResourceName(handle))), m_handle(handle), m_lifetime(lifetime)
{
    int kind = -1;
    if (CCurveDGCIsRef(curveLibraryHandle(), handle, &kind) == 0)
        m_referenceKind = kind;
    else
        logErrorStream() << "Could not determine if curve is ref: " << curveName() << std::endl;
}

CurveModel::~CurveModel()
{
    if (m_lifetime == Temporary) {
        try {
            remove(true);
        } catch (const std::exception&) {
            // Logged by remove; a destructor has nobody to tell.
        }
    }
    release();
}

bool CurveModel::isCurve() const { return true; }
void CurveModel::releaseHandle() { release(); }

std::string CurveModel::doName() const { return isLinear() ? localizeKey("<LINEAR>") : curveName(); }
std::string CurveModel::doIconPath() const { return ":/SmallCurveIcon.png"; }
std::string CurveModel::doTypeName() const { return localizeKey("DOT GAIN CURVE"); }

void CurveModel::release()
{
    if (m_handle)
        CCurveResourceClose(curveLibraryHandle(), m_handle);
    m_handle = nullptr;
}

CCurveResource* CurveModel::openCurve()
{
    if (m_handle)
        return m_handle;
    if (testFlag(Missing) || !isValidCurveName(curveName()))
        return nullptr;
    // The store's folder ends in a separator; without one the name would be
    // opened in the working folder.
    const std::string root = curveRoot();
    if (root.empty()) {
        logErrorStream() << "Failed to load DGC file: " << curveName() << ".dgc: no curve folder" << std::endl;
        return nullptr;
    }
    const std::string path = root + curveName() + ".dgc";
    m_handle = CCurveDGCOpen(curveLibraryHandle(), path.c_str(), m_referenceKind);
    if (!m_handle)
        logErrorStream() << "Failed to load DGC file: " << path << std::endl;
    return m_handle;
}

double CurveModel::valueAt(double x)
{
    const bool inRange = x >= 0.0 && x <= 1.0;
    if (isLinear())
        return inRange ? x : 0.0;
    CCurveResource* handle = openCurve();
    double out = 0.0;
    if (handle && inRange
        && CCurveResourceGetCompensationValue(curveLibraryHandle(), handle, x * 100.0, &out, "", "", "", 0, 0, 2) == 0)
        return out / 100.0;
    return 0.0;
}

void CurveModel::close()
{
    release();
    setFlag(WriteProtected | Missing, false);
    // Opens the file once more, so a curve that cannot be loaded is logged.
    valueAt(0.0);
    release();
}

void CurveModel::reload()
{
    const bool wasOpen = m_handle != nullptr;
    release();
    setFlag(WriteProtected | Missing, false);
    valueAt(0.0);
    if (!wasOpen)
        release();
}

bool CurveModel::remove(bool keepCollection)
{
    const std::string root = curveRoot();
    std::string file;
    if (!isLinear() && m_referenceKind >= -1 && m_referenceKind <= 1) {
        // Without the store's folder the path would be read from the working
        // folder, and delete a file that is no curve of the store.
        if (root.empty()) {
            logErrorStream() << "Failed to delete DGC file, error was: no curve folder to delete " << curveName()
                             << ".dgc from" << std::endl;
            return false;
        }
        // A name that is not one path component would reach outside the store.
        if (!isValidCurveName(curveName()))
            return false;
        // A model made from a name stands for the file it opens, in the
        // store's own folder.
        const std::string folder = m_referenceKind == 1 ? appendPath(root, "refdgc") : root;
        file = appendPath(folder, curveName() + ".dgc");
    }
    if (!file.empty()) {
        try {
            std::filesystem::remove(std::filesystem::u8path(file));
        } catch (const std::filesystem::filesystem_error& error) {
            // The curve stays open and in its collection; the caller learns
            // why from the file system's own message.
            logErrorStream() << "Failed to delete DGC file, error was: " << error.what() << std::endl;
            throw;
        }
    }
    close();
    if (!keepCollection && g_collection)
        g_collection->refreshCurve(curveName());
    return true;
}

CurveModelPtr makeCurveModel(CCurveResource* handle, int lifetime)
{
    return CurveModelPtr(new CurveModel(handle, lifetime));
}

CurveModelPtr makeMissingCurveModel(const std::string& curveName)
{
    CurveModelPtr model(new CurveModel(curveName));
    model->setFlags(ColorObjectModel::WriteProtected | ColorObjectModel::Missing);
    return model;
}

CurveModelPtr linearCurve()
{
    // Kept until the program ends, past the static destructors.
    static const CurveModelPtr* const linear = new CurveModelPtr(new CurveModel(std::string()));
    return *linear;
}

CurveModelPtr findCurve(const std::string& curveName)
{
    if (curveName.empty())
        return linearCurve();
    return g_collection ? g_collection->findCurve(curveName) : CurveModelPtr();
}

CurveModelPtr findCurveOrPlaceholder(const std::string& curveName)
{
    CurveModelPtr curve = findCurve(curveName);
    return curve ? curve : makeMissingCurveModel(curveName);
}
