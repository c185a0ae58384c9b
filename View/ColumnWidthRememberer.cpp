// Column widths of a list view in the program's settings, one integer per
// column. Widths of zero or less are never stored nor applied: a hidden
// section or an unreadable value must not make a column vanish on the next
// run.
#include "View/ColumnWidthRememberer.h"

#include "Widgets/ColumnDelegate.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"

#include <QHeaderView>
#include <QSettings>

namespace {

QString settingsKey(const std::string& prefix, const std::string& name)
{
    const std::string key = prefix + name;
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

} // namespace

ColumnWidthRememberer::ColumnWidthRememberer(ListView* view, const std::string& key) : m_view(view), m_keyPrefix(key)
{
    if (!m_keyPrefix.empty() && m_keyPrefix.back() != '/')
        m_keyPrefix += '/';
}

void ColumnWidthRememberer::addColumn(const boost::shared_ptr<ColumnDelegate>& column, const std::string& name)
{
    if (!column || m_columns.count(column) != 0)
        return;
    const std::string settingsName = name.empty() ? column->identifier() : name;
    if (settingsName.empty())
        return;
    m_columns.emplace(column, settingsName);
}

void ColumnWidthRememberer::save()
{
    const boost::shared_ptr<ListQtModel> model = m_view ? m_view->model() : boost::shared_ptr<ListQtModel>();
    if (!model)
        return;
    QSettings settings;
    const ListQtModel::Columns& columns = model->columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto registered = m_columns.find(columns[i]);
        if (registered == m_columns.end())
            continue;
        const int width = m_view->horizontalHeader()->sectionSize(int(i));
        if (width > 0)
            settings.setValue(settingsKey(m_keyPrefix, registered->second), width);
    }
}

void ColumnWidthRememberer::restore()
{
    const boost::shared_ptr<ListQtModel> model = m_view ? m_view->model() : boost::shared_ptr<ListQtModel>();
    const ListQtModel::Columns columns = model ? model->columns() : ListQtModel::Columns();
    const bool stretchesLast = m_view && m_view->horizontalHeader()->stretchLastSection();
    QSettings settings;
    for (const auto& [column, name] : m_columns) {
        const QString key = settingsKey(m_keyPrefix, name);
        if (!settings.contains(key))
            continue;
        if (stretchesLast && !columns.empty() && column == columns.back())
            continue;
        const int width = settings.value(key).toInt();
        if (width > 0)
            column->setWidth(width);
    }
}

boost::shared_ptr<ColumnWidthRememberer> createColumnWidthRememberer(ListView* view, const std::string& key)
{
    return boost::shared_ptr<ColumnWidthRememberer>(new ColumnWidthRememberer(view, key));
}

void addColumnDelegates(const boost::shared_ptr<ColumnWidthRememberer>& rememberer,
                        const std::vector<boost::shared_ptr<ColumnDelegate>>& columns)
{
    if (!rememberer)
        return;
    for (const boost::shared_ptr<ColumnDelegate>& column : columns)
        rememberer->addColumn(column, std::string());
}
