// Text sources and filter entries of the colour-object search; rows are
// recognised by the ColorObjectItem under the item role.
#include "View/ColorObjectSearchModel.h"

#include "Keywords/ObjectMetaData.h"

#include "View/ColorObjectItem.h"

#include "Models/ColorObjectModel.h"

ColorObjectSearchModel::ColorObjectSearchModel()
{
    // Without actions: always on, and not offered in the "MATCH AGAINST" menu.
    addMatchAgainstItem(createNameMatchAgainstTextItem(nullptr));
    addMatchAgainstItem(createKeywordsMatchAgainstTextItem(nullptr));
    addMatchAgainstItem(createDescriptionMatchAgainstTextItem(nullptr));
}

ColorObjectMatchAgainstTextItem::ColorObjectMatchAgainstTextItem(const TextFunction& textFunction, QAction* action)
    : MatchAgainstTextItem(action), textFunction(textFunction)
{}

std::vector<QString> ColorObjectMatchAgainstTextItem::texts(const QModelIndex& index) const
{
    if (textFunction.empty())
        return {};
    const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
    if (!item)
        return {};
    return textFunction(item->colorObject());
}

ColorObjectFilterByItem::ColorObjectFilterByItem(FilterByItemSection* group, QAction* action,
                                                 const Predicate& predicate)
    : FilterByItem(group, action), predicate(predicate)
{}

bool ColorObjectFilterByItem::accepts(const QModelIndex& index) const
{
    const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
    return item && !predicate.empty() && predicate(item->colorObject());
}

boost::shared_ptr<ColorObjectMatchAgainstTextItem>
createColorObjectMatchAgainstTextItem(const ColorObjectMatchAgainstTextItem::TextFunction& textFunction,
                                      QAction* action)
{
    return boost::shared_ptr<ColorObjectMatchAgainstTextItem>(
        new ColorObjectMatchAgainstTextItem(textFunction, action));
}

namespace {

std::vector<QString> nameTexts(const boost::shared_ptr<ColorObjectModel>& object)
{
    if (!object)
        return {};
    return {QString::fromStdString(object->name())};
}

// Each keyword on its own, so that a search never spans two keywords.
std::vector<QString> keywordTexts(const boost::shared_ptr<ColorObjectModel>& object)
{
    std::vector<QString> texts;
    if (!object)
        return texts;
    const Keywords::ObjectMetaData record = object->databaseRecord();
    for (const std::string& keyword : record.keywords())
        texts.push_back(QString::fromStdString(keyword));
    return texts;
}

std::vector<QString> descriptionTexts(const boost::shared_ptr<ColorObjectModel>& object)
{
    if (!object)
        return {};
    return {QString::fromStdString(object->databaseRecord().description())};
}

std::vector<QString> kindTexts(const boost::shared_ptr<ColorObjectModel>& object)
{
    if (!object)
        return {};
    return {QString::fromStdString(object->typeName())};
}

} // namespace

boost::shared_ptr<ColorObjectMatchAgainstTextItem> createNameMatchAgainstTextItem(QAction* action)
{
    return createColorObjectMatchAgainstTextItem(&nameTexts, action);
}

boost::shared_ptr<ColorObjectMatchAgainstTextItem> createKeywordsMatchAgainstTextItem(QAction* action)
{
    return createColorObjectMatchAgainstTextItem(&keywordTexts, action);
}

boost::shared_ptr<ColorObjectMatchAgainstTextItem> createDescriptionMatchAgainstTextItem(QAction* action)
{
    return createColorObjectMatchAgainstTextItem(&descriptionTexts, action);
}

boost::shared_ptr<ColorObjectMatchAgainstTextItem> createColorObjectMatchAgainstTextItem(QAction* action)
{
    return createColorObjectMatchAgainstTextItem(&kindTexts, action);
}

boost::shared_ptr<ColorObjectFilterByItem>
createColorObjectFilterByItem(FilterByItemSection* group, QAction* action,
                              const ColorObjectFilterByItem::Predicate& predicate)
{
    return boost::shared_ptr<ColorObjectFilterByItem>(new ColorObjectFilterByItem(group, action, predicate));
}
