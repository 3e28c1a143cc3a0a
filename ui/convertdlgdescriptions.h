#pragma once

class QWidget;

// Names and describes every control of the converter window for assistive tools, the
// description also its tooltip: the fields from the form's table, the other controls from a
// table of their own. A control's name holds its visible caption (a button's is its text); a
// label that shows a value keeps its text as its name; a label that captions a control is
// linked to it.
void DescribeConvertDlgControls(QWidget* dialog);
