import QtQuick 2.15

// Placeholder for the reconnect bar until the sign-in views land.
Item {
    implicitHeight: Math.round(30 * window.appScale)
}
