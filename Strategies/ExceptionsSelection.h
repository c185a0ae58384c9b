// What the exceptions tab asks of its list and selection: whether the
// strategy may change, the selected rows and their items, which actions
// they allow, the inks in use and the ink books that offer an ink anew.
#pragma once

#include "Strategies/ExceptionsList.h"

#include <QModelIndexList>

#include <boost/shared_ptr.hpp>

#include <vector>

class InkBookModel;
class StrategyEditorModel;

class ExceptionsSelection
{
public:
    using Inks = std::vector<boost::shared_ptr<InkModel>>;

    ExceptionsSelection(boost::shared_ptr<StrategyEditorModel> editorModel,
                        boost::shared_ptr<ConvertSpotColorsModel> convertModel,
                        boost::shared_ptr<ExceptionsListModel> listModel, ExceptionsListView* listView);

    bool isEditable() const;
    static ExceptionItemPtr itemOfRow(const QModelIndex& index);
    QModelIndexList selectedRows() const;
    bool hasEditableSelection() const;
    bool canAssignInk() const;
    bool hasExceptions() const;
    bool containsTypeThreeOrMinusOne() const;
    bool selectionHasConversionValues() const;
    QList<QModelIndex> rowsWithoutValues(const QModelIndexList& rows) const;
    bool hasRowsWithoutValues(const QModelIndexList& rows) const;
    // Every item's ink, then the inks of the source and destination profile.
    Inks usedInks() const;
    std::vector<boost::shared_ptr<InkBookModel>> inkBooksOfferingInk(const boost::shared_ptr<InkModel>& ink) const;

private:
    boost::shared_ptr<StrategyEditorModel> m_editorModel;
    boost::shared_ptr<ConvertSpotColorsModel> m_convertModel;
    boost::shared_ptr<ExceptionsListModel> m_listModel;
    ExceptionsListView* m_listView;
};
