#include "widgets/dialogfont.h"

#include <QStringList>

namespace {

// `face` (and its Latin name) at 9 points, else the Korean faces Debian ships.
QFont KoreanFont(const QString& face, const QString& latinName) {
    QFont font;
    font.setFamilies(QStringList{face, latinName, QStringLiteral("NanumGothic"),
                                 QStringLiteral("Noto Sans CJK KR")});
    font.setPointSize(9);
    // Hinted at this size, the Korean faces draw a full stop like a comma ("0.5" reads "0,5",
    // "15.85MB" reads "15,85MB"); unhinted the two stay apart.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

QFont DialogFont() {
    return KoreanFont(QStringLiteral("맑은 고딕"), QStringLiteral("Malgun Gothic"));
}

QFont UsbDialogFont() {
    return KoreanFont(QStringLiteral("굴림"), QStringLiteral("Gulim"));
}
