#pragma once

#include <QString>

// Cuts a raw H.264 stream so that it begins at the second occurrence of its first eight bytes
// (a start code and the beginning of the repeated sequence parameter set), dropping the first
// group of pictures. The cut copy is written beside the stream under a unique name and renamed
// over it. True when the stream was cut; false when it was left unchanged (unreadable, shorter
// than eight bytes, no repeat, or the copy could not be written or renamed).
bool DropLeadingSegment(const QString& streamPath);
