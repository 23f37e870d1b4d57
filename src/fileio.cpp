/*
 * Reads and writes the file named by the source property, opening it anew on each call so that
 * neither a handle nor the content is kept in between.
 */
#include "fileio.h"

#include <QFile>

FileIO::FileIO(QObject* parent) : QObject(parent) {}

void FileIO::setSource(const QString& source)
{
    // Setting the same path again emits nothing, so bindings on source are not re-evaluated
    // needlessly.
    if (m_source == source)
        return;
    m_source = source;
    emit sourceChanged(m_source);
}

QString FileIO::read()
{
    if (m_source.isEmpty()) {
        emit error(QStringLiteral("source is empty"));
        return QString();
    }
    QFile file(m_source);
    if (!file.open(QIODevice::ReadOnly)) {
        emit error(tr("Unable to open the file"));
        return QString();
    }
    QByteArray data = file.readAll();
    const int nul = data.indexOf('\0');
    if (nul >= 0)
        data.truncate(nul);
    return QString::fromUtf8(data);
}

bool FileIO::write(const QString& data)
{
    if (m_source.isEmpty())
        return false;
    QFile file(m_source);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(data.toUtf8());
    return true;
}
