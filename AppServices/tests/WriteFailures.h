// Writes refused as a user meets them, for tests of what the program then
// says and leaves: a folder that takes no new file, and a full disk.
#pragma once

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// A folder in which no file can be made, renamed or removed: immutable where
// the file system lets this process mark it so (as root, whom permissions do
// not stop), else without write permission. errorNumber is what making a
// file in it meets, 0 when neither could be done (the test then cannot run).
// Undone when it goes.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const std::string& path) : m_path(path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
        if (m_immutable)
            errorNumber = EPERM;
        else if (::geteuid() != 0 && ::chmod(path.c_str(), 0555) == 0)
            errorNumber = EACCES;
    }
    ~ReadOnlyFolder()
    {
        if (m_immutable) {
            const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        } else if (errorNumber != 0) {
            ::chmod(m_path.c_str(), 0755);
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    int errorNumber = 0;

private:
    std::string m_path;
    bool m_immutable = false;
};

// A full disk: a small file system of its own mounted on a folder, where
// the test puts what the user had there and then fills it up, so that every
// write into it is refused (ENOSPC) as on a full disk, by the kernel and in
// whatever thread writes, while files can still be made, renamed and
// removed. Mounting needs the right to mount (root in a container that
// allows it); available() is false without it. Unmounted when it goes,
// with what it held.
class FullDisk
{
public:
    explicit FullDisk(const std::string& folder) : m_folder(folder)
    {
        m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0755") == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool available() const { return m_mounted; }
    // Takes what room is left with a hidden file of this name.
    bool fill()
    {
        const std::string filler = m_folder + "/" + kFiller;
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        static const char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        const bool full = errno == ENOSPC;
        while (::write(fd, block, 1) > 0) {
        }
        ::close(fd);
        return full;
    }

    static constexpr const char* kFiller = ".filler";
    const int errorNumber = ENOSPC;

private:
    std::string m_folder;
    bool m_mounted = false;
};
