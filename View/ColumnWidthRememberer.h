// The column widths of one list view kept between runs of the program, in
// the program's settings under the rememberer's key prefix followed by each
// column's name. Columns are recognised by their delegate, not by their
// position, so that a column moved in the model keeps its width.
#pragma once

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class ColumnDelegate;
class ListView;

class ColumnWidthRememberer
{
public:
    // The key gets a "/" appended unless it ends in one; an empty key stays
    // empty.
    ColumnWidthRememberer(ListView* view, const std::string& key);

    // A column already registered keeps its first name; an empty name means
    // the column's identifier, and a column without either is not registered.
    void addColumn(const boost::shared_ptr<ColumnDelegate>& column, const std::string& name);
    // Writes the widths of the registered columns that the model shows.
    void save();
    // Gives the registered columns their stored widths; a stretching last
    // column keeps the width the view gives it.
    void restore();

    const std::string& keyPrefix() const { return m_keyPrefix; }

private:
    // Not owned: the explorer that owns both keeps the view alive.
    ListView* m_view;
    std::string m_keyPrefix;
    std::map<boost::shared_ptr<ColumnDelegate>, std::string> m_columns;
};

boost::shared_ptr<ColumnWidthRememberer> createColumnWidthRememberer(ListView* view, const std::string& key);
// Registers every column under its identifier.
void addColumnDelegates(const boost::shared_ptr<ColumnWidthRememberer>& rememberer,
                        const std::vector<boost::shared_ptr<ColumnDelegate>>& columns);
