#pragma once

#include "rawinflate.h"

// A writer's surroundings for tests: program and work folders in a temporary folder, preview
// frames on disk, a progress sink that records its calls, and readers for the raw deflate
// chunks the board files hold.

#include "engine/base/bytes.h"
#include "engine/base/progress.h"
#include "engine/base/toolpaths.h"
#include "engine/media/mediainfo.h"
#include "engine/media/sourceload.h"
#include "engine/writers/writercontext.h"
#include "tempfolder.h"

#include <QDir>
#include <QImage>

#include <zlib.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

// Records every progress call as text, and whether each came from the thread that made it.
class RecordingProgress final : public ProgressSink {
public:
    void StartProgressCreep(int intervalMs) override { Add("creep " + std::to_string(intervalMs)); }
    void SetProgress(int position, int ceiling) override {
        Add(std::to_string(position) + "/" + std::to_string(ceiling));
    }
    void StopProgressCreep() override { Add("stop"); }

    std::vector<std::string> calls;
    bool offThread = false;

private:
    void Add(std::string call) {
        offThread = offThread || std::this_thread::get_id() != owner_;
        calls.push_back(std::move(call));
    }
    std::thread::id owner_ = std::this_thread::get_id();
};

class BoardJob {
public:
    BoardJob() {
        paths.programFolder = temp.Path();
        paths.clipFolder = temp.Path() + QStringLiteral("clip/");
        paths.clipTempFolder = temp.Path() + QStringLiteral("clip/temp/");
#ifdef QZIP_PATH
        paths.qzipPath = QStringLiteral(QZIP_PATH);
#endif
        EXPECT_TRUE(QDir().mkpath(paths.clipTempFolder));
    }

    WriterContext Context(int workerThreads = 1) {
        return WriterContext{media, paths, progress, workerThreads};
    }

    QString Frame(int number) const {
        return PreviewFramePath(paths.clipFolder, number);
    }

    // Writes img_0001.png onward at the preview size and sets the media fields to match.
    void WritePreviewFrames(int count, int width, int height,
                            const std::function<QImage(int number)>& make) {
        for (int number = 1; number <= count; ++number) {
            const QImage image = make(number);
            EXPECT_EQ(image.size(), QSize(width, height));
            EXPECT_TRUE(image.save(Frame(number), "PNG")) << number;
        }
        media.frameCount = count;
        media.previewWidth = width;
        media.previewHeight = height;
        media.previewScale = 1000;
    }

    TempFolder temp;
    ToolPaths paths;
    MediaInfo media;
    RecordingProgress progress;
};

inline QImage SolidImage(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

inline std::uint32_t Crc32Of(const QByteArray& bytes) {
    return static_cast<std::uint32_t>(crc32(crc32(0, Z_NULL, 0),
                                            reinterpret_cast<const Bytef*>(bytes.constData()),
                                            static_cast<uInt>(bytes.size())));
}

// A compressed work file (raw deflate, then the CRC-32 of the data) back to the data; empty
// with a test failure when the stream is broken or the CRC does not match.
inline QByteArray UnpackDeflateWithCrc(const QByteArray& packed, const std::string& what) {
    if (packed.size() < 4) {
        ADD_FAILURE() << what << ": " << packed.size() << " bytes";
        return {};
    }
    QByteArray data;
    if (!InflateRaw(packed.chopped(4), data)) {
        ADD_FAILURE() << what << ": not one raw deflate stream";
        return {};
    }
    const auto* tail =
        reinterpret_cast<const std::uint8_t*>(packed.constData() + packed.size() - 4);
    EXPECT_EQ(GetLe32(tail), Crc32Of(data)) << what << ": CRC-32";
    return data;
}
