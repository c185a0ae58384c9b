// The search behind every search field that lists colour objects: the typed
// text is matched, without regard to case, against the name, the keywords
// and the description of each row's colour object. Explorers extend a search
// with further text sources (switched in the "MATCH AGAINST" menu) and with
// filter-menu entries that keep only the objects a predicate accepts.
#pragma once

#include "Widgets/SearchModel.h"

#include <QString>

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

class ColorObjectModel;
class QAction;

// Non-copyable through its filter base.
class ColorObjectSearchModel : public SearchModel
{
public:
    ColorObjectSearchModel();
};

class ColorObjectMatchAgainstTextItem : public MatchAgainstTextItem, boost::noncopyable
{
public:
    using TextFunction = boost::function<std::vector<QString>(const boost::shared_ptr<ColorObjectModel>&)>;

    // A null action keeps the item always on.
    ColorObjectMatchAgainstTextItem(const TextFunction& textFunction, QAction* action);

    // The texts of the row's colour object; none for a row without one.
    std::vector<QString> texts(const QModelIndex& index) const override;

private:
    TextFunction textFunction;
};

class ColorObjectFilterByItem : public FilterByItem, boost::noncopyable
{
public:
    using Predicate = boost::function<bool(const boost::shared_ptr<ColorObjectModel>&)>;

    ColorObjectFilterByItem(FilterByItemSection* group, QAction* action, const Predicate& predicate);

    // False for a row without a colour object and for an empty predicate.
    bool accepts(const QModelIndex& index) const override;

private:
    Predicate predicate;
};

boost::shared_ptr<ColorObjectMatchAgainstTextItem>
createColorObjectMatchAgainstTextItem(const ColorObjectMatchAgainstTextItem::TextFunction& textFunction,
                                      QAction* action);
// The object's display name.
boost::shared_ptr<ColorObjectMatchAgainstTextItem> createNameMatchAgainstTextItem(QAction* action);
// One text per keyword of the object's keyword-database record.
boost::shared_ptr<ColorObjectMatchAgainstTextItem> createKeywordsMatchAgainstTextItem(QAction* action);
// The description of the object's keyword-database record.
boost::shared_ptr<ColorObjectMatchAgainstTextItem> createDescriptionMatchAgainstTextItem(QAction* action);
// The object's kind text, such as "OUTPUT PROFILE".
boost::shared_ptr<ColorObjectMatchAgainstTextItem> createColorObjectMatchAgainstTextItem(QAction* action);

boost::shared_ptr<ColorObjectFilterByItem>
createColorObjectFilterByItem(FilterByItemSection* group, QAction* action,
                              const ColorObjectFilterByItem::Predicate& predicate);
