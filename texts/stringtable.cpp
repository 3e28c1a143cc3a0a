#include "texts/stringtable.h"

#include <QCoreApplication>

#include <array>

namespace {

// The texts are string literals wrapped in QT_TRANSLATE_NOOP, which leaves them unchanged and only
// marks them for Qt's translation tools. Placeholders such as %1 and %2 are numbered, so a
// translation may put them in another order; the Korean ShortReadNote already has %2 before %1.
struct Entry {
    MessageId id;
    const char* text;
};

// Texts end with a tab where the message boxes show them.
constexpr std::array kTable{
    Entry{MessageId::AboutMenuItem, QT_TRANSLATE_NOOP("StringTable", "Clipvane 정보(&A)...")},
    Entry{MessageId::OpenFilter,
          QT_TRANSLATE_NOOP(
              "StringTable",
              "지원하는 모든 미디어|*.avi;*.mpeg;*.mp4;*.mpe;*.mpg;*.m2v;*.mpa;*.wmv;*.wma;*.asf;"
              "*.gif;*.bmp;*.jpg;*.png;*.jpeg;*.mov;*.m4v;*.mkv;*.webm;*.ts;*.mts;*.m2ts;*.flv;"
              "*.3gp;*.ogv;*.webp;*.tif;*.tiff;|Windows Media(*.wmv,*.wma,*.asf)|*.wmv;*.wma;"
              "*.asf|AVI Movie(*.avi)|*.avi|MPEG Movie|*.mpeg;*.mp4;|기타 동영상|*.mov;*.m4v;"
              "*.mkv;*.webm;*.ts;*.mts;*.m2ts;*.flv;*.3gp;*.ogv;|Gif Animated|*.gif;|Image "
              "Files|*.bmp;*.jpg;*.jpeg;*.png;|모든 파일|*|")},
    Entry{MessageId::MyComputer, QT_TRANSLATE_NOOP("StringTable", "내 컴퓨터")},
    Entry{MessageId::TooManyItems,
          QT_TRANSLATE_NOOP("StringTable", "ITEM 최대 10개까지만 지원합니다.\t")},
    Entry{MessageId::SelectedFileMissing,
          QT_TRANSLATE_NOOP("StringTable", "선택된 파일이 존재하지 않습니다.\t")},
    Entry{MessageId::BoardWritten, QT_TRANSLATE_NOOP("StringTable", "USB BOARD 쓰기 성공.\t")},
    Entry{MessageId::FileMissing, QT_TRANSLATE_NOOP("StringTable", "파일이 존재하지 않습니다.\t")},
    Entry{MessageId::BoardCapacityExceeded,
          QT_TRANSLATE_NOOP("StringTable", "전광판에 쓰는 총 용량은 30MB 를 넘을 수 없습니다.\t")},
    Entry{MessageId::NoFilesListed, QT_TRANSLATE_NOOP("StringTable", "등록된 파일이 없습니다.\t")},
    Entry{MessageId::PlayWritten, QT_TRANSLATE_NOOP("StringTable", "USB PLAY 쓰기 성공.\t")},
    Entry{MessageId::SourceMissing,
          QT_TRANSLATE_NOOP("StringTable", "소스 영상 파일이 존재하지 않습니다.\t")},
    Entry{MessageId::SourceWord, QT_TRANSLATE_NOOP("StringTable", "소스")},
    Entry{MessageId::SampleWord, QT_TRANSLATE_NOOP("StringTable", "샘플")},
    Entry{MessageId::UnsupportedFormat,
          QT_TRANSLATE_NOOP("StringTable", "지원하지 않는 포멧입니다.\t")},
    Entry{MessageId::ConversionFailed,
          QT_TRANSLATE_NOOP("StringTable", "변환을 할 수 없거나 지원되는 포멧이 아닙니다..\t")},
    Entry{MessageId::ModuleLimit,
          QT_TRANSLATE_NOOP(
              "StringTable",
              "QMA 파일 포멧은 128 모듈 까지만 지원합니다.\nQMD 파일 포멧을 이용하세요.\t")},
    Entry{MessageId::NoPicture,
          QT_TRANSLATE_NOOP("StringTable", "소리만 있고 영상이 없는 파일입니다.\t")},
    // %1 seconds read, %2 seconds promised.
    Entry{MessageId::ShortReadNote,
          QT_TRANSLATE_NOOP("StringTable", "%2초 중 %1초만 읽을 수 있었습니다")},
    // %1 the frame step, %2 the board's frame rate, %3 the English ordinal suffix of %1.
    Entry{MessageId::FrameStepNote,
          QT_TRANSLATE_NOOP("StringTable", "보드는 %1번째 프레임마다 재생합니다: %2 fps")},
    // %1 the frames that have arrived, %2 the frames the probe promised.
    Entry{MessageId::LoadingFramesOf,
          QT_TRANSLATE_NOOP("StringTable", "불러오는 중: 프레임 %2개 중 %1개")},
    Entry{MessageId::LoadingFrames, QT_TRANSLATE_NOOP("StringTable", "불러오는 중: 프레임 %1개")},
    Entry{MessageId::NoSourceLoaded,
          QT_TRANSLATE_NOOP("StringTable",
                            "불러온 소스가 없습니다. [파일] 버튼으로 소스를 먼저 불러오십시오.")},
    // %1 the seconds the trial holds.
    Entry{MessageId::BoardPreviewTitle,
          QT_TRANSLATE_NOOP("StringTable", "보드 미리 보기 (처음 %1초)")},
    // %1 the frame shown, %2 the trial's frames, %3 the seconds they hold.
    Entry{MessageId::BoardPreviewCounter,
          QT_TRANSLATE_NOOP("StringTable", "프레임 %1 / %2 (처음 %3초)")},
    Entry{MessageId::OutputIsSource,
          QT_TRANSLATE_NOOP("StringTable",
                            "저장할 파일이 소스 파일과 같습니다.\n다른 이름을 고르세요.\t")},
    Entry{MessageId::OutputNotRegular,
          QT_TRANSLATE_NOOP("StringTable", "저장할 경로가 일반 파일이 아닙니다(장치, FIFO, "
                                           "소켓 또는 폴더).\n다른 이름을 고르세요.\t")},
    Entry{MessageId::OutputFolderNotWritable,
          QT_TRANSLATE_NOOP("StringTable",
                            "저장할 폴더에 파일을 쓸 수 없습니다.\n다른 폴더를 고르세요.\t")},
    // The numbers are those of kH264PictureMax (engine/board/jobcheck.h).
    Entry{MessageId::EncoderPictureLimit,
          QT_TRANSLATE_NOOP("StringTable",
                            "QMB 파일 포멧은 가로, 세로 각각 16384 픽셀, 16 x 16 픽셀 블록 "
                            "1032192개 까지만 지원합니다.\n보드를 줄이세요.\t")},
    // %1 the file's name, %2 its number, %3 the number of files, %4 and %5 the bytes done and
    // in all.
    Entry{MessageId::UsbCopying,
          QT_TRANSLATE_NOOP("StringTable", "복사하는 중: %1 (파일 %3개 중 %2번째, %5 중 %4)")},
    Entry{MessageId::UsbVerifying,
          QT_TRANSLATE_NOOP("StringTable", "확인하는 중: %1 (파일 %3개 중 %2번째, %5 중 %4)")},
    Entry{MessageId::UsbMakingSafe,
          QT_TRANSLATE_NOOP("StringTable", "USB 드라이브를 안전하게 뺄 수 있도록 마무리하는 중")},
    Entry{MessageId::UsbWriteCancelled,
          QT_TRANSLATE_NOOP("StringTable",
                            "USB 쓰기를 취소했습니다. USB 드라이브는 이전 그대로입니다.\t")},
    // %1 the file's path, %2 the reader's first problem (in English).
    Entry{MessageId::UsbFileDamaged,
          QT_TRANSLATE_NOOP("StringTable", "파일이 손상되어 쓸 수 없습니다: %1 (%2)\t")},
    // %1 the file's path, %2 the name of the format it holds ("QMA").
    Entry{
        MessageId::UsbFileMislabelled,
        QT_TRANSLATE_NOOP("StringTable", "파일 내용이 이름과 맞지 않습니다: %1 (%2 파일입니다)\t")},
    // %1 the file's path, %2 what it begins with (in English).
    Entry{MessageId::UsbNotBoardFile,
          QT_TRANSLATE_NOOP("StringTable", "전광판 파일이 아닙니다: %1 (%2)\t")},
    // %1 the folder.
    Entry{MessageId::UsbWrittenToFolder,
          QT_TRANSLATE_NOOP("StringTable", "모든 파일을 폴더에 썼습니다: %1\t")},
};

} // namespace

// Scans from the front and returns the first match, so the order of the table is free, but a
// second entry with the same id would never be found. The pointer refers to a literal and stays
// valid for the whole run; callers must not free it.
const char* StringSource(MessageId id) {
    for (const Entry& e : kTable) {
        if (e.id == id) {
            return e.text;
        }
    }
    // An empty string and not a null pointer, because StringText reads the first character without
    // a null check.
    return "";
}

QString StringText(MessageId id) {
    const char* source = StringSource(id);
    // Translated anew at each call, so a text fetched after a translator is installed follows it,
    // while a QString fetched earlier keeps its old language. The context must equal the one in
    // the table's QT_TRANSLATE_NOOP, or no translation is found.
    return *source ? QCoreApplication::translate("StringTable", source) : QString();
}
