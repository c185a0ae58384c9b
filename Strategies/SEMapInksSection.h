// The "MAP INKS" section of the strategy editor: the strategy's ink and
// ink-book mappings, added by choosing or dropping inks and books, changed
// at either end or in their name rules, and removed. Every change goes into
// the strategy at once (a change is a removal and an addition) and marks
// the editor modified.
#pragma once

#include "Strategies/MappingList.h"
#include "Strategies/StrategyEditorSection.h"

#include <functional>

template <class T>
class WidgetHolder;
class MappingOptionsWidget;
class SEMapInksListActionButton;

// Keeps two copies of the mappings in step: the strategy, reached through the library by index and
// name, and m_listModel, which the view shows. The user's actions end in the add, remove and
// replace methods, which change the strategy first and the list only after success. They return
// false on failure; the handlers that call them show the warning.
class SEMapInksSection : public StrategyEditorSection
{
    Q_OBJECT
public:
    explicit SEMapInksSection(StrategyEditorWidget* editor);
    ~SEMapInksSection() override;

    QPixmap sectionIcon() const override;
    std::string sectionTitle() const override;
    void refresh() override;
    bool canLeave() override;

    MappingListView* listView() const { return m_listView; }
    MappingListModelPtr listModel() const { return m_listModel; }
    SEMapInksListActionButton* actionButton() const { return m_actionButton; }
    // The panel lives in the holder, so it is asked for there and not kept in a member of its own.
    MappingOptionsWidget* optionsWidget() const;

    // Does nothing while m_selectionUpdateBlocked is set.
    void onSelectionChanged();
    void onInkDropped(const boost::shared_ptr<InkModel>& ink);
    void onInkBookDropped(const boost::shared_ptr<InkBookModel>& book);
    void onInkMappingEndActivated(const InkMappingItemPtr& item, MappingEnd end);
    void onInkBookMappingEndActivated(const InkBookMappingItemPtr& item, MappingEnd end);
    void onAddInkBookMappingClicked();
    void onAddInkMappingClicked();
    void onRemoveMappingsClicked();
    void onMappingOptionsChanged(const InkBookMappingItemPtr& oldItem, const InkBookMappingItemPtr& newItem);

    // Strategy index of the mapping of a source, or -1.
    int findInkMapping(const boost::shared_ptr<InkModel>& ink) const;
    // Compares the source's name only, not the name rules.
    int findInkBookMapping(const boost::shared_ptr<InkBookModel>& book) const;

private:
    boost::shared_ptr<InkModel> selectInkToMap();
    boost::shared_ptr<InkModel> selectMappingForInk(const boost::shared_ptr<InkModel>& source);
    boost::shared_ptr<InkBookModel> selectInkBookToMap();
    boost::shared_ptr<InkBookModel> selectMappingForInkBook(const boost::shared_ptr<InkBookModel>& source);
    // In the methods below, updateList says whether the list follows at once. False is for callers
    // that update the list themselves, such as the removal of several rows.
    bool addInkMapping(const InkMappingItemPtr& item, bool updateList);
    bool addInkBookMapping(const InkBookMappingItemPtr& item, bool updateList);
    bool removeInkMapping(const boost::shared_ptr<InkModel>& ink, bool updateList);
    bool removeInkBookMapping(const boost::shared_ptr<InkBookModel>& book, bool updateList);
    bool replaceInkMapping(const boost::shared_ptr<InkModel>& oldSource, const InkMappingItemPtr& item,
                           bool updateList);
    bool replaceInkBookMapping(const boost::shared_ptr<InkBookModel>& oldSource, const InkBookMappingItemPtr& item,
                               bool updateList);
    // Shared course of both replacements. The add function runs a second time, with previous, when
    // item was refused; a null previous means that nothing can be restored.
    bool replaceMapping(const MappingItemPtr& previous, const std::function<bool()>& remove,
                        const std::function<bool(const MappingItemPtr&)>& add, const MappingItemPtr& item);
    // Row in the list model, or -1; not an index into the strategy.
    int rowOfSource(int type, const boost::shared_ptr<ColorObjectModel>& source) const;
    bool removeMappingAt(const QModelIndex& index);
    void addInkMappingFor(const boost::shared_ptr<InkModel>& source);
    void addInkBookMappingFor(const boost::shared_ptr<InkBookModel>& source);
    void changeInkMapping(const InkMappingItemPtr& oldItem, const InkMappingItemPtr& newItem);
    void changeInkBookMapping(const InkBookMappingItemPtr& oldItem, const InkBookMappingItemPtr& newItem);
    void updateContextContents(bool readOnly);
    void selectLastRow();
    void warn(const char* key);

    // Set while a mapping is replaced; silences onSelectionChanged().
    bool m_selectionUpdateBlocked = false;
    // Set while the row of a book mapping is removed; silences onMappingOptionsChanged().
    bool m_optionsUpdateBlocked = false;
    // The widgets are owned by their Qt parents and are not deleted here; the list model is held
    // by a shared pointer.
    QWidget* m_content;
    MappingListView* m_listView;
    MappingListModelPtr m_listModel;
    SEMapInksListActionButton* m_actionButton;
    WidgetHolder<MappingOptionsWidget>* m_optionsHolder;
    // Declared last and therefore destroyed first, before the members that the handlers use.
    std::vector<boost::signals2::scoped_connection> m_connections;
};
