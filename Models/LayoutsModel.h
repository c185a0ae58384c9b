// The collection of the chart layouts of the two instruments the program
// measures charts with. It is owned by the root but is none of its
// children.
#pragma once

#include "Models/ColorObjectGroupModel.h"
#include "Models/LayoutModel.h"

#include <memory>

class TLayoutIterator;

class LayoutsModel : public ColorObjectGroupModel
{
public:
    LayoutsModel();
    ~LayoutsModel() override;

    int numLayouts();
    LayoutModelPtr layout(int index);
    // Compared exactly; null when none.
    LayoutModelPtr findLayout(const std::string& name);
    // After a layout was stored or removed: its model, or null (its child
    // dropped).
    LayoutModelPtr refreshLayout(const std::string& name);

    void fillChildren(Progress* progress) override;
    void synchronizeKeywordDatabase() override;

protected:
    std::string doIconPath() const override;

private:
    // Appends the iterator's layouts, reusing the models of present ones.
    void addLayouts(TLayoutIterator& iterator, const std::map<Keywords::ObjectKey, ColorObjectModelPtr>& present,
                    ColorObjectModelList& list);

    class Installed;
    std::unique_ptr<Installed> m_installed;
};
