// Strategy list columns.
#include "View/StrategyLists.h"

#include "View/ViewHelpers.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectNameColumn.h"
#include "View/TranslatedTexts.h"

#include "AppServices/InkSetNames.h"
#include "Models/KeywordsDatabase.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"

#include <boost/pointer_cast.hpp>

namespace {

boost::shared_ptr<StrategyModel> strategyOf(const QModelIndex& index)
{
    return boost::dynamic_pointer_cast<StrategyModel>(colorObjectFromIndex(index));
}

bool isDisplayRequest(const QModelIndex& index, int role)
{
    return role == Qt::DisplayRole && index.isValid() && index.model();
}

class StrategyInkSubSetColumnDelegate : public ColumnDelegate
{
public:
    StrategyInkSubSetColumnDelegate()
    {
        setTitle(translateToQString("INK SET"));
        setWidth(120);
    }
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        if (isDisplayRequest(index, role))
            if (const auto strategy = strategyOf(index))
                return QString::fromStdString(inkSetName(strategy->strategyInkSetNumber(), 1));
        return ColumnDelegate::defaultData(index, role);
    }
};

class StrategyPrintProfileColumnDelegate : public ColumnDelegate
{
public:
    StrategyPrintProfileColumnDelegate()
    {
        setTitle(translateToQString("OUTPUT PROFILE NAME"));
        setWidth(200);
    }
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        if (isDisplayRequest(index, role))
            if (const auto strategy = strategyOf(index))
                if (const auto profile = strategy->effectiveProfile())
                    return QString::fromStdString(profile->name());
        return ColumnDelegate::defaultData(index, role);
    }
};

} // namespace

boost::shared_ptr<ColumnDelegate> createStrategyInkSubSetColumnDelegate()
{
    return boost::shared_ptr<ColumnDelegate>(new StrategyInkSubSetColumnDelegate);
}

boost::shared_ptr<ColumnDelegate> createStrategyPrintProfileColumnDelegate()
{
    return boost::shared_ptr<ColumnDelegate>(new StrategyPrintProfileColumnDelegate);
}

std::vector<boost::shared_ptr<ColumnDelegate>> createStrategyColumnDelegates()
{
    std::vector<boost::shared_ptr<ColumnDelegate>> columns{createColorObjectNameColumnDelegate(),
                                                           createStrategyInkSubSetColumnDelegate(),
                                                           createStrategyPrintProfileColumnDelegate()};
    if (KeywordsDatabase::isInitialized())
        columns.push_back(createReadOnlyKeywordsColumnDelegate());
    return columns;
}
