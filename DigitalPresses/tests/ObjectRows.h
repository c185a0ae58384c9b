// Small helpers of the press list tests: rows of colour objects in a plain
// item model, and edits of the front end's settings file.
#pragma once

#include "View/ColorObjectItem.h"

#include <QStandardItemModel>

#include <boost/shared_ptr.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace PressSessionsTest {

// A row holding the object (none for a null one); its index in column 0.
inline QModelIndex appendObjectRow(QStandardItemModel& model, const boost::shared_ptr<ColorObjectModel>& object)
{
    auto* item = new QStandardItem;
    if (object)
        item->setData(QVariant::fromValue(makeColorObjectItem(object)), ColorObjectItemRole);
    model.appendRow(item);
    return model.index(model.rowCount() - 1, 0);
}

// Replaces the first occurrence of from; false when the file lacks it.
inline bool replaceInFile(const std::filesystem::path& path, const std::string& from, const std::string& to)
{
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    std::ofstream(path) << text;
    return true;
}

} // namespace PressSessionsTest
