#pragma once

#include <QSize>

class QFrame;
class QWidget;

// Lays out `dialog`'s direct children from their template rectangles in dialog units (the arrow
// controls are placed beside their buddies) and fixes its size to the `templateSize` template.
// The units are those of the dialog's font, raised where needed so that `preview` holds the
// largest preview frame (320 x 240) inside its frame. Texts a translation made longer than
// their place grow to the right, group boxes go below the controls drawn over them, edits take
// digits only, and labels are opaque (of two that overlap, the later one is seen).
void PlaceTemplateControls(QWidget* dialog, const QFrame* preview, QSize templateSize);
