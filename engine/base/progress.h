#pragma once

// What a long job is doing at the moment.
enum class ProgressStage {
    ReadingSource, // the source's preview frames are extracted
    Encoding,      // ffmpeg encodes the board's stream, or a still is compressed
    WritingFrames, // the frame-sequence writers compress the frames
    ListingUnits,  // nalspan lists the stream's access units
};

// How long-running engine work moves the front end's progress bar (0 to 1000).
// The main dialog implements it with its bar and creep timer, the console with a progress line.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // Starts the creep: every `intervalMs` the bar steps by one toward the current ceiling.
    virtual void StartProgressCreep(int intervalMs) = 0;
    // Sets the ceiling the creep may reach, then the bar's position.
    virtual void SetProgress(int position, int ceiling) = 0;
    virtual void StopProgressCreep() = 0;
    // The stage now running and how far it is, 0 to 100, or -1 when that is not known.
    virtual void SetStage(ProgressStage stage, int percent) {
        (void)stage;
        (void)percent;
    }
};

// For callers that show no progress.
class NullProgress final : public ProgressSink {
public:
    void StartProgressCreep(int) override {}
    void SetProgress(int, int) override {}
    void StopProgressCreep() override {}
};
