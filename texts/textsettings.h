#pragma once

#include "engine/text/textdesign.h"

class QSettings;

// The last text and its style, in the "Text" section of the settings store.
TextDesign ReadTextDesign(QSettings& store);
void StoreTextDesign(QSettings& store, const TextDesign& design);
