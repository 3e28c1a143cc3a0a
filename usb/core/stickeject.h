#pragma once

#include "usb/core/usboutcome.h"

#include <QString>

// Safe removal of a stick through the desktop's disk service: the file system is unmounted and
// the drive powered off, so that it can be pulled. The service is asked on the system bus, or on
// the bus at `busAddress` when one is given.

// True when the file system mounted at `mountPoint` belongs to the disk service.
bool CanEjectStick(const QString& mountPoint, const QString& busAddress = {});

// Unmounts the file system at `mountPoint`, then powers off the drive it is on (when the drive
// can be powered off). The failure names the service's reason.
UsbOutcome EjectStick(const QString& mountPoint, const QString& busAddress = {});
