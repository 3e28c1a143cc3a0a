/*
 * Checks which mounted drives are offered as USB sticks, without any real stick. The lister gets
 * its three sources from the fixture: a mount table written to a temporary file, a small sysfs
 * tree in a temporary folder, and a callback that looks up cluster counts in a map. A test first
 * adds disks and partitions, then sets the counts and calls List with the text of a mount table.
 * The last test needs no fixture and compares paths with a list of drive roots, using real folders
 * and a link.
 */
#include "usb/core/removabledrives.h"

#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

namespace {

// A sysfs tree as the kernel lays it out: class/block/<name> links into devices/, a partition's
// folder lies inside its disk's folder and holds a "partition" file.
class SysFixture {
public:
    // Only the disk gets a "removable" file, as in the real sysfs. For a partition, the answer has
    // to come from the folder above it.
    void AddDisk(const QString& disk, bool removable) {
        const QString path = Devices() + disk;
        QDir().mkpath(path);
        Put(path + "/removable", removable ? "1\n" : "0\n");
        Put(path + "/size", "7864320\n");
        Link(disk, path);
    }
    // sysfs counts in sectors of 512 bytes, so the default of 204800 makes 100 MiB. A test passes
    // 0 for a partition without any space.
    void AddPartition(const QString& disk, const QString& partition, qint64 sectors = 204800) {
        const QString path = Devices() + disk + u'/' + partition;
        QDir().mkpath(path);
        Put(path + "/partition", "1\n");
        Put(path + "/size", QByteArray::number(sectors) + '\n');
        Link(partition, path);
    }
    QString Root() const { return root.Path() + "sys"; }

private:
    QString Devices() const { return root.Path() + "sys/devices/pci0000:00/usb1/block/"; }
    void Link(const QString& name, const QString& target) {
        QDir().mkpath(Root() + "/class/block");
        QFile::link(target, Root() + "/class/block/" + name);
    }
    // ASSERT_TRUE returns from the function without a value, so it can be used only where the
    // function returns void.
    static void Put(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TempFolder root;
};

class UsbRemovableDrives : public ::testing::Test {
protected:
    QStringList List(const QByteArray& mountTable) {
        DriveListerRoots roots;
        roots.mountTable = mounts.Write("mounts", mountTable);
        roots.sysRoot = sys.Root();
        roots.clusterCount = [this](const QString& mountPoint) {
            // A mount point without an entry gives -1, the unknown count. The keys are mount
            // points as the lister passes them: escapes decoded and no slash at the end, although
            // the offered paths do end in one.
            return clusters.value(mountPoint, -1);
        };
        return ListRemovableFat32Drives(roots);
    }

