#pragma once

#include <QStringList>

#include <functional>

class QPoint;
class QWidget;

// The window's menu at `at`: the two languages, `current` checked, then the about item.
// `choose` gets the language picked.
void ShowLanguageMenu(QWidget* window, const QPoint& at, int current,
                      const std::function<void(int languageChoice)>& choose);

// The File button's menu at `at`: the recent sources, newest first, by file name with the
// path as tooltip; `load` gets the one picked.
void ShowRecentSourcesMenu(QWidget* window, const QPoint& at, const QStringList& sources,
                           const std::function<void(const QString& path)>& load);
