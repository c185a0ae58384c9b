#include "AppServices/TextLookup.h"
#include "Models/DeviceLinkModel.h"

#include "Keywords/SearchCriteria.h"

#include "Models/ColorLibraryContext.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/HeldGroup.h"
#include "Models/ModelTexts.h"

#include "AppServices/LogStreams.h"

#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/DeviceLinks.h"

#include <map>
#include <mutex>

namespace {

// Product codes compared as the library spells them, without regard to case.
bool isKind(const std::string& kind, const char* code) { return strcmp_ci(kind.c_str(), code) == 0; }

} // namespace

Keywords::ObjectKey deviceLinkKey(const std::string& kind, const std::string& name)
{
    return Keywords::ObjectKey(Keywords::ObjectKeyPath{"DeviceLink", kind}, Keywords::ObjectKeyPath{name});
}

DeviceLinkModelPtr findDeviceLink(const std::string& name, const std::string& kind)
{
    const auto& root = colorObjectDatabaseModel();
    return root ? root->deviceLinks()->findDeviceLink(name, kind) : DeviceLinkModelPtr();
}

DeviceLinkModelPtr findOrCreateMissingDeviceLink(const std::string& name, const std::string& kind)
{
    DeviceLinkModelPtr found = findDeviceLink(name, kind);
    return found ? found : missingDeviceLink(name);
}

DeviceLinkModelPtr missingDeviceLink(const std::string& name)
{
    // Models are made on several threads; the cache is shared by all.
    static std::mutex lock;
    static std::map<std::string, boost::weak_ptr<DeviceLinkModel>> placeholders;
    std::lock_guard<std::mutex> guard(lock);
    auto& cached = placeholders[name];
    if (DeviceLinkModelPtr alive = cached.lock())
        return alive;
    DeviceLinkModelPtr model(new DeviceLinkModel(deviceLinkKey("", name)));
    model->setFlags(ColorObjectModel::WriteProtected | ColorObjectModel::Missing);
    cached = model;
    return model;
}

DeviceLinkModel::DeviceLinkModel(const Keywords::ObjectKey& key)
    : ColorObjectModel(key), m_handle(TCMS_ProcLinkDBNew(colorLibrary(), key.classPath().lastElement().c_str(),
                                                         key.name().c_str(), 0, 255, 0, 255))
{
    if (!m_handle)
        logErrorStream() << "Failed to open device link: " << key.classPath().lastElement() << " " << key.name()
                         << '\n';
}

DeviceLinkModel::~DeviceLinkModel() { releaseHandle(); }

void DeviceLinkModel::releaseHandle()
{
    if (m_handle)
        TCMS_ProcLinkKill(m_handle);
    m_handle = nullptr;
}

std::string DeviceLinkModel::productCode() const
{
    const char* text = m_handle ? TCMS_ProcLinkGetProd(m_handle) : nullptr;
    return text ? text : "";
}

bool DeviceLinkModel::isColorTransformLink() const { return productCode() == "coltrfrmpl"; }
bool DeviceLinkModel::isProofingLink() const { return m_handle && isKind(productCode(), "Qrnu"); }
bool DeviceLinkModel::isOctavaneLink() const { return m_handle && isKind(productCode(), "octavane"); }
bool DeviceLinkModel::isDeviceLink() const { return true; }
void DeviceLinkModel::unloadHandle() { releaseHandle(); }
std::string DeviceLinkModel::doIconPath() const { return ":/SmallProfileIcon-Vantrel.png"; }

std::string DeviceLinkModel::doTypeName() const
{
    // clang-format off
    static const struct { const char* kind; const char* text; } kTexts[] = {
        {"zq2400",   "VIEWING DEVICE LINK"},
        {"octavane", "OCTAVANE DEVICE LINK"},
        {"Qrnu",     "PROOFING DEVICE LINK"},
        {"gcr",      "TORVANE DEVICE LINK"},
        {"scan",     "RGB->CMYK DEVICE LINK"},
        {"sep2sep",  "INKSWITCH DEVICE LINK"},
    };
    // clang-format on
    const std::string kind = key().classPath().lastElement();
    for (const auto& t : kTexts)
        if (isKind(kind, t.kind))
            return localizeKey(t.text);
    return localizeKey("DEVICE LINK");
}
bool DeviceLinkModel::doIsRecentlyUsable() const { return true; }

ProofingDeviceLinksGroup::ProofingDeviceLinksGroup(const ColorObjectWithChildrenModelPtr& links)
    : ColorObjectFilteredGroupModel(links, localizeKey("PROOFING DEVICE LINKS"))
{}

bool ProofingDeviceLinksGroup::accepts(const ColorObjectModelPtr& model) const
{
    return model && boost::static_pointer_cast<DeviceLinkModel>(model)->isProofingLink();
}

