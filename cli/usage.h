/*
 * Declares the help text, which lists the commands and exit codes.
 */
#pragma once

#include <QString>

QString UsageText();
