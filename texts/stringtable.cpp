#include "texts/stringtable.h"

#include <QCoreApplication>

#include <array>

namespace {

struct Entry {
    int id;
    const char* text;
};

// Texts end with a tab where the message boxes show them.
constexpr std::array kTable{
    Entry{101, QT_TRANSLATE_NOOP("StringTable", "Clipvane 정보(&A)...")},
    Entry{102,
          QT_TRANSLATE_NOOP(
              "StringTable",
              "지원하는 모든 미디어|*.avi;*.mpeg;*.mp4;*.mpe;*.mpg;*.m2v;*.mpa;*.wmv;*.wma;*.asf;"
              "*.gif;*.bmp;*.jpg;*.png;*.jpeg;|Windows Media(*.wmv,*.wma,*.asf)|*.wmv;*.wma;"
              "*.asf|AVI Movie(*.avi)|*.avi|MPEG Movie|*.mpeg;*mp4;|Gif Animated|*.gif;|Image "
              "Files|*.bmp;*.jpg;*.jpeg;*.png;|")},
    Entry{104, QT_TRANSLATE_NOOP("StringTable", "내 컴퓨터")},
    Entry{105, QT_TRANSLATE_NOOP("StringTable", "ITEM 최대 10개까지만 지원합니다.\t")},
    Entry{106, QT_TRANSLATE_NOOP("StringTable", "선택된 파일이 존재하지 않습니다.\t")},
    Entry{107, QT_TRANSLATE_NOOP("StringTable", "USB BOARD 쓰기 성공.\t")},
    Entry{108, QT_TRANSLATE_NOOP("StringTable", "파일이 존재하지 않습니다.\t")},
    Entry{109,
          QT_TRANSLATE_NOOP("StringTable", "전광판에 쓰는 총 용량은 30MB 를 넘을 수 없습니다.\t")},
    Entry{110, QT_TRANSLATE_NOOP("StringTable", "등록된 파일이 없습니다.\t")},
    Entry{111, QT_TRANSLATE_NOOP("StringTable", "USB PLAY 쓰기 성공.\t")},
    Entry{112, QT_TRANSLATE_NOOP("StringTable", "소스 영상 파일이 존재하지 않습니다.\t")},
    Entry{113, QT_TRANSLATE_NOOP("StringTable", "소스")},
    Entry{114, QT_TRANSLATE_NOOP("StringTable", "샘플")},
    Entry{115, QT_TRANSLATE_NOOP("StringTable", "지원하지 않는 포멧입니다.\t")},
    Entry{116,
          QT_TRANSLATE_NOOP("StringTable", "변환을 할 수 없거나 지원되는 포멧이 아닙니다..\t")},
    Entry{117, QT_TRANSLATE_NOOP(
                   "StringTable",
                   "QMA 파일 포멧은 128 모듈 까지만 지원합니다.\nQMD 파일 포멧을 이용하세요.\t")},
};

} // namespace

const char* StringSource(int id) {
    for (const Entry& e : kTable) {
        if (e.id == id) {
            return e.text;
        }
    }
    return "";
}

QString StringText(int id) {
    const char* source = StringSource(id);
    return *source ? QCoreApplication::translate("StringTable", source) : QString();
}
