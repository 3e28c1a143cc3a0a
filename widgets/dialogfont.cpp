#include "widgets/dialogfont.h"

#include <QStringList>

QFont DialogFont() {
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("맑은 고딕"), QStringLiteral("Malgun Gothic"),
                                 QStringLiteral("NanumGothic"),
                                 QStringLiteral("Noto Sans CJK KR")});
    font.setPointSize(9);
    return font;
}
