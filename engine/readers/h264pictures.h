#pragma once

#include <QByteArray>

// The pictures an H.264 Annex B stream holds: its slice units (non-IDR or IDR) that begin a
// picture, first_mb_in_slice == 0, which is the first bit behind the unit's header byte.
int CountStreamPictures(const QByteArray& stream);
