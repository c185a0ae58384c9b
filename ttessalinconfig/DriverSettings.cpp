// Driver-settings record: driver items, DEVMODE entries of the side file.
#include "ttessalinconfig/DriverSettings.h"

#include "Imported/RecordBaseShared/RecordBase.h"
#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/printer_query_gdi/PrinterQuery.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace ttc {

int DriverSettings::Set_Driver_Name(const char* name)
{
    if (!name) {
        std::fputs("Error in function Set_Driver_Name\n", stdout);
        std::fputs("New name is not initialized\n", stdout);
        return -1;
    }
    try {
        name_ = name;
    } catch (const std::bad_alloc&) {
        std::fputs("Error in function Set_Driver_Name\n", stdout);
        std::printf("Copy of name %s was not succesful\n", name);
        status_ = 1;
        return -1;
    }
    return 0;
}

int DriverSettings::Get_Driver_Name(char* out, int size) const
{
    if (!name_ || !out || size < 1 || static_cast<int>(name_->size()) >= size) {
        std::fputs("Error in function Get_Driver_Name\n", stdout);
        std::fputs("Drivername is not initialized\n", stdout);
        return -1;
    }
    copyBounded(out, static_cast<std::size_t>(size), *name_);
    return 0;
}

int DriverSettings::Set_Driver_Settings(int count, const std::uint8_t* block)
{
    block_.clear();
    byteCount_ = 0;
    if (count < 1 || !block) {
        std::fputs("Error in function Set_Driver_Settings\n", stdout);
        std::printf("The number of bytes are invalid (%d)\n", count);
        return -1;
    }
    try {
        block_.assign(block, block + count);
    } catch (const std::bad_alloc&) {
        std::fputs("Error in function Set_Driver_Settings\n", stdout);
        std::printf("Cannot allocate memory to hold %d bytes \n", count);
        block_.clear();
        status_ = 1;
        return -1;
    }
    byteCount_ = count;
    return 0;
}

int DriverSettings::Get_Driver_Settings(std::uint8_t* out) const
{
    if (block_.empty() || !out) {
        std::fputs("Error in function Get_Driver_Settings\n", stdout);
        std::fputs("The Driver settings are not initialized\n", stdout);
        return -1;
    }
    std::memcpy(out, block_.data(), static_cast<std::size_t>(byteCount_));
    return 0;
}

std::optional<int> DriverSettings::DevMode_Field(std::size_t offset) const
{
    if (static_cast<std::size_t>(byteCount_) < offset + 2 || block_.size() < offset + 2)
        return std::nullopt;
    std::int16_t v;
    const std::uint8_t le[2] = {block_[offset], block_[offset + 1]};
    const std::uint16_t u = static_cast<std::uint16_t>(le[0] | (le[1] << 8));
    std::memcpy(&v, &u, sizeof v);
    return v;
}

int DriverSettings::Refresh_From_Printer(const char* printer)
{
    name_.reset();
    block_.clear();
    byteCount_ = 0;
    char driver[350] = {};
    int version = 0, size = 0;
    if (!printer || Get_Driver_Info(printer, driver, &version, &size) != 0 || size < 1 || size > kMaxBytes) {
        std::fputs("Error while getting the driver information \n", stdout);
        return -1;
    }
    std::vector<std::uint8_t> block;
    try {
        block.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        std::fputs("Error while allocating memory for the driver settings\n", stdout);
        status_ = 1;
        return -1;
    }
    if (Get_Driver_Devmode(printer, block.data()) != 0) {
        std::printf("Error while getting the information of the devmode structure for printer %s\n", printer);
        return -1;
    }
    version_ = version;
    byteCount_ = size;
    block_ = std::move(block);
    name_ = std::string(driver);
    return 0;
}

bool DriverSettings::Write(RDB* db, const std::string& topic, std::ostream& side) const
{
    const long position = static_cast<long>(side.tellp());
    const std::string label = formatC("%s_%ld", "Settings", position);
    bool ok = true;
    auto add = [&](const char* key, const std::string& value) {
        ok = rdb_add_item(db, topic.c_str(), key, value.c_str(), 0) == 0 && ok;
    };
    add("Drivername", name_ ? localToUtf8(name_).value_or(std::string()) : std::string());
    add("Driver Version number", formatC("%d", version_));
    add("Driver Nr Bytes", formatC("%d", byteCount_));
    add("Driver Settings", label);
    side << label << " : ";
    side.write(reinterpret_cast<const char*>(block_.data()), static_cast<std::streamsize>(block_.size()));
    side << '\n';
    add("Driver Nr Copies", formatC("%d", DevMode_Field(54).value_or(0)));
    add("Driver Scale Value", formatC("%d", DevMode_Field(52).value_or(0)));
    add("Driver Greyscale", DevMode_Field(60).value_or(0) != 2 ? "1" : "0");
    return ok && static_cast<bool>(side);
}

void DriverSettings::Apply_Key(const std::string& key, const std::string& value, const Text& sidePath)
{
    if (equalsCi(key, "Drivername")) {
        name_ = value;
    } else if (equalsCi(key, "Driver Version number")) {
        version_ = leadingInt(value);
    } else if (equalsCi(key, "Driver Nr Bytes")) {
        byteCount_ = leadingInt(value);
    } else if (equalsCi(key, "Driver Settings") && sidePath) {
        const auto underscore = value.find('_');
        if (underscore == std::string::npos)
            return;
        const long position = std::strtol(value.c_str() + underscore + 1, nullptr, 10);
        WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
        std::string why;
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(
            WideFile::OpenRegularFileStream(*sidePath, WideFile::kAnyFileSize, opened, why), &std::fclose);
        if (!in) {
            std::printf("Error : Can not open tessalin driversetting configuration file %s\n", sidePath->c_str());
            if (opened != WideFile::RegularFileRead::Ok && opened != WideFile::RegularFileRead::Missing)
                std::printf("%s\n", WideFile::RegularFileProblem(*sidePath, opened, why).c_str());
            return;
        }
        if (byteCount_ < 1 || byteCount_ > kMaxBytes || position < 0) {
            std::fputs("Error while allocating memory to hold the binary data \n", stdout);
            return;
        }
        if (std::fseek(in.get(), position, SEEK_SET) != 0)
            return;
        std::string label;
        int c = 0;
        // A label is short; a side file that does not match is not read further.
        while (label.size() < 64 && (c = std::fgetc(in.get())) != EOF && c != ':')
            label += char(c);
        if (c != ':' || label.find(value) == std::string::npos)
            return;
        if (std::fgetc(in.get()) != ' ')
            return;
        std::vector<std::uint8_t> block;
        try {
            block.resize(static_cast<std::size_t>(byteCount_));
        } catch (const std::bad_alloc&) {
            std::fputs("Error : cannot allocate memory to hold the driver settings structure \n", stdout);
            status_ = 1;
            return;
        }
        if (std::fread(block.data(), 1, block.size(), in.get()) != block.size())
            return; // a truncated side file leaves the block as it was
        block_ = std::move(block);
    }
}

} // namespace ttc
