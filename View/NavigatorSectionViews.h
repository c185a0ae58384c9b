// The three section lists of a main window's navigator: the library's
// stored colour objects, the output devices, and the online ink books of
// the enterprise servers. Each lists its sections, reports the chosen one
// to the library controller and answers for the sections it claims; the
// devices and browser views also mark a missing service connection.
#pragma once

#include "View/LibrarySectionLists.h"

#include <QScrollArea>
#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <memory>
#include <vector>

class ScopedConnection;

class LibraryView : public QWidget, public LibrarySectionSource
{
public:
    LibraryView(QWidget* parent, LibrarySectionHost& host);
    ~LibraryView() override;

    void clearSelection() override;
    void selectSection(LibrarySection section) override;
    // Device links and curves have no row but belong here all the same.
    bool handlesSection(LibrarySection section) const override;

    LibrarySectionSourceListView* listView() const { return m_list; }

private:
    LibrarySectionSourceListView* m_list = nullptr;
    boost::shared_ptr<LibrarySectionSourceListModel> m_model;
    boost::signals2::scoped_connection m_sectionConnection;
    boost::signals2::scoped_connection m_windowBuiltConnection;
};

class DevicesView : public QWidget, public LibrarySectionSource
{
public:
    DevicesView(QWidget* parent, LibrarySectionHost& host);
    ~DevicesView() override;

    void clearSelection() override;
    void selectSection(LibrarySection section) override;
    // Only while the section's row is visible.
    bool handlesSection(LibrarySection section) const override;

    // Shows the proofers row as the proof-server option says and marks it
    // while the proof server is not connected.
    void updateProofersRow(bool initialised);
    void updateListVisibility();

    LibrarySectionSourceListView* listView() const { return m_list; }

private:
    LibrarySectionSourceListView* m_list = nullptr;
    boost::shared_ptr<LibrarySectionSourceListModel> m_model;
    boost::signals2::scoped_connection m_sectionConnection;
    boost::signals2::scoped_connection m_proofServerConnection;
    std::vector<boost::shared_ptr<ScopedConnection>> m_rowConnections;
    // Tells queued calls from other threads whether the view still exists.
    std::shared_ptr<bool> m_alive;
};

class BrowserView : public QScrollArea, public LibrarySectionSource
{
public:
    // The library should fall back to the profiles section.
    boost::signals2::signal<void()> fallbackRequested;

    BrowserView(QWidget* parent, LibrarySectionHost& host);
    ~BrowserView() override;

    void clearSelection() override;
    void selectSection(LibrarySection section) override;
    bool handlesSection(LibrarySection section) const override;

    void onExpandedChanged(bool expanded);
    void updateListVisibility();
    void updateLiveInkBooksCount();
    void updateLiveInkBooksRow();

    LibrarySectionSourceListView* listView() const { return m_list; }

private:
    LibrarySectionSourceListView* m_list = nullptr;
    boost::shared_ptr<LibrarySectionSourceListModel> m_model;
    boost::signals2::scoped_connection m_sectionConnection;
    boost::signals2::scoped_connection m_expandedConnection;
    boost::signals2::scoped_connection m_librariesConnection;
    boost::signals2::scoped_connection m_connectionConnection;
    std::vector<boost::shared_ptr<ScopedConnection>> m_rowConnections;
    std::shared_ptr<bool> m_alive;
};
