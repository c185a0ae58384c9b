// The three section lists of a main window's navigator: the library's
// stored colour objects, the output devices, and the online ink books of
// the enterprise servers. Each lists its sections, reports the chosen one
// to the library controller and answers for the sections it claims; the
// devices and browser views also mark a missing service connection.
#pragma once

#include "View/LibrarySectionLists.h"
#include "AppServices/Signals.h"

#include <QScrollArea>
#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <memory>
#include <vector>

class ScopedConnection;

// What the three views share: their one section list and its model, which
// the library controller's clear and select requests reach.
template <class Widget>
class NavigatorSectionList : public Widget, public LibrarySectionSource
{
public:
    ~NavigatorSectionList() override;

    void clearSelection() override;
    void selectSection(LibrarySection section) override;

    LibrarySectionSourceListView* listView() const { return m_list; }

protected:
    NavigatorSectionList(QWidget* parent, LibrarySectionHost& host);

    // The list shows while rows pass its filter.
    void fitListVisibility();
    // From then on a chosen row switches the library's section.
    void reportChosenSections();
    // Once the window is built the list takes the keyboard when it shows
    // the library's section, or, with always, in any case (the lists built
    // later take it from this one when they show the section).
    void takeKeyboardWhenBuilt(bool always);

    LibrarySectionSourceListView* m_list = nullptr;
    boost::shared_ptr<LibrarySectionSourceListModel> m_model;

private:
    boost::signals2::scoped_connection m_sectionConnection;
    boost::signals2::scoped_connection m_windowBuiltConnection;
};

extern template class NavigatorSectionList<QWidget>;
extern template class NavigatorSectionList<QScrollArea>;

class LibraryView : public NavigatorSectionList<QWidget>
{
public:
    LibraryView(QWidget* parent, LibrarySectionHost& host);
    ~LibraryView() override;

    // Device links and curves have no row but belong here all the same.
    bool handlesSection(LibrarySection section) const override;
};

class DevicesView : public NavigatorSectionList<QWidget>
{
public:
    DevicesView(QWidget* parent, LibrarySectionHost& host);
    ~DevicesView() override;

    // Only while the section's row is visible.
    bool handlesSection(LibrarySection section) const override;

    // Shows the proofers row as the proof-server option says and marks it
    // while the proof server is not connected.
    void updateProofersRow(bool initialised);
    void updateListVisibility() { fitListVisibility(); }

private:
    boost::signals2::scoped_connection m_proofServerConnection;
    std::vector<boost::shared_ptr<ScopedConnection>> m_rowConnections;
    // Tells queued calls from other threads whether the view still exists.
    boost::shared_ptr<bool> m_alive;
};

class BrowserView : public NavigatorSectionList<QScrollArea>
{
public:
    // The library should fall back to the profiles section.
    boost::signals2::signal<void()> fallbackRequested;

    BrowserView(QWidget* parent, LibrarySectionHost& host);
    ~BrowserView() override;

    bool handlesSection(LibrarySection section) const override;

    void onExpandedChanged(bool expanded);
    void updateListVisibility() { fitListVisibility(); }
    void updateLiveInkBooksCount();
    void updateLiveInkBooksRow();

    // The room of its list: none while the list is hidden, where the
    // scroll area alone would keep its scroll bars' room empty in the
    // navigator.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    boost::signals2::scoped_connection m_expandedConnection;
    boost::signals2::scoped_connection m_librariesConnection;
    boost::signals2::scoped_connection m_connectionConnection;
    std::vector<boost::shared_ptr<ScopedConnection>> m_rowConnections;
    boost::shared_ptr<bool> m_alive;
};
