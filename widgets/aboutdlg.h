#pragma once

#include <QDialog>

// The about box: the program icon, the name and version, and an OK button.
class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
