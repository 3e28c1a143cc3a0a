#pragma once

class QWidget;

// Names every control of the converter window for assistive tools and gives it its tooltip:
// the fields from the form's table, the other controls from a table of their own.
void DescribeConvertDlgControls(QWidget* dialog);
