// A combo box of colour objects: the children of a collection or a given
// list of objects, drawn by one column (the name column by default), with a
// signal for every change of the current object.
#pragma once

#include "AppServices/Signals.h"

#include <QComboBox>

#include <boost/shared_ptr.hpp>

#include <vector>

class ColorObjectListQtModel;
class ColorObjectModel;
class ColorObjectWithChildrenModel;
class ColumnDelegate;

class ColorObjectComboBox : public QComboBox
{
public:
    boost::signals2::signal<void(const boost::shared_ptr<ColorObjectModel>&)> currentColorObjectChanged;

    explicit ColorObjectComboBox(QWidget* parent = nullptr);
    ~ColorObjectComboBox() override;

    void setParentModel(const boost::shared_ptr<ColorObjectWithChildrenModel>& collection);
    boost::shared_ptr<ColorObjectWithChildrenModel> parentModel() const;
    // Lists exactly these objects, in this order.
    void setColorObjects(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects);

    // Null without a current entry.
    boost::shared_ptr<ColorObjectModel> currentColorObject() const;
    // Makes the first entry of the same object current; false, and the
    // current entry unchanged, when no entry shows it.
    bool setCurrentColorObject(const boost::shared_ptr<ColorObjectModel>& object);

    void setColumnDelegate(const boost::shared_ptr<ColumnDelegate>& delegate);
    boost::shared_ptr<ColumnDelegate> columnDelegate() const { return m_columnDelegate; }
    boost::shared_ptr<ColorObjectListQtModel> listModel() const { return m_listModel; }

protected:
    // Called after the signal, for boxes that act on the change themselves.
    virtual void onCurrentColorObjectChanged();

private:
    void onCurrentIndexChanged(int index);

    boost::shared_ptr<ColumnDelegate> m_columnDelegate;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
};
