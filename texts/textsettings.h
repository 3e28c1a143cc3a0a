#pragma once

#include "engine/text/textspec.h"

class QSettings;

// The last text and its style, in the "Text" section of the settings store.
TextSpec ReadTextSpec(QSettings& store);
void StoreTextSpec(QSettings& store, const TextSpec& spec);
