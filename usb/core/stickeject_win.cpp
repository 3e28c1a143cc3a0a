// Safe removal on Windows: the volume is locked, dismounted and its medium ejected through the
// volume's device handle.
#include "usb/core/stickeject.h"

#include "usb/core/usbmessages.h"

#include <windows.h>
#include <winioctl.h>

namespace {

// "E:\" gives "\\.\E:".
QString VolumeDevice(const QString& mountPoint) {
    // The trailing backslash has to go: with it the path would name the root folder, not the
    // volume device.
    return QStringLiteral("\\\\.\\") + mountPoint.left(2);
}

// Call this straight after the failed call, before another one replaces the thread's last error.
// The system allocates the text, so it is released with LocalFree; when there is no text, the
// result is empty.
QString LastErrorText() {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const QString message = text ? QString::fromWCharArray(text).trimmed() : QString();
    LocalFree(text);
    return message;
}

} // namespace

// The length is tested first so that reading index 1 stays in range; a path without a drive letter
// is refused.
bool CanEjectStick(const QString& mountPoint, const QString&) {
    return mountPoint.size() >= 2 && mountPoint[1] == u':' &&
           GetDriveTypeW(reinterpret_cast<const wchar_t*>(mountPoint.left(3).utf16())) ==
               DRIVE_REMOVABLE;
}

UsbOutcome EjectStick(const QString& mountPoint, const QString&) {
    // Sharing for reading and writing is required to open a volume that is in use.
    const HANDLE volume =
        CreateFileW(reinterpret_cast<const wchar_t*>(VolumeDevice(mountPoint).utf16()),
                    GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (volume == INVALID_HANDLE_VALUE) {
        return UsbOutcome::Failure(CannotEjectMessage(LastErrorText()));
    }
    DWORD bytes = 0;
    // FALSE lifts any lock on the medium, so that the eject can follow.
    PREVENT_MEDIA_REMOVAL allow{FALSE};
    // The order matters: the lock fails while others hold files open, and only a locked volume is
    // dismounted and ejected. The chain stops at the first failure, so the last error belongs to
    // that step.
    const bool ejected =
        DeviceIoControl(volume, FSCTL_LOCK_VOLUME, nullptr, 0, nullptr, 0, &bytes, nullptr) &&
        DeviceIoControl(volume, FSCTL_DISMOUNT_VOLUME, nullptr, 0, nullptr, 0, &bytes, nullptr) &&
        DeviceIoControl(volume, IOCTL_STORAGE_MEDIA_REMOVAL, &allow, sizeof allow, nullptr, 0,
                        &bytes, nullptr) &&
        DeviceIoControl(volume, IOCTL_STORAGE_EJECT_MEDIA, nullptr, 0, nullptr, 0, &bytes, nullptr);
    // Built before CloseHandle, which could replace the last error.
    const UsbOutcome outcome =
        ejected ? UsbOutcome::Success() : UsbOutcome::Failure(CannotEjectMessage(LastErrorText()));
    // Closing the handle also releases the volume lock, after a failure too.
    CloseHandle(volume);
    return outcome;
}
