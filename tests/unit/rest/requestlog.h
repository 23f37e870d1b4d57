#pragma once

// The requests the REST client sends, as its own log line names them
// ("<kind> <method> <path>"), for tests that check what went out and in
// which order.

#include <QStringList>
#include <QtGlobal>

namespace requestLog {

inline QStringList sent;
inline QtMessageHandler previous = nullptr;

inline void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && qstrcmp(context.category, "network") == 0 &&
        message.startsWith(QLatin1String("Request type:")))
        sent.append(message.mid(14));
    if (previous)
        previous(type, context, message);
}

inline void install()
{
    previous = qInstallMessageHandler(record);
}

inline void uninstall()
{
    qInstallMessageHandler(previous);
}

} // namespace requestLog
