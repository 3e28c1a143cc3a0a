#pragma once

// The numbers of the string table (texts/stringtable.cpp), by what each entry says. The numbers
// are those of the program's resources: never renumber one.
enum class MessageId : int {
    None = 0, // no entry applies
    AboutMenuItem = 101,
    OpenFilter = 102,
    MyComputer = 104,
    TooManyItems = 105,
    SelectedFileMissing = 106,
    BoardWritten = 107,
    FileMissing = 108,
    BoardCapacityExceeded = 109,
    NoFilesListed = 110,
    PlayWritten = 111,
    SourceMissing = 112,
    SourceWord = 113,
    SampleWord = 114,
    UnsupportedFormat = 115,
    ConversionFailed = 116,
    ModuleLimit = 117,
    NoPicture = 120,        // a file of sound alone
    ShortReadNote = 121,    // the information line's note on a short read
    FrameStepNote = 122,    // the status line's note on the board's frame step
    LoadingFramesOf = 130,  // the information line while a load runs, the total known
    LoadingFrames = 131,    // the same, the total unknown
    OutputIsSource = 140,   // the chosen output is the source file itself
    OutputNotRegular = 141, // the chosen output is a device, a FIFO, a socket or a folder
    // The chosen output's folder takes no new file.
    OutputFolderNotWritable = 145,
    // A .qmb board larger than its H.264 encoder takes (kH264PictureMax).
    EncoderPictureLimit = 146,
    // Convert or Preview on board with no source loaded.
    NoSourceLoaded = 150,
    // The board view of a Preview on board that holds the source's first seconds: its title
    // and its frame counter.
    BoardPreviewTitle = 151,
    BoardPreviewCounter = 152,

    // The USB writer's bar: a file copied to the drive, a copy read back, the files going into
    // place and the drive flushed; and a write stopped before its commit point.
    UsbCopying = 170,
    UsbVerifying = 171,
    UsbMakingSafe = 172,
    UsbWriteCancelled = 173,
    // A file the USB writer refuses before writing: damaged, of another format than its name
    // says, no board file at all; and a write that went to a plain folder, not a drive.
    UsbFileDamaged = 174,
    UsbFileMislabelled = 175,
    UsbNotBoardFile = 176,
    UsbWrittenToFolder = 177,
};
