/*
 * Keeps one token for the whole process behind a mutex, so that set() and value() may be called
 * from different threads.
 */
#include "bearertoken.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& tokenMutex()
{
    static QMutex mutex;
    return mutex;
}

QByteArray& tokenStorage()
{
    static QByteArray token;
    return token;
}

} // namespace

void bearerToken::set(const QByteArray& token)
{
    QMutexLocker lock(&tokenMutex());
    tokenStorage() = token;
}

QByteArray bearerToken::value()
{
    QMutexLocker lock(&tokenMutex());
    return tokenStorage();
}
