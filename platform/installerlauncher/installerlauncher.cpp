#include "installerlauncher.h"

#include <QFileInfo>
#include <QProcess>

namespace {

InstallerLauncher* g_replacement = nullptr;

} // namespace

InstallerLauncher* InstallerLauncher::instance()
{
    static DesktopInstallerLauncher desktop;
    return g_replacement ? g_replacement : &desktop;
}

void InstallerLauncher::setInstance(InstallerLauncher* launcher)
{
    g_replacement = launcher;
}

QString InstallerLauncher::platformTag()
{
    return QStringLiteral("Q_OS_LINUX");
}

bool InstallerLauncher::isPackageName(const QString& fileName)
{
    // A Debian package, which the desktop hands to its package installer.
    static const QString suffix = QStringLiteral(".deb");
    return fileName.size() > suffix.size() && fileName.endsWith(suffix);
}

QString DesktopInstallerLauncher::program()
{
    return QStringLiteral("xdg-open");
}

QStringList DesktopInstallerLauncher::arguments(const QString& packagePath)
{
    // An absolute path can never be taken for an option of the handler.
    return {QFileInfo(packagePath).absoluteFilePath()};
}

bool DesktopInstallerLauncher::launch(const QString& packagePath)
{
    return QProcess::startDetached(program(), arguments(packagePath));
}
