// Removable FAT32 drives on Windows: the drive roots whose type is removable and whose volume
// reports the file system "FAT32".
#include "usb/core/removabledrives.h"

#include <windows.h>

#include <cwchar>
#include <iterator>

QStringList ListRemovableFat32Drives(const DriveListerRoots&) {
    QStringList offered;
    wchar_t roots[26 * 4 + 1] = {};
    const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(std::size(roots)), roots);
    if (length == 0 || length > std::size(roots)) {
        return offered;
    }
    for (const wchar_t* root = roots; *root; root += wcslen(root) + 1) {
        if (GetDriveTypeW(root) != DRIVE_REMOVABLE) {
            continue;
        }
        wchar_t fileSystem[32] = {};
        if (!GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, fileSystem,
                                   static_cast<DWORD>(std::size(fileSystem)))) {
            continue;
        }
        if (wcscmp(fileSystem, L"FAT32") == 0) {
            offered.append(QString::fromWCharArray(root));
        }
    }
    return offered;
}
