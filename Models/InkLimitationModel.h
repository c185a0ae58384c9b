// Ink-limitation sets of the ink-limit library in the model tree, with
// their renaming and removal.
#pragma once

#include "Models/ColorObjectWithChildrenModel.h"

#include <string>

struct TCMSIL_InkLimit;

class InkLimitationModel;
using InkLimitationModelPtr = boost::shared_ptr<InkLimitationModel>;

class InkLimitationModel : public ColorObjectWithChildrenAsVectorModel
{
public:
    explicit InkLimitationModel(const std::string& name);
    ~InkLimitationModel() override;

    int inkSetNumber() const;
    TCMSIL_InkLimit* handle() const { return m_handle; }
    const std::string& nameRef() const { return m_name; }
    // Both throw std::runtime_error with the library's last error text.
    void remove(bool refreshCollection);
    void rename(const std::string& newName);
    // Closes the handle and opens the set of that name (the current one for
    // an empty name).
    void reopen(const std::string& newName);

    bool isInkLimitation() const override;
    void fillChildren(Progress* progress) override;

protected:
    bool doIsWriteProtected() const override;
    bool doIsIncomplete() const override;
    bool doIsDisabled() const override;
    bool doIsReferenced() const override;
    std::string doName() const override;
    std::string doIconPath() const override;
    std::string doTypeName() const override;
    void initialMetaData(Keywords::ObjectMetaData& record) const override;
    bool isCatalogued() const override;

private:
    void open();
    void close();

    std::string m_name;
    TCMSIL_InkLimit* m_handle = nullptr;
    bool m_readOnly = true;
};

// The ink-limitations collection of the root database, as far as the set
// models need it: the collection installs itself while it exists.
class InkLimitationCollection
{
public:
    virtual ~InkLimitationCollection() = default;
    virtual InkLimitationModelPtr findInkLimitation(const std::string& name) = 0;
    virtual void refreshInkLimitation(const std::string& name) = 0;
};
void setInkLimitationCollection(InkLimitationCollection* collection);

Keywords::ObjectKey inkLimitationKey(const std::string& name);
InkLimitationModelPtr findInkLimitation(const std::string& name);
std::string makeUniqueInkLimitationName(const std::string& baseName);
