// An editable list of inks with a plus and a minus button, drops and paste:
// the colour-strategy editor keeps the inks it treats as exceptions in it.
// Inks already listed, and inks the exclusion predicate names, are not added
// again.
#pragma once

#include "Models/ColorObjectGroupModel.h"

#include <QWidget>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <vector>

class ColorObjectListQtModel;
class ColorObjectListView;
class ColorObjectModel;
class InksSelectorWidget;
class PlusMinusButton;
struct ColorObjectsSelectorContext;
template <class T>
class WidgetHolder;

// The inks of a selector's list, in list order. Drops and paste ask it which
// objects it takes: inks that are not yet listed and not excluded.
class InksSelectorGroup : public ColorObjectGroupModel
{
public:
    explicit InksSelectorGroup(InksSelectorWidget* owner);
    ~InksSelectorGroup() override;

    bool acceptsObjects(const ColorObjectModelList& objects) override;
    bool canPaste() const override;
    void filterObjectsToStore(ColorObjectModelList& objects) override;
    // Appends the objects and tells the owner, also when there are none.
    void storeObjects(const ColorObjectModelList& objects) override;

private:
    bool isAddable(const ColorObjectModelPtr& object);

    InksSelectorWidget* m_owner;
};

class InksSelectorWidget : public QWidget
{
public:
    using Inks = std::vector<boost::shared_ptr<ColorObjectModel>>;
    // True for an ink that may not be added.
    using ExclusionFilter = boost::function<bool(const boost::shared_ptr<ColorObjectModel>&)>;

    explicit InksSelectorWidget(QWidget* parent = nullptr);
    ~InksSelectorWidget() override;

    void setSelectorContext(const boost::shared_ptr<ColorObjectsSelectorContext>& context);
    boost::shared_ptr<ColorObjectsSelectorContext> selectorContext() const { return m_context; }
    // Shown by the plus button's selector dialog when not empty.
    void setSelectorMessage(const QString& message);

    void setExclusionFilter(const ExclusionFilter& filter);
    ExclusionFilter exclusionFilter() const;
    // Whether the predicate names the object; an absent predicate excludes
    // nothing.
    bool isExcluded(const boost::shared_ptr<ColorObjectModel>& object) const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // Replaces the list; emits only changed.
    void setInks(const Inks& inks);
    Inks inks() const;
    // False when an ink was already listed (added) or not listed (removed);
    // the others are handled all the same. Each emits changed once.
    bool addInks(const Inks& inks);
    bool removeInks(const Inks& inks);

    ColorObjectListView* listView() const { return m_listView; }
    PlusMinusButton* plusMinusButton() const;

    boost::signals2::signal<void()> changed;
    boost::signals2::signal<void(const Inks&)> inksAdded;
    boost::signals2::signal<void(const Inks&)> inksRemoved;

    void onPlusClicked();
    void onMinusClicked();

private:
    friend class InksSelectorGroup;

    bool m_readOnly = false;
    QString m_message;
    ExclusionFilter m_exclusion;
    ColorObjectListView* m_listView;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    boost::shared_ptr<InksSelectorGroup> m_group;
    WidgetHolder<PlusMinusButton>* m_holder;
    boost::shared_ptr<ColorObjectsSelectorContext> m_context;
};
