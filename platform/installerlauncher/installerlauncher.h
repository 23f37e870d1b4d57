#pragma once

#include <QString>
#include <QStringList>

// Starts a downloaded installer package. The package is handed to the
// desktop's default handler for its type: no shell, the path is one argument
// of a list, so blanks and quotes in it are never interpreted.
class InstallerLauncher {
public:
    virtual ~InstallerLauncher() = default;

    // Starts the handler detached; true when it could be started.
    virtual bool launch(const QString& packagePath) = 0;

    // The launcher in use: the desktop one unless a test replaced it.
    static InstallerLauncher* instance();
    // Replaces the launcher (not owned); nullptr brings the desktop one back.
    static void setInstance(InstallerLauncher* launcher);

    // The update portal's tag for the installers of this platform.
    static QString platformTag();
    // Whether a file of that name is an installer package of this platform:
    // anything else would be opened by whatever handles its type.
    static bool isPackageName(const QString& fileName);
};

// The desktop's default handler, through xdg-open.
class DesktopInstallerLauncher : public InstallerLauncher {
public:
    bool launch(const QString& packagePath) override;

    // The program and the arguments launch() starts for the path.
    static QString program();
    static QStringList arguments(const QString& packagePath);
};
