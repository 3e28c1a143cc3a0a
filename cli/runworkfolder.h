#pragma once

#include "engine/queue/itemworkfolder.h"

// The working folders of one console run: the tools as the program finds them, but the preview
// frames, the writers' work files and the probe report in a fresh temporary folder that is
// removed when the run ends. The folder's lock names this process, so a later run removes it
// when this one was killed (SweepAbandonedRunFolders). A run never touches the converter
// window's clip folder.
class RunWorkFolder : public ItemWorkFolder {
public:
    RunWorkFolder();
};

// Removes the work folders of console runs that ended without removing them (killed).
void SweepAbandonedRunFolders();
