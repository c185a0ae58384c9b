// The output colours of a configuration with their screening, and the paper
// and device record, with their key and value forms in the configuration
// file.
#pragma once

#include "ttessalinconfig/ConfigText.h"

#include <vector>

struct RDB;

namespace ttc {

struct ColourElement
{
    Text name;
    Text group;
    double linesPerInch = 300.0;
    double angle = 0.0;
    Text dgc;
    Text dotShape;
};

class ColourList
{
public:
    ColourList() = default;
    // A copy that cannot allocate its capacity is left empty with a non-zero
    // status.
    ColourList(const ColourList& other);
    ColourList& operator=(const ColourList& other);
    ColourList(ColourList&&) noexcept = default;
    ColourList& operator=(ColourList&&) noexcept = default;

    int Add_Color(const char* name, const char* group);
    int Set_Name_And_Group(int index, const char* name, const char* group);
    int Set_Screening(int index, double lpi, double angle, const char* dotShape, const char* dgc);
    int Set_DGC(int index, const char* dgc);

    int count() const { return static_cast<int>(elements_.size()); }
    int capacity() const { return capacity_; }
    int status() const { return status_; }
    const ColourElement* element(int index) const;
    Text Get_Name(int index) const;
    Text Get_Group(int index) const;
    Text Get_Dot(int index) const;
    Text Get_DGC(int index) const;
    double Get_Lpi(int index) const;
    double Get_Angle(int index) const;

    // An older colour key ("ColorName", "lpi ...", "Angle ...", "Dot ...",
    // "DGC ..."): 0 when applied or not a colour key, -1 when refused.
    int Apply_Key(const std::string& key, const std::string& value);
    // Adds "NrOutputColors" and the "ColorInfo<n>" items; false when the
    // database refused one.
    bool Write(RDB* db, const std::string& topic) const;
    // The value of one "ColorInfo" item.
    static std::string Info_Value(const ColourElement& element);

private:
    std::vector<ColourElement> elements_;
    int capacity_ = 6;
    int status_ = 0;
};

class PaperRecord
{
public:
    int status = 0;
    bool dimensionsSet = false;
    int selection = 0; // 0 standard size, 1 custom size
    Text format;
    double width = 0.0;
    double height = 0.0;
    int unit = 0; // 0 mm, 1 cm, 2 inch, -1 unknown
    int feed = 1; // 0 roll fed, 1 sheet fed
    Text tray;

    // 0 when applied, 1 when key is not a paper key, -1 when refused.
    int Apply_Key(const std::string& key, const std::string& value);
    bool Write(RDB* db, const std::string& topic) const;
    int Set_Dimensions(double height, double width, int unit);
    int Set_Format(const char* format);
    void Set_Feed(int feed);
    int Set_Tray(const char* tray);
    double Get_Width(int unit) const;
    double Get_Height(int unit) const;
    bool Is_Custom_Size() const { return selection == 1; }
    bool Is_Sheet_Fed() const { return feed != 0; }
    void Reset_Dimensions();

    static const char* Unit_Name(int unit); // null for an unknown unit
    static int Unit_Of(const std::string& name);
};

} // namespace ttc
