// Windows-printer driver settings of a configuration: driver name, version
// and the DEVMODE block. The block lives in the binary side file
// "<config>Drvset.drs"; the configuration file holds the label of its entry.
#pragma once

#include "ttessalinconfig/ConfigText.h"

#include <cstdint>
#include <ostream>
#include <vector>

struct RDB;

namespace ttc {

class DriverSettings
{
public:
    // Largest settings block read from a side file.
    static constexpr int kMaxBytes = 1 << 20;

    int Set_Driver_Name(const char* name);
    int Get_Driver_Name(char* out, int size) const;
    int Driver_Name_Length() const { return name_ ? static_cast<int>(name_->size()) : 0; }
    const Text& Driver_Name() const { return name_; }
    void Set_Driver_Version(int version) { version_ = version; }
    int Get_Driver_Version() const { return version_; }
    int Get_Byte_Count() const { return byteCount_; }
    int Set_Driver_Settings(int count, const std::uint8_t* block);
    int Get_Driver_Settings(std::uint8_t* out) const;
    const std::vector<std::uint8_t>& Settings() const { return block_; }
    bool Holds_Settings() const { return !block_.empty() && byteCount_ >= 1; }
    int status() const { return status_; }
    // A DEVMODE field (little-endian 16-bit) at offset; nullopt when the
    // block is too short to hold it.
    std::optional<int> DevMode_Field(std::size_t offset) const;

    int Refresh_From_Printer(const char* printer);
    // Adds the driver items to topic and appends the block's entry to side.
    bool Write(RDB* db, const std::string& topic, std::ostream& side) const;
    // Applies one "Driver..." key; sidePath is the side file beside the
    // configuration file, or none.
    void Apply_Key(const std::string& key, const std::string& value, const Text& sidePath);

private:
    Text name_;
    int version_ = 0;
    int byteCount_ = 0;
    std::vector<std::uint8_t> block_;
    int status_ = 0;
};

} // namespace ttc
