// Helpers of the configuration lists of the press explorers: the grouper
// that puts a press's configurations under one header row with a picture of
// the press model, and the row button that offers the next set-up step.
#pragma once

#include "Widgets/ItemGrouper.h"
#include "Widgets/RowButtons.h"

#include <map>
#include <string>

class DigitalPressCalibrationGrouper : public ItemGrouper
{
public:
    DigitalPressCalibrationGrouper();
    ~DigitalPressCalibrationGrouper() override;

    // The picture of the group's press model; null for a key never met.
    QPixmap pressPixmap(const std::string& key) const;

protected:
    // The key is the configuration's press name, empty for anything else.
    GroupId groupIdOf(const ItemModel* item) override;
    QPixmap pixmapForGroup(const std::string& key) override;

private:
    std::map<std::string, QPixmap> m_pixmaps;
};

// The resource path of the group picture of a press maker (0 Durst, 1 Epson,
// 2 HP, 3 other) and HP model family; empty for another maker.
const char* pressGroupPicturePath(int vendor, int hpModel);

class DigitalPressSubstrateItemButtonManager : public ButtonManager
{
public:
    using ButtonManager::ButtonManager;
    ~DigitalPressSubstrateItemButtonManager() override;

    // "SET INK LIMITS..." while the press limits inks and the configuration
    // has none yet, else "SET PROFILE..."; rows without a configuration keep
    // their button as it is.
    void updateButton(QWidget* button, const QModelIndex& sourceIndex) override;
};
