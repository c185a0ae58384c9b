// The layouts collection over the measurement library's layout walks.
#include "Models/LayoutsModel.h"

#include "Keywords/SearchCriteria.h"

#include "Models/CollectionRefresh.h"
#include "Models/LayoutNames.h"

#include "AppServices/Progress.h"

#include "Imported/HueMeasureShared/Layouts.h"

#include <cstring>

// What the layout models reach while this collection exists.
class LayoutsModel::Installed : public LayoutCollection
{
public:
    explicit Installed(LayoutsModel& owner) : m_owner(owner) { setLayoutCollection(this); }
    ~Installed() override { setLayoutCollection(nullptr); }
    LayoutModelPtr findLayout(const std::string& name) override { return m_owner.findLayout(name); }
    void refreshLayout(const std::string& name) override { m_owner.refreshLayout(name); }

private:
    LayoutsModel& m_owner;
};

LayoutsModel::LayoutsModel() : ColorObjectGroupModel(std::string()), m_installed(new Installed(*this)) {}

LayoutsModel::~LayoutsModel() = default;

std::string LayoutsModel::doIconPath() const { return ":/SmallOverprintChartIcon.png"; }

void LayoutsModel::addLayouts(TLayoutIterator& iterator,
                              const std::map<Keywords::ObjectKey, ColorObjectModelPtr>& present,
                              ColorObjectModelList& list)
{
    while (const char* next = iterator.Next()) {
        const std::string name = next;
        // Layouts kept for old charts that no new chart may use.
        if (isReservedLayoutName(name))
            continue;
        const auto it = present.find(layoutKey(name));
        list.push_back(it != present.end() ? it->second : ColorObjectModelPtr(createLayoutModel(name, false)));
    }
}

void LayoutsModel::fillChildren(Progress* progress)
{
    Progress walk(progress);
    // A forced reload keeps the models of layouts that are still there
    // instead of listing every layout a second time.
    const auto present = childrenByKey();
    ColorObjectModelList list;
    for (const char* instrument : {HueMeasure::gGretagNameI1, HueMeasure::gGretagNameIO}) {
        const auto iterator = TCMS_LayoutIterator(0, instrument, 4, 0, -1, false, false, true, -1);
        if (iterator)
            addLayouts(*iterator, present, list);
        walk.setValue(instrument == HueMeasure::gGretagNameI1 ? 5 : 10);
    }
    setChildren(list);
    {
        Progress measure(&walk, 10, 100, true);
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            measure.setValue(double(i) / double(n) * 100.0);
            // Worked out once and kept by the model.
            const auto l = boost::static_pointer_cast<LayoutModel>(list[i]);
            l->numPages();
            l->chartDimensions();
        }
    }
    walk.setValue(100);
}

void LayoutsModel::synchronizeKeywordDatabase()
{
    Keywords::SearchCriteria criteria;
    criteria.addClassPath(Keywords::ObjectKeyPath{Keywords::escapeLikePattern("Layout")});
    removeStaleDatabaseObjects(children(), criteria);
}

int LayoutsModel::numLayouts() { return numChildren(); }

LayoutModelPtr LayoutsModel::layout(int index) { return boost::static_pointer_cast<LayoutModel>(child(index)); }

LayoutModelPtr LayoutsModel::findLayout(const std::string& name)
{
    const int n = numLayouts();
    for (int i = 0; i < n; ++i)
        if (LayoutModelPtr l = layout(i); l->layoutName() == name)
            return l;
    return LayoutModelPtr();
}

LayoutModelPtr LayoutsModel::refreshLayout(const std::string& name)
{
    return refreshChildNamed<LayoutModel>(*this, name, TCMS_LayoutExists(name.c_str()) != 0,
                                          [&name] { return createLayoutModel(name, false); });
}
