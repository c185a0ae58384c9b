// What the list and tree models do alike with their column descriptions:
// exchange them with Qt's column notifications, look them up by position,
// and report a column as changed when its description changes.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/ColumnDelegate.h"

#include <QModelIndex>

#include <boost/shared_ptr.hpp>

#include <vector>

// Base is the Qt item model class the model derives from.
template <class Base>
class ColumnQtModel : public Base, public ColumnObserver
{
public:
    using Columns = std::vector<boost::shared_ptr<ColumnDelegate>>;

    boost::signals2::signal<void(const Columns&)> columnsAboutToChange;
    boost::signals2::signal<void(const Columns&)> columnsChanged;

    using Base::Base;
    ~ColumnQtModel() override;

    void setColumns(const Columns& columns);
    const Columns& columns() const { return columns_; }
    void setHeaderTextSuppressed(bool on) { headerTextSuppressed_ = on; }
    bool isHeaderTextSuppressed() const { return headerTextSuppressed_; }
    void onColumnChanged(ColumnDelegate* column) override;

protected:
    // Null out of range.
    ColumnDelegate* columnAt(int column) const;
    // Between taking the old columns out and putting the new ones in.
    virtual void columnsReplacing(const Columns& columns);

private:
    Columns columns_;
    bool headerTextSuppressed_ = false;
};
