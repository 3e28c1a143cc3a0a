/*
 * Walks two tables and sets accessible names, descriptions and tooltips on the widgets it finds by
 * object name. kDescriptions covers controls that are not form fields, with Naming choosing where
 * each name comes from; ConvertForm::Fields() supplies the line edits and the labels linked to
 * them as buddies. Lookups are used without a null test, so the dialog must already hold every
 * widget the tables name, including buttons made in code. Texts are translated when the function
 * runs, so the translator has to be installed by then.
 */
#include "ui/convertdlgdescriptions.h"

#include "ui/convertform.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

// How a control is named for assistive tools. Whatever the kind, `text` is its description and
// its tooltip.
enum class Naming {
    Caption, // its visible caption (a button's text) is its name
    Value,   // a label that shows a value: its text is its name, as it changes
    Given,   // `name` below, for a control without a caption of its own
};

// Holds plain pointers to string literals, so the table can exist before any translator does.
struct Description {
    const char* objectName;
    Naming naming;
    const char* text; // translated in the context "CConvertDlg"; nullptr for none
    const char* name; // Given only, the same
};

// QT_TRANSLATE_NOOP only marks a literal for the translation tools and leaves it as it is;
// Translated does the lookup later. A renamed widget must be renamed here as well. The order of
// the rows does not matter.
const Description kDescriptions[] = {
    {"fileButton", Naming::Caption,
     QT_TRANSLATE_NOOP("CConvertDlg",
                       "영상, 애니메이션 GIF 또는 그림을 불러옵니다. 오른쪽 버튼: 최근 소스"),
     nullptr},
    {"fpsCombo", Naming::Given, QT_TRANSLATE_NOOP("CConvertDlg", "출력 파일의 초당 프레임 수"),
     QT_TRANSLATE_NOOP("CConvertDlg", "초당 프레임 수")},
    {"qmbRadio", Naming::Caption, QT_TRANSLATE_NOOP("CConvertDlg", "H.264 영상 스트림 (.qmb)"),
     nullptr},
    {"qmaRadio", Naming::Caption,
     QT_TRANSLATE_NOOP("CConvertDlg", "압축한 프레임, 128 모듈까지 (.qma)"), nullptr},
    {"qmdRadio", Naming::Caption,
     QT_TRANSLATE_NOOP("CConvertDlg", "압축한 프레임, 모듈 수 제한 없음 (.qmd)"), nullptr},
    {"qiaRadio", Naming::Caption, QT_TRANSLATE_NOOP("CConvertDlg", "RGB565 정지 그림 (.qia)"),
     nullptr},
    {"qibRadio", Naming::Caption, QT_TRANSLATE_NOOP("CConvertDlg", "YUV 4:2:0 정지 그림 (.qib)"),
     nullptr},
    {"filterCheck", Naming::Caption,
     QT_TRANSLATE_NOOP("CConvertDlg", "이 밝기보다 어두운 픽셀은 검게 됩니다"), nullptr},
    {"convertButton", Naming::Caption,
     QT_TRANSLATE_NOOP("CConvertDlg", "불러온 소스를 전광판 파일로 변환합니다"), nullptr},
    {"cancelButton", Naming::Caption,
     QT_TRANSLATE_NOOP("CConvertDlg", "실행 중인 작업을 중지합니다"), nullptr},
    {"addToQueueButton", Naming::Caption,
     QT_TRANSLATE_NOOP("CConvertDlg",
                       "지금의 작업을 대기열에 넣습니다. 출력 이름은 저장 대화상자에서 정합니다"),
     nullptr},
    {"queueButton", Naming::Caption, QT_TRANSLATE_NOOP("CConvertDlg", "대기열 창을 엽니다"),
     nullptr},
    {"usbButton", Naming::Caption,
     QT_TRANSLATE_NOOP("CConvertDlg", "완성된 영상 파일을 USB 드라이브에 씁니다"), nullptr},
    {"preview", Naming::Given, QT_TRANSLATE_NOOP("CConvertDlg", "끌어서 자르기 사각형을 정합니다"),
     QT_TRANSLATE_NOOP("CConvertDlg", "미리보기")},
    {"progressBar", Naming::Given, QT_TRANSLATE_NOOP("CConvertDlg", "실행 중인 작업의 진행"),
     QT_TRANSLATE_NOOP("CConvertDlg", "진행")},
    {"statusText", Naming::Value, nullptr, nullptr},
    {"sourcePathText", Naming::Value, nullptr, nullptr},
    {"infoText", Naming::Value, QT_TRANSLATE_NOOP("CConvertDlg", "소스와 미리보기의 크기"),
     nullptr},
    {"boardWidthText", Naming::Value, QT_TRANSLATE_NOOP("CConvertDlg", "전광판의 가로 픽셀 수"),
     nullptr},
    {"boardHeightText", Naming::Value, QT_TRANSLATE_NOOP("CConvertDlg", "전광판의 세로 픽셀 수"),
     nullptr},
    {"boardRateText", Naming::Value,
     QT_TRANSLATE_NOOP("CConvertDlg", "보드가 실제로 재생하는 초당 프레임 수"), nullptr},
    {"keepShapeCheck", Naming::Caption,
     QT_TRANSLATE_NOOP("CConvertDlg", "자르기 사각형이 보드의 가로세로 비율을 유지합니다"),
     nullptr},
    {"modulesAcrossSpin", Naming::Given,
     QT_TRANSLATE_NOOP("CConvertDlg", "가로 모듈 수를 하나씩 바꿉니다"),
     QT_TRANSLATE_NOOP("CConvertDlg", "가로 모듈 수 조절")},
    {"modulesDownSpin", Naming::Given,
     QT_TRANSLATE_NOOP("CConvertDlg", "세로 모듈 수를 하나씩 바꿉니다"),
     QT_TRANSLATE_NOOP("CConvertDlg", "세로 모듈 수 조절")},
    {"moduleWidthSpin", Naming::Given,
     QT_TRANSLATE_NOOP("CConvertDlg", "모듈 가로 픽셀 수를 하나씩 바꿉니다"),
     QT_TRANSLATE_NOOP("CConvertDlg", "모듈 가로 픽셀 수 조절")},
    {"moduleHeightSpin", Naming::Given,
     QT_TRANSLATE_NOOP("CConvertDlg", "모듈 세로 픽셀 수를 하나씩 바꿉니다"),
     QT_TRANSLATE_NOOP("CConvertDlg", "모듈 세로 픽셀 수 조절")},
};

