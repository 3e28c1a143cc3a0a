#pragma once

#include "ui/boarddots.h"

#include <QImage>
#include <QSize>
#include <QWidget>

// One dot per board pixel on black, fitted to the widget and keeping the board's aspect, with
// the module grid drawn faintly when it is shown.
class CBoardDotsWnd final : public QWidget {
    Q_OBJECT
public:
    explicit CBoardDotsWnd(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    void SetModuleSize(QSize moduleSize); // board pixels per module; empty: no grid
    void SetGridShown(bool shown);
    void SetDotShape(DotShape shape);

    const QImage& Picture() const { return picture_; }
    QSize ModuleSize() const { return moduleSize_; }
    bool GridShown() const { return gridShown_; }
    DotShape Shape() const { return shape_; }
    DotLayout Layout() const { return LayOutDots(picture_.size(), size()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QImage rendered_; // picture_ as dots at renderedPitch_
    int renderedPitch_ = 0;
    QSize moduleSize_;
    bool gridShown_ = true;
    DotShape shape_ = DotShape::Round;
};
