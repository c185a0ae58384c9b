// The chooser of the ink sets an extended-gamut profile can have: cyan,
// magenta, yellow and black with at most one of red and orange, green, and
// at most one of blue and violet.
#pragma once

#include <QComboBox>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class InkModel;

// The offered ink-set numbers in display order: fewer extra inks first.
std::vector<int> octavaneInkSets();
// CMYKOGV (18), where choosers and new profiles start.
int defaultOctavaneInkSet();
// The library's set number of the inks as they stand (not standardized).
int inkSetOfInks(const std::vector<boost::shared_ptr<InkModel>>& inks);
// The ink of that name, looked for in the preferred book first (none when
// empty), then in the other books.
boost::shared_ptr<InkModel> findInkByName(const std::string& name, const std::string& preferredBook);

class OctavaneInkSetComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit OctavaneInkSetComboBox(QWidget* parent);

    // -1 when the set is not offered.
    int indexOfInkSet(int inkSet) const;
    // -1 without a current item.
    int currentInkSet() const;
};