// The context has to equal the one in the QT_TRANSLATE_NOOP marks, or no translation is found and
// the source text comes back unchanged.
QString Translated(const char* text) {
    return QCoreApplication::translate("CConvertDlg", text);
}

void Describe(QWidget* control, const QString& text) {
    control->setAccessibleDescription(text);
    control->setToolTip(text);
}

} // namespace

void DescribeConvertDlgControls(QWidget* dialog) {
    for (const Description& d : kDescriptions) {
        // findChild searches the whole tree, so controls inside a group box are found too.
        auto* control = dialog->findChild<QWidget*>(QLatin1String(d.objectName));
        if (d.naming == Naming::Caption) {
            // A Caption row must name a button, since the cast gives null for anything else. The
            // mnemonic mark is taken out, so "&File" is named "File". The name is a copy made now
            // and does not follow a later change of the button's text.
            control->setAccessibleName(
                qobject_cast<QAbstractButton*>(control)->text().remove(u'&'));
        } else if (d.naming == Naming::Given) {
            // A Value row reaches neither branch: with no accessible name set, Qt falls back to
            // the label's current text. A name fixed here would hide the value.
            control->setAccessibleName(Translated(d.name));
        }
        // Rows with a null text, such as statusText, keep whatever tooltip and description they
        // have.
        if (d.text) {
            Describe(control, Translated(d.text));
        }
    }
    // A label that captions one control has it as its buddy, so that tools tell the caption
    // with the control.
    for (const FormField& field : ConvertForm::Fields()) {
        auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(field.objectName));
        edit->setAccessibleName(ConvertForm::Caption(field));
        Describe(edit, ConvertForm::ToolTip(field));
        // Null for a field that has no label of its own to link.
        if (field.labelName) {
            dialog->findChild<QLabel*>(QLatin1String(field.labelName))->setBuddy(edit);
        }
    }
    // The rate combo is not among the form's fields, so the loop above does not link its label.
    dialog->findChild<QLabel*>(QStringLiteral("fpsLabel"))
        ->setBuddy(dialog->findChild<QWidget*>(QStringLiteral("fpsCombo")));
}