    SysFixture sys;
    TempFolder mounts;
    QMap<QString, qint64> clusters;
};

TEST_F(UsbRemovableDrives, OffersMountedFat32OnRemovableDevicesOnly) {
    sys.AddDisk("sdb", true);
    sys.AddPartition("sdb", "sdb1");
    sys.AddPartition("sdb", "sdb2");
    sys.AddPartition("sdb", "sdb3");
    sys.AddPartition("sdb", "sdb4");
    sys.AddPartition("sdb", "sdb5", 0);
    sys.AddDisk("sda", false);
    sys.AddPartition("sda", "sda1");
    // Every drive but STICK fails for one reason: OLD has 60000 clusters, too few for FAT32; EX
    // and NTFS have enough but are of another type; /boot/efi is on a fixed disk; EMPTY has 70000
    // clusters but a size of 0.
    clusters = {{"/media/u/STICK", 245000}, {"/media/u/OLD", 60000},   {"/media/u/EX", 300000},
                {"/boot/efi", 130000},      {"/media/u/EMPTY", 70000}, {"/media/u/NTFS", 300000}};
    const QStringList offered = List("/dev/sda2 / ext4 rw,relatime 0 0\n"
                                     "proc /proc proc rw 0 0\n"
                                     "/dev/sda1 /boot/efi vfat rw,fmask=0077 0 0\n"
                                     "/dev/sdb1 /media/u/STICK vfat rw,nosuid,nodev,uid=1000 0 0\n"
                                     "/dev/sdb2 /media/u/OLD vfat rw 0 0\n"
                                     "/dev/sdb3 /media/u/EX exfat rw 0 0\n"
                                     "/dev/sdb4 /media/u/NTFS ntfs3 rw 0 0\n"
                                     "/dev/sdb5 /media/u/EMPTY vfat rw 0 0\n");
    EXPECT_EQ(offered, QStringList({"/media/u/STICK/"}));
}

TEST_F(UsbRemovableDrives, ListsSeveralSticksByMountPointWithEscapedNames) {
    sys.AddDisk("sdc", true);
    sys.AddPartition("sdc", "sdc1");
    sys.AddDisk("sdd", true); // a whole-disk file system, no partition table
    sys.AddDisk("sde", true);
    sys.AddPartition("sde", "sde1");
    clusters = {{"/media/u/H", 70000}, {"/media/u/F", 65525}, {"/media/u/MY STICK", 100000}};
    // The table names H before F, yet F comes first in the result, so the list is sorted. \040 is
    // the octal code of a space, and the count for "MY STICK" is found only under the decoded
    // name. The line that appears twice gives one entry.
    EXPECT_EQ(List("/dev/sdc1 /media/u/H vfat rw 0 0\n"
                   "/dev/sdd /media/u/F vfat rw 0 0\n"
                   "/dev/sde1 /media/u/MY\\040STICK vfat rw 0 0\n"
                   "/dev/sde1 /media/u/MY\\040STICK vfat rw 0 0\n"),
              QStringList({"/media/u/F/", "/media/u/H/", "/media/u/MY STICK/"}));
}

TEST_F(UsbRemovableDrives, OffersNothingWithoutAMountTableOrAFat32Count) {
    sys.AddDisk("sdb", true);
    sys.AddPartition("sdb", "sdb1");
    EXPECT_TRUE(List("/dev/sdb1 /media/u/S vfat rw 0 0\n").isEmpty()); // cluster count unknown
    // FAT32 starts at 65525 clusters: 65524 is still refused, and one more is accepted. That last
    // count stays set for the sdz9 check, so only the missing sysfs entry can rule that device
    // out.
    clusters = {{"/media/u/S", 65524}};
    EXPECT_TRUE(List("/dev/sdb1 /media/u/S vfat rw 0 0\n").isEmpty());
    clusters = {{"/media/u/S", 65525}};
    EXPECT_EQ(List("/dev/sdb1 /media/u/S vfat rw 0 0\n"), QStringList({"/media/u/S/"}));
    EXPECT_TRUE(List("/dev/sdz9 /media/u/S vfat rw 0 0\n").isEmpty()); // unknown to sysfs

    // A mount table that does not exist gives an empty list, not an error.
    DriveListerRoots missing;
    missing.mountTable = mounts.File("none");
    EXPECT_TRUE(ListRemovableFat32Drives(missing).isEmpty());
}

// What the writer calls a stick: a listed root itself, also through a link or without its last
// separator; a folder on it or elsewhere is a plain folder.
TEST(UsbDriveRoot, IsAListedRootThroughLinksAndNotAFolderOnIt) {
    TempFolder disk;
    QDir().mkpath(disk.File("stick/clips"));
    QFile::link(disk.File("stick"), disk.File("link"));
    // The first root exists on disk, so a link to it can be resolved. The second is only a name,
    // which leaves a comparison of the text, with or without the last slash.
    const QStringList drives{disk.File("stick/"), "/media/u/F/"};
    EXPECT_TRUE(IsDriveRoot(disk.File("stick"), drives));
    EXPECT_TRUE(IsDriveRoot(disk.File("stick/"), drives));
    EXPECT_TRUE(IsDriveRoot(disk.File("link/"), drives));
    EXPECT_TRUE(IsDriveRoot("/media/u/F", drives)); // not mounted here: compared as written
    EXPECT_FALSE(IsDriveRoot(disk.File("stick/clips/"), drives));
    // The folder above the stick is no drive root either. The two checks after it cover an empty
    // list of drives and an empty path.
    EXPECT_FALSE(IsDriveRoot(disk.Path(), drives));
    EXPECT_FALSE(IsDriveRoot(disk.File("stick/"), {}));
    EXPECT_FALSE(IsDriveRoot({}, drives));
}

} // namespace
