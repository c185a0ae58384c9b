// The sections of the colour library as the navigator lists them: the
// section values, the rows and model of a section list, the filter that
// hides sections, the list widget that reports the chosen section, and the
// two sides of the traffic between a list's view and the window's library
// controller.
#pragma once

#include "Widgets/SortFilterProxyQtModel.h"
#include "Widgets/SourceListView.h"
#include "AppServices/Signals.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <functional>
#include <set>

class QObject;
class ScopedConnection;

enum LibrarySection {
    InkBooksSection = 0,
    ProfilesSection = 1,
    DeviceLinksSection = 2,
    StrategiesSection = 3,
    ProofersSection = 4,
    DigitalPressesSection = 5,
    CurvesSection = 6,
    InkLimitationsSection = 7,
    LiveInkBooksSection = 8,
    LayoutsSection = 9,
    NoSection = 11,
};

class LibrarySectionItem : public SourceListItem
{
public:
    LibrarySectionItem(LibrarySection section, const QString& text);
    ~LibrarySectionItem() override;

    const LibrarySection section;
};
using LibrarySectionItemPtr = boost::shared_ptr<LibrarySectionItem>;

// Rows in the order they were appended; never sorted.
class LibrarySectionSourceListModel : public DefaultSourceListModel
{
public:
    LibrarySectionSourceListModel();
    ~LibrarySectionSourceListModel() override;

    void append(const LibrarySectionItemPtr& item);
    // Null out of range.
    LibrarySectionItemPtr sectionItem(int row) const;
    // Over all rows, hidden ones too: -1 when none has the section.
    int rowOfSection(LibrarySection section) const;
    // NoSection out of range.
    LibrarySection sectionAt(int row) const;
};

// Hides the rows of the listed sections; the rows stay in the model.
class LibrarySectionFilterDelegate : public FilterDelegate
{
public:
    LibrarySectionFilterDelegate();
    ~LibrarySectionFilterDelegate() override;

    bool acceptsRow(QAbstractItemModel* sourceModel, int sourceRow, const QModelIndex& sourceParent) const override;
    bool isInactive() const override { return hiddenSections.empty(); }

    std::set<LibrarySection> hiddenSections;
};

class LibrarySectionSourceListView : public SourceListView
{
public:
    // Emitted when exactly one row is left selected.
    boost::signals2::signal<void(LibrarySection)> sectionSelected;

    LibrarySectionSourceListView(QWidget* parent, const QString& title, bool collapsible);
    ~LibrarySectionSourceListView() override;

    void setModel(const boost::shared_ptr<LibrarySectionSourceListModel>& model);
    boost::shared_ptr<LibrarySectionSourceListModel> sectionModel() const { return m_model; }

    // The section of the one selected row; NoSection for none or several.
    LibrarySection selectedSection() const;
    // Selects the first visible row of the section; NoSection clears the
    // selection; a section without a visible row changes nothing.
    void selectSection(LibrarySection section);
    // Over the visible rows only.
    int rowOfSection(LibrarySection section) const;
    LibrarySection sectionAtRow(int row) const;
    // The list filters again even when nothing changed.
    void setSectionVisible(LibrarySection section, bool visible);

private:
    void onSelectionChanged();
    LibrarySection sectionOfIndex(const QModelIndex& index) const;

    boost::shared_ptr<LibrarySectionSourceListModel> m_model;
    boost::shared_ptr<LibrarySectionFilterDelegate> m_filter;
    boost::shared_ptr<ScopedConnection> m_selectionConnection;
};

class LibrarySectionSource;

// What the navigator's section views need of their window: the library
// controller that keeps the sources and switches sections, the main window
// that names the lists, the end of the window's construction and the proof
// server's connection state. The window's controllers implement it.
class LibrarySectionHost
{
public:
    virtual ~LibrarySectionHost();

    // Sources are kept in registration order; a source leaves on destruction.
    virtual void addSectionSource(LibrarySectionSource* source) = 0;
    virtual void unregisterSource(LibrarySectionSource* source) = 0;
    virtual void setSection(LibrarySection section) = 0;
    virtual LibrarySection currentSection() const = 0;
    virtual bool isSectionAvailable(LibrarySection section) const = 0;

    virtual QObject* mainWindowObject() const = 0;
    virtual boost::signals2::connection connectWindowBuilt(const std::function<void()>& slot) = 0;

    // The listener may be called on any thread.
    virtual bool isProofServerInitialized() const = 0;
    virtual boost::signals2::connection connectProofServerInitialized(const std::function<void(bool)>& slot) = 0;
};

// A view of the navigator that the library controller drives.
class LibrarySectionSource
{
public:
    explicit LibrarySectionSource(LibrarySectionHost& host);
    virtual ~LibrarySectionSource();
    LibrarySectionSource(const LibrarySectionSource&) = delete;
    LibrarySectionSource& operator=(const LibrarySectionSource&) = delete;

    virtual void clearSelection();
    virtual void selectSection(LibrarySection section);
    virtual bool handlesSection(LibrarySection section) const;

    // The section a list of the view was set to: the library switches to it.
    void onSectionSelected(LibrarySection section);

protected:
    LibrarySectionHost& host() const { return m_host; }

private:
    LibrarySectionHost& m_host;
};
