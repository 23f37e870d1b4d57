import QtQuick 2.15

// Placeholder page until its view lands.
Item {
    objectName: "mainProfileTab"
}
