// A small reader of IT8/CGATS reference files for the front end's file
// operations: keywords are skipped except the data and spot-colour formats,
// numbers are parsed without the C locale and must be finite.
#include "RirAreviLib/ChartReferenceSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <vector>

#include "RirAreviLib/ChartFrontEndErrors.h"

namespace {

// Upper-cases ASCII outside quotes and turns decimal commas into points.
std::string normalise(const std::string& line) {
  std::string s = line;
  bool quoted = false;
  for (char& c : s) {
    if (c == '"') quoted = !quoted;
    else if (!quoted && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == ',') c = '.';
  }
  return s;
}

std::vector<std::string> tokens(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

bool parseNumber(const std::string& t, double& v) {
  const char* b = t.data();
  const char* e = b + t.size();
  if (b != e && *b == '+') ++b;
  auto r = std::from_chars(b, e, v, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

class Reference : public ChartReferenceSource {
 public:
  explicit Reference(const std::string& path) { read(path); }

  int32_t numberOfSets() const override { return static_cast<int32_t>(rows_.size()); }

  ChartColor chartColor(int32_t row) const override {
    if (row < 0 || row >= numberOfSets()) throw kErrCMYKIndexRange;
    ChartColor c;
    c.C = toByte(cell(row, "CMYK_C"));
    c.M = toByte(cell(row, "CMYK_M"));
    c.Y = toByte(cell(row, "CMYK_Y"));
    c.K = toByte(cell(row, "CMYK_K"));
    for (const auto& name : spotNames_) c.extraInks[name] = static_cast<uint8_t>(255 - toByte(cell(row, name)));
    return c;
  }

  double processValue(int32_t row, int32_t channel) const override {
    if (row < 0 || row >= numberOfSets()) return -1;
    if (channel < 0 || channel > 7) return -2;
    static const char* kNamed[7][2] = {{"CMYK_C", nullptr}, {"CMYK_M", nullptr}, {"CMYK_Y", nullptr},
                                       {"CMYK_K", nullptr}, {"ORANGE", "RED"},   {"GREEN", nullptr},
                                       {"BLUE", nullptr}};
    if (channel < 7)
      for (const char* n : kNamed[channel])
        if (n && column(n) >= 0) return value(row, column(n));
    for (int count = 1; count <= 8; ++count) {
      const int c = column(std::to_string(count) + "CLR_" + std::to_string(channel + 1));
      if (c >= 0) return value(row, c);
    }
    return -255;
  }

  double labValue(int32_t row, int32_t index) const override {
    if (row < 0 || row >= numberOfSets()) return -1;
    if (index < 0 || index > 2) return -2;
    static const char* kNames[3] = {"LAB_L", "LAB_A", "LAB_B"};
    const int c = column(kNames[index]);
    if (c < 0) return -255;
    const double v = value(row, c);
    return index == 0 ? std::clamp(v, 0.0, 100.0) : std::clamp(v, -128.0, 127.0);
  }

  double rgbValue(int32_t row, int32_t index) const override {
    if (row < 0 || row >= numberOfSets()) return -1;
    if (index < 0 || index > 2) return -2;
    static const char* kNames[3] = {"RGB_R", "RGB_G", "RGB_B"};
    const int c = column(kNames[index]);
    return c < 0 ? -255 : value(row, c);
  }

  double namedValue(int32_t row, const std::string& name) const override {
    if (row < 0 || row >= numberOfSets()) return -1;
    const int c = column(name);
    return c < 0 ? -255 : value(row, c);
  }

  const std::vector<std::string>& rowCells(int32_t row) const override {
    return rows_.at(static_cast<std::size_t>(row));
  }

  void detectColorModes(uint8_t flags[16]) const override {
    auto has = [this](std::initializer_list<const char*> names) {
      for (const char* n : names)
        if (column(n) < 0) return false;
      return true;
    };
    if (has({"CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"})) flags[0] = 1;
    if (has({"ORANGE"})) {
      if (has({"GREEN"})) flags[2] = 1;
      else if (has({"VIOLET"})) flags[3] = 1;
      else if (has({"BLUE"})) flags[4] = 1;
      else flags[1] = 1;
    }
    if (has({"RED", "GREEN", "BLUE"})) flags[5] = 1;
    if (has({"LAB_L", "LAB_A", "LAB_B"})) flags[6] = 1;
    if (has({"RGB_R", "RGB_G", "RGB_B"})) flags[7] = 1;
    for (int n = 1; n <= 8; ++n) {
      bool all = true;
      for (int i = 1; i <= n && all; ++i) all = column(std::to_string(n) + "CLR_" + std::to_string(i)) >= 0;
      if (!all) continue;
      flags[7 + n] = 1;
      if (n == 6) flags[2] = 1;
      if (n == 7) flags[5] = 1;
    }
  }

 private:
  static uint8_t toByte(double p) {
    const double b = std::floor(p * 255 / 100 + 0.5);
    return static_cast<uint8_t>(std::clamp(b, 0.0, 255.0));
  }
  int column(const std::string& name) const {
    auto it = columns_.find(name);
    return it == columns_.end() ? -1 : it->second;
  }
  double value(int32_t row, int col) const {
    double v = 0;
    const auto& r = rows_[static_cast<std::size_t>(row)];
    if (col < 0 || col >= static_cast<int>(r.size()) || !parseNumber(r[static_cast<std::size_t>(col)], v)) return 0;
    return v;
  }
  double cell(int32_t row, const std::string& name) const {
    const int c = column(name);
    return c < 0 ? 0 : value(row, c);
  }

  void read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw kErrCannotOpenData;
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const char c = raw[i];
      if (c == '\r' || c == '\n') {
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
        if (!cur.empty()) lines.push_back(normalise(cur));
        cur.clear();
      } else {
        cur.push_back(c);
      }
    }
    if (!cur.empty()) lines.push_back(normalise(cur));

    std::vector<std::string> format;
    bool sawData = false, sawEnd = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto t = tokens(lines[i]);
      if (t.empty()) continue;
      if (t[0] == "BEGIN_DATA_FORMAT" && i + 1 < lines.size()) {
        format = tokens(lines[++i]);
      } else if (t[0] == "BEGIN_SPOTCOLOR_FORMAT" && i + 1 < lines.size()) {
        for (auto& n : tokens(lines[++i])) {
          n.erase(std::remove(n.begin(), n.end(), '"'), n.end());
          if (n != "END_SPOTCOLOR_FORMAT") spotNames_.push_back(n);
        }
      } else if (t[0] == "BEGIN_DATA") {
        if (format.empty()) throw static_cast<eColorCtrlErrors>(-2368);
        sawData = true;
        for (++i; i < lines.size(); ++i) {
          auto row = tokens(lines[i]);
          if (!row.empty() && row[0] == "END_DATA") {
            sawEnd = true;
            break;
          }
          if (row.size() != format.size()) throw static_cast<eColorCtrlErrors>(-2364);
          rows_.push_back(std::move(row));
        }
        break;
      }
    }
    if (format.empty()) throw static_cast<eColorCtrlErrors>(-2368);
    if (!sawData) throw static_cast<eColorCtrlErrors>(-2367);
    if (!sawEnd) throw static_cast<eColorCtrlErrors>(-2359);
    for (std::size_t c = 0; c < format.size(); ++c) columns_.emplace(format[c], static_cast<int>(c));
  }

  std::map<std::string, int> columns_;
  std::vector<std::vector<std::string>> rows_;
  std::vector<std::string> spotNames_;
};

}  // namespace

std::unique_ptr<ChartReferenceSource> openChartReference(const std::string& path) {
  return std::make_unique<Reference>(path);
}

// CIE Lab (D50) -> XYZ -> sRGB through the Bradford-adapted D50 matrix, with
// the sRGB curve; results are whole numbers clamped to 0..255.
void chartLabToRGB(double L, double a, double b, int& R, int& G, int& B) {
  const double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
  auto finv = [](double f) { return f * f * f > 0.008856451586 ? f * f * f : (f - 16.0 / 116) / 7.787036979; };
  const double X = 0.9642 * finv(fx), Y = finv(fy), Z = 0.8249 * finv(fz);
  const double lin[3] = {3.1338561 * X - 1.6168667 * Y - 0.4906146 * Z,
                         -0.9787684 * X + 1.9161415 * Y + 0.0334540 * Z,
                         0.0719453 * X - 0.2289914 * Y + 1.4052427 * Z};
  int out[3];
  for (int i = 0; i < 3; ++i) {
    const double v = std::clamp(lin[i], 0.0, 1.0);
    const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    out[i] = static_cast<int>(std::floor(e * 255 + 0.5));
  }
  R = out[0];
  G = out[1];
  B = out[2];
}
