#include "DigitalPresses/ConfigurationGrouper.h"

#include "DigitalPresses/DigitalPressColumns.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"

#include <QAbstractButton>

const char* pressGroupPicturePath(int vendor, int hpModel)
{
    // clang-format off
    static const char* const hpPictures[] = {
        ":/20-000-ARAD-small-schema-frontGroupIcon.png",
        ":/ARAVA-30000-front-viewGroupIcon.png",
        ":/Gilboa-small-schema-002GroupIcon.png",
        ":/Small-schema-Barkan-08GroupIcon.png",
        ":/ws4500_R2R_TamoGroupIcon.png",
        ":/WS4600GroupIcon.png",
        ":/DigitalPressHPGroupIcon.png",
    };
    // clang-format on
    switch (vendor) {
    case 0: return ":/DigitalPressDurstGroupIcon.png";
    case 1: return ":/DigitalPressEpsonGroupIcon.png";
    case 2: return hpPictures[hpModel >= 0 && hpModel < 6 ? hpModel : 6];
    default: return "";
    }
}

DigitalPressCalibrationGrouper::DigitalPressCalibrationGrouper()
{
    setGroupPixmap(QPixmap(QStringLiteral(":/DigitalPressHPGroupIcon.png")));
}

DigitalPressCalibrationGrouper::~DigitalPressCalibrationGrouper() = default;

GroupId DigitalPressCalibrationGrouper::groupIdOf(const ItemModel* item)
{
    const auto* colorObjectItem = dynamic_cast<const ColorObjectItem*>(item);
    const auto configuration = boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(
        colorObjectItem ? colorObjectItem->colorObject() : ColorObjectModelPtr());
    const DigitalPressModelPtr press = configuration ? configuration->press() : DigitalPressModelPtr();
    if (!press)
        return GroupId(std::string(), QString());
    const std::string key = press->name();
    if (m_pixmaps.find(key) == m_pixmaps.end()) {
        // Stored even when null, so that the press information is read once.
        const int vendor = press->vendor();
        const QString path = QString::fromLatin1(pressGroupPicturePath(vendor, vendor == 2 ? press->hpModel() : 6));
        m_pixmaps[key] = path.isEmpty() ? QPixmap() : QPixmap(path);
    }
    return GroupId(key, QString());
}

QPixmap DigitalPressCalibrationGrouper::pressPixmap(const std::string& key) const
{
    const auto it = m_pixmaps.find(key);
    return it == m_pixmaps.end() ? QPixmap() : it->second;
}

QPixmap DigitalPressCalibrationGrouper::pixmapForGroup(const std::string& key)
{
    const auto it = m_pixmaps.find(key);
    if (it == m_pixmaps.end() || !it->second.isNull())
        return pressPixmap(key);
    // A press of another maker has no picture; a transparent one of the
    // default's size keeps the toolkit from showing the default instead.
    const QPixmap fallback = defaultGroupPixmap();
    QPixmap blank(fallback.isNull() ? QSize(1, 1) : fallback.size());
    blank.fill(Qt::transparent);
    return blank;
}

DigitalPressSubstrateItemButtonManager::~DigitalPressSubstrateItemButtonManager() = default;

void DigitalPressSubstrateItemButtonManager::updateButton(QWidget* button, const QModelIndex& sourceIndex)
{
    const DigitalPressCalibrationModelPtr configuration = configurationOfIndex(sourceIndex);
    if (!button || !configuration)
        return;
    const DigitalPressModelPtr press = configuration->press();
    const bool inkLimitsFirst = press && press->supportsInkLimitation() && configuration->inkLimitationName().empty();
    if (auto* pushButton = qobject_cast<QAbstractButton*>(button))
        pushButton->setText(translateToQString(inkLimitsFirst ? "SET INK LIMITS..." : "SET PROFILE..."));
    button->setToolTip(translateToQString(inkLimitsFirst ? "SET INK LIMITATION TIP" : "SET PROFILE TIP"));
    button->show();
}
