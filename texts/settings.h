#pragma once

#include <QSettings>

#include <memory>

// The per-user settings store: the registry on Windows, an ini-style file under
// ~/.config/Local AppWizard-Generated Applications/Clipvane.conf on Linux. Sections are groups
// ("GLBSET", "Settings", "Language").
inline std::unique_ptr<QSettings> OpenClipvaneSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Local AppWizard-Generated Applications"),
                                       QStringLiteral("Clipvane"));
}
