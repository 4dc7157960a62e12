#pragma once

#include <QString>

namespace kitvane::test {

// A small tmpfs mounted on a new folder, for the cases of a full or read-only disk. Mounting
// needs root and a system that permits it; where it fails, mounted() is false and reason()
// says why, for the test to skip with. Where it can, the test process first gets a mount
// table of its own, so that no other process ever sees the disk.
class SmallDisk {
public:
    SmallDisk(const QString& folder, long long bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const QString& reason() const { return reason_; }
    const QString& path() const { return path_; }

    // Writes a filler file until the disk has no room left.
    void fill() const;
    // Mounts the disk again, read-only.
    bool make_read_only();

private:
    QString path_;
    bool mounted_ = false;
    QString reason_;
};

}  // namespace kitvane::test
