#pragma once

#include <QByteArray>

// The OAuth 2 access token, shared between the REST client on the GUI thread
// and the QML engine's network managers on their loader threads.
class bearerToken {
public:
    static void set(const QByteArray& token);
    // A copy of the current token; empty before sign-in.
    static QByteArray value();
};
