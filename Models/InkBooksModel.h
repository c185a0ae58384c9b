// The collection of ink books, with the model of all inks of all books and
// the special book "nonsaveable" that is no child of it.
#pragma once

#include "Models/ColorObjectGroupModel.h"
#include "Models/InkBookModel.h"

#include <boost/weak_ptr.hpp>

class AllInksModel : public ColorObjectNextGenerationGroupModel
{
public:
    explicit AllInksModel(const ColorObjectWithChildrenModelPtr& books);
    // The inks keep the books' order.
    int childSortMode() const override;
};

class InkBooksModel : public ColorObjectGroupModel
{
public:
    InkBooksModel();

    int numInkBooks();
    InkBookModelPtr inkBook(int index);
    InkBookModelPtr findInkBook(const std::string& name);
    InkBookModelPtr refreshInkBook(const std::string& name);
    boost::shared_ptr<AllInksModel> allInks();

    void fillChildren(Progress* progress) override;
    void synchronizeKeywordDatabase() override;
    double loadWeight() const override;

protected:
    std::string doIconPath() const override;

private:
    // Weak, as every group a collection hands out (HeldGroup.h).
    boost::weak_ptr<AllInksModel> m_allInks;
    // Renewed by every fill: the list follows the live ink-book service.
    boost::shared_ptr<boost::signals2::scoped_connection> m_liveBooksChanged;
    boost::shared_ptr<boost::signals2::scoped_connection> m_liveBooksConnection;
};

InkBookModelPtr nonsaveableInkBook();