OctavaneDeviceLinksGroup::OctavaneDeviceLinksGroup(const ColorObjectWithChildrenModelPtr& links)
    : ColorObjectFilteredGroupModel(links, localizeKey("OCTAVANE DEVICE LINKS"))
{}

bool OctavaneDeviceLinksGroup::accepts(const ColorObjectModelPtr& model) const
{
    return model && boost::static_pointer_cast<DeviceLinkModel>(model)->isOctavaneLink();
}

DeviceLinksModel::DeviceLinksModel() : ColorObjectGroupModel(localizeKey("DEVICE LINKS")) {}
DeviceLinksModel::~DeviceLinksModel() = default;

std::string DeviceLinksModel::doIconPath() const { return ":/SmallDeviceLinksIcon.png"; }

bool DeviceLinksModel::isListedProduct(const std::string& product)
{
    for (const char* p : {"zq2400", "octavane", "qrnu", "gcr", "scan", "sep2sep", "coltrfrmpl"})
        if (product == p)
            return true;
    return false;
}

void DeviceLinksModel::fillChildren(Progress*)
{
    const auto library = colorLibrary();
    auto present = childrenByKey();
    ColorObjectModelList links;
    int cursor = 0;
    TProcLink* handle = nullptr;
    while (const char* scanned =
               TCMS_ProcLinkScan(library, nullptr, nullptr, nullptr, -1, -1, 1, nullptr, &cursor, &handle)) {
        if (!handle)
            continue;
        const char* product = TCMS_ProcLinkGetProd(handle);
        if (!product || !isListedProduct(product))
            continue;
        const Keywords::ObjectKey key = deviceLinkKey(product, scanned);
        auto it = present.find(key);
        links.push_back(it != present.end() ? it->second : ColorObjectModelPtr(new DeviceLinkModel(key)));
    }
    setChildren(links);
}

void DeviceLinksModel::synchronizeKeywordDatabase()
{
    Keywords::SearchCriteria criteria;
    criteria.addClassPath(Keywords::ObjectKeyPath{Keywords::escapeLikePattern("DeviceLink"), "%"});
    removeStaleDatabaseObjects(children(), criteria);
}

int DeviceLinksModel::numDeviceLinks() { return numChildren(); }

DeviceLinkModelPtr DeviceLinksModel::deviceLink(int index)
{
    return boost::static_pointer_cast<DeviceLinkModel>(child(index));
}

DeviceLinkModelPtr DeviceLinksModel::findDeviceLink(const std::string& name, const std::string& product)
{
    const int n = numDeviceLinks();
    for (int i = 0; i < n; ++i) {
        DeviceLinkModelPtr link = deviceLink(i);
        if (strcmp_ci(link->linkName().c_str(), name.c_str()) == 0
            && (product.empty() || strcmp_ci(link->productCode().c_str(), product.c_str()) == 0))
            return link;
    }
    if (!product.empty() && TCMSDB_ProcLinkPresent(colorLibrary(), product.c_str(), name.c_str()))
        logErrorStream() << "Failed to find device link which exists: " << name << ' ' << product << '\n';
    return DeviceLinkModelPtr();
}

DeviceLinkModelPtr DeviceLinksModel::refreshDeviceLink(const std::string& name, const std::string& product)
{
    if (TProcLink* h = TCMS_ProcLinkDBNew(colorLibrary(), product.c_str(), name.c_str(), 0, 255, 0, 255)) {
        DeviceLinkModelPtr model = findDeviceLink(name, product);
        if (!model) {
            model.reset(new DeviceLinkModel(deviceLinkKey(product, name)));
            model->markRecentlyUsed();
            addChild(model);
        }
        TCMS_ProcLinkKill(h);
        return model;
    }
    const int n = numDeviceLinks();
    for (int i = 0; i < n; ++i) {
        DeviceLinkModelPtr link = deviceLink(i);
        if (link->linkName() == name && link->key().classPath().lastElement() == product) {
            removeChild(i);
            break;
        }
    }
    return DeviceLinkModelPtr();
}

ColorObjectWithChildrenModelPtr DeviceLinksModel::sharedCollection()
{
    return boost::static_pointer_cast<ColorObjectWithChildrenModel>(shared_from_this());
}

boost::shared_ptr<ProofingDeviceLinksGroup> DeviceLinksModel::proofingDeviceLinks()
{
    auto group = m_proofing.lock();
    if (!group) {
        group.reset(
            new ProofingDeviceLinksGroup(boost::static_pointer_cast<ColorObjectWithChildrenModel>(shared_from_this())));
        m_proofing = group;
    }
    return group;
}

boost::shared_ptr<OctavaneDeviceLinksGroup> DeviceLinksModel::octavaneDeviceLinks()
{
    auto group = m_octavane.lock();
    if (!group) {
        group.reset(
            new OctavaneDeviceLinksGroup(boost::static_pointer_cast<ColorObjectWithChildrenModel>(shared_from_this())));
        m_octavane = group;
    }
    return group;
}
