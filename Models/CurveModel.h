// Dot-gain curves in the model tree: one ".dgc" file of the curve store,
// opened, evaluated, closed and removed through the curve library, and the
// linear curve, which has no file.
#pragma once

#include "Models/ColorObjectModel.h"

#include <string>

struct CCurveResource;

class CurveModel;
using CurveModelPtr = boost::shared_ptr<CurveModel>;

class CurveModel : public ColorObjectModel
{
public:
    enum Lifetime {
        Ordinary = 1,
        // The curve's file goes when the model does.
        Temporary = 2
    };

    // A closed curve of that name; "" is the linear curve.
    explicit CurveModel(const std::string& curveName);
    // Takes an open handle.
    CurveModel(CCurveResource* handle, int lifetime);
    ~CurveModel() override;

    std::string curveName() const { return key().name(); }
    bool isLinear() const { return curveName().empty(); }
    int referenceKind() const { return m_referenceKind; }
    // The name under which the curve was stored as a reference curve.
    const std::string& referenceName() const { return m_referenceName; }
    void setReferenceName(const std::string& name) { m_referenceName = name; }
    int lifetime() const { return m_lifetime; }
    CCurveResource* openCurve();
    // The curve's output for x in 0..1; 0 when it cannot be evaluated.
    double valueAt(double x);
    void close();
    void reload();
    // Deletes the curve's file; false when the name cannot name a file of
    // the store. A file that cannot be deleted throws the file system's
    // error, and the curve stays open. Unless keepCollection is set, the
    // curve collection then refreshes the name.
    bool remove(bool keepCollection);
    std::string referencePath() const { return m_referencePath; }
    void setReferencePath(const std::string& path) { m_referencePath = path; }

    bool isCurve() const override;
    void releaseHandle() override;

protected:
    std::string doName() const override;
    std::string doIconPath() const override;
    std::string doTypeName() const override;

private:
    void release();

    int m_referenceKind = -1;
    std::string m_referenceName;
    std::string m_referencePath;
    CCurveResource* m_handle = nullptr;
    int m_lifetime = Ordinary;
};

// The curve collection of the root database, as far as the curve models
// need it: the collection installs itself while it exists.
class CurveCollection
{
public:
    virtual ~CurveCollection() = default;
    virtual CurveModelPtr findCurve(const std::string& name) = 0;
    virtual void refreshCurve(const std::string& name) = 0;
};
void setCurveCollection(CurveCollection* collection);
CurveCollection* curveCollection();

Keywords::ObjectKey makeCurveKey(const std::string& curveName);
CurveModelPtr makeCurveModel(CCurveResource* handle, int lifetime);
// Write protected and missing until a close or reload clears that.
CurveModelPtr makeMissingCurveModel(const std::string& curveName);
// The linear curve for ""; null when the store has no such curve.
CurveModelPtr findCurve(const std::string& curveName);
CurveModelPtr findCurveOrPlaceholder(const std::string& curveName);
CurveModelPtr linearCurve();
// The handle's resource name without its extension; "" on failure.
std::string curveResourceName(CCurveResource* handle);
// A curve name names one file of the store: one path component.
bool isValidCurveName(const std::string& curveName);
