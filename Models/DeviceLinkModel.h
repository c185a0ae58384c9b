// Device links in the model tree: one link of the colour-management
// database, named by product and name, and the collection of the links of
// the products the program lists, with its proofing and extended-gamut
// groups.
#pragma once

#include "Models/ColorObjectGroupModel.h"

#include <boost/weak_ptr.hpp>

#include <string>

struct TProcLink;
class DeviceLinkModel;
using DeviceLinkModelPtr = boost::shared_ptr<DeviceLinkModel>;

class DeviceLinkModel : public ColorObjectModel
{
public:
    // Opens the link; a link that does not open has no handle.
    explicit DeviceLinkModel(const Keywords::ObjectKey& key);
    ~DeviceLinkModel() override;

    TProcLink* handle() const { return m_handle; }
    std::string linkName() const { return key().name(); }
    std::string productCode() const;
    bool isColorTransformLink() const;
    bool isProofingLink() const;
    bool isOctavaneLink() const;
    // Closes the link; the model stays, without handle.
    void unloadHandle();

    bool isDeviceLink() const override;
    void releaseHandle() override;

protected:
    std::string doIconPath() const override;
    std::string doTypeName() const override;
    bool doIsRecentlyUsable() const override;

private:
    TProcLink* m_handle = nullptr;
};

class ProofingDeviceLinksGroup : public ColorObjectFilteredGroupModel
{
public:
    explicit ProofingDeviceLinksGroup(const ColorObjectWithChildrenModelPtr& links);
    bool accepts(const ColorObjectModelPtr& model) const override;
};

class OctavaneDeviceLinksGroup : public ColorObjectFilteredGroupModel
{
public:
    explicit OctavaneDeviceLinksGroup(const ColorObjectWithChildrenModelPtr& links);
    bool accepts(const ColorObjectModelPtr& model) const override;
};

class DeviceLinksModel : public ColorObjectGroupModel
{
public:
    DeviceLinksModel();
    ~DeviceLinksModel() override;

    int numDeviceLinks();
    DeviceLinkModelPtr deviceLink(int index);
    // Name without regard to case; an empty product matches any product.
    DeviceLinkModelPtr findDeviceLink(const std::string& name, const std::string& product);
    DeviceLinkModelPtr refreshDeviceLink(const std::string& name, const std::string& product);
    boost::shared_ptr<ProofingDeviceLinksGroup> proofingDeviceLinks();
    boost::shared_ptr<OctavaneDeviceLinksGroup> octavaneDeviceLinks();
    static bool isListedProduct(const std::string& product);

    void fillChildren(Progress* progress) override;
    void synchronizeKeywordDatabase() override;

protected:
    std::string doIconPath() const override;

private:
    ColorObjectWithChildrenModelPtr sharedCollection();

    // Weak: each group holds this collection as its source.
    boost::weak_ptr<ProofingDeviceLinksGroup> m_proofing;
    boost::weak_ptr<OctavaneDeviceLinksGroup> m_octavane;
};

Keywords::ObjectKey deviceLinkKey(const std::string& kind, const std::string& name);
// The collection's link, or null.
DeviceLinkModelPtr findDeviceLink(const std::string& name, const std::string& kind);
// Never null: the collection's link, else the shared placeholder of the name.
DeviceLinkModelPtr findOrCreateMissingDeviceLink(const std::string& name, const std::string& kind);
// The placeholder (write protected, missing) of a link the library lacks,
// shared while someone holds it.
DeviceLinkModelPtr missingDeviceLink(const std::string& name);
