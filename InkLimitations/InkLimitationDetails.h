// The ink limitations explorer's view of the selected set, its details form
// and the list column of each set's ink set.
#pragma once

#include "View/SelectedColorObjectViews.h"
#include "Widgets/ColumnDelegate.h"

#include <boost/shared_ptr.hpp>

class ElidingLabel;

class InkLimitationDetailsView : public SingleColorObjectView
{
    Q_OBJECT
public:
    explicit InkLimitationDetailsView(QWidget* parent);
    ~InkLimitationDetailsView() override;

    // The ink set is shown only for an ink limitation; another object
    // leaves its value as it was.
    void setColorObject(const boost::shared_ptr<ColorObjectModel>& object) override;
    void clear() override;

    ElidingLabel* nameLabel() const { return m_name; }
    ElidingLabel* kindLabel() const { return m_kind; }
    ElidingLabel* dateModifiedLabel() const { return m_dateModified; }
    ElidingLabel* inkSetLabel() const { return m_inkSet; }
    ElidingLabel* keywordsLabel() const { return m_keywords; }
    ElidingLabel* createdOnLabel() const { return m_createdOn; }

private:
    ElidingLabel* m_name;
    ElidingLabel* m_kind;
    ElidingLabel* m_dateModified;
    ElidingLabel* m_inkSet;
    ElidingLabel* m_keywords;
    ElidingLabel* m_createdOn;
};

// Lives in the selected-object area it is made in, with the details form.
class InkLimitationSelectedItemView : public DefaultSelectedColorObjectView
{
    Q_OBJECT
public:
    explicit InkLimitationSelectedItemView(QWidget* parent);
    ~InkLimitationSelectedItemView() override;
};

class InkLimitationsInkSetColumnDelegate : public ColumnDelegate
{
public:
    InkLimitationsInkSetColumnDelegate();
    // The localized name of an ink limitation's ink set; the base's value
    // for every other row and role.
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

boost::shared_ptr<ColumnDelegate> createInkLimitationsInkSetColumnDelegate();
