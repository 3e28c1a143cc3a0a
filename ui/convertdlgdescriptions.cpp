#include "ui/convertdlgdescriptions.h"

#include "ui/convertform.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

namespace {

struct Description {
    const char* objectName;
    const char* name; // translated in the context "CConvertDlg", unless `plainName`
    const char* tip;  // the same; nullptr for none
    bool plainName = false;
};

const Description kDescriptions[] = {
    {"fileButton", QT_TRANSLATE_NOOP("CConvertDlg", "소스 파일 열기"),
     QT_TRANSLATE_NOOP("CConvertDlg",
                       "영상, 애니메이션 GIF 또는 그림을 불러옵니다. 오른쪽 버튼: 최근 소스")},
    {"fpsCombo", QT_TRANSLATE_NOOP("CConvertDlg", "초당 프레임 수"),
     QT_TRANSLATE_NOOP("CConvertDlg", "출력 파일의 초당 프레임 수")},
    {"qmbRadio", "QMB", QT_TRANSLATE_NOOP("CConvertDlg", "H.264 영상 스트림 (.qmb)"), true},
    {"qmaRadio", "QMA", QT_TRANSLATE_NOOP("CConvertDlg", "압축한 프레임, 128 모듈까지 (.qma)"),
     true},
    {"qmdRadio", "QMD", QT_TRANSLATE_NOOP("CConvertDlg", "압축한 프레임, 모듈 수 제한 없음 (.qmd)"),
     true},
    {"qiaRadio", "QIA", QT_TRANSLATE_NOOP("CConvertDlg", "RGB565 정지 그림 (.qia)"), true},
    {"qibRadio", "QIB", QT_TRANSLATE_NOOP("CConvertDlg", "YUV 4:2:0 정지 그림 (.qib)"), true},
    {"filterCheck", QT_TRANSLATE_NOOP("CConvertDlg", "필터"),
     QT_TRANSLATE_NOOP("CConvertDlg", "이 밝기보다 어두운 픽셀은 검게 됩니다")},
    {"convertButton", QT_TRANSLATE_NOOP("CConvertDlg", "변환"),
     QT_TRANSLATE_NOOP("CConvertDlg", "불러온 소스를 전광판 파일로 변환합니다")},
    {"cancelButton", QT_TRANSLATE_NOOP("CConvertDlg", "취소"),
     QT_TRANSLATE_NOOP("CConvertDlg", "실행 중인 작업을 중지합니다")},
    {"usbButton", QT_TRANSLATE_NOOP("CConvertDlg", "USB 쓰기"),
     QT_TRANSLATE_NOOP("CConvertDlg", "완성된 영상 파일을 USB 드라이브에 씁니다")},
    {"preview", QT_TRANSLATE_NOOP("CConvertDlg", "미리보기"),
     QT_TRANSLATE_NOOP("CConvertDlg", "끌어서 자르기 사각형을 정합니다")},
    {"progressBar", QT_TRANSLATE_NOOP("CConvertDlg", "진행"),
     QT_TRANSLATE_NOOP("CConvertDlg", "실행 중인 작업의 진행")},
    {"statusText", QT_TRANSLATE_NOOP("CConvertDlg", "상태"), nullptr},
    {"sourcePathText", QT_TRANSLATE_NOOP("CConvertDlg", "소스 경로"), nullptr},
    {"infoText", QT_TRANSLATE_NOOP("CConvertDlg", "소스 정보"),
     QT_TRANSLATE_NOOP("CConvertDlg", "소스와 미리보기의 크기")},
    {"boardWidthText", QT_TRANSLATE_NOOP("CConvertDlg", "전광판 폭 (픽셀)"),
     QT_TRANSLATE_NOOP("CConvertDlg", "전광판의 가로 픽셀 수")},
    {"boardHeightText", QT_TRANSLATE_NOOP("CConvertDlg", "전광판 높이 (픽셀)"),
     QT_TRANSLATE_NOOP("CConvertDlg", "전광판의 세로 픽셀 수")},
    {"modulesAcrossSpin", QT_TRANSLATE_NOOP("CConvertDlg", "가로 모듈 수 조절"),
     QT_TRANSLATE_NOOP("CConvertDlg", "가로 모듈 수를 하나씩 바꿉니다")},
    {"modulesDownSpin", QT_TRANSLATE_NOOP("CConvertDlg", "세로 모듈 수 조절"),
     QT_TRANSLATE_NOOP("CConvertDlg", "세로 모듈 수를 하나씩 바꿉니다")},
    {"moduleWidthSpin", QT_TRANSLATE_NOOP("CConvertDlg", "모듈 가로 픽셀 수 조절"),
     QT_TRANSLATE_NOOP("CConvertDlg", "모듈 가로 픽셀 수를 하나씩 바꿉니다")},
    {"moduleHeightSpin", QT_TRANSLATE_NOOP("CConvertDlg", "모듈 세로 픽셀 수 조절"),
     QT_TRANSLATE_NOOP("CConvertDlg", "모듈 세로 픽셀 수를 하나씩 바꿉니다")},
};

QString Translated(const char* text) {
    return QCoreApplication::translate("CConvertDlg", text);
}

} // namespace

void DescribeConvertDlgControls(QWidget* dialog) {
    for (const Description& d : kDescriptions) {
        auto* control = dialog->findChild<QWidget*>(QLatin1String(d.objectName));
        control->setAccessibleName(d.plainName ? QString::fromLatin1(d.name) : Translated(d.name));
        if (d.tip) {
            control->setToolTip(Translated(d.tip));
        }
    }
    for (const FormField& field : ConvertForm::Fields()) {
        auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(field.objectName));
        edit->setAccessibleName(ConvertForm::Caption(field));
        edit->setToolTip(ConvertForm::ToolTip(field));
    }
}
