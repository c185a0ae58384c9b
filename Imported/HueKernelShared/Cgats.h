// The kernel library's CGATS reader: the ink-set number and the patches
// (data rows) of a CGATS/IT8 file.
#pragma once

class TCgats
{
public:
    // Reads the file (a regular file of at most 16 MiB); IsValid tells
    // whether that worked.
    explicit TCgats(const char* path);
    ~TCgats() = default;
    bool IsValid() const { return valid_; }
    // The file's INK_SET keyword, -1 when it has none.
    int GetInkSetNumber() const { return inkSet_; }
    int GetNrPatches() const { return patches_; }

private:
    bool valid_ = false;
    int inkSet_ = -1;
    int patches_ = 0;
};
