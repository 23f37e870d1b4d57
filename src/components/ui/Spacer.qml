import QtQuick 2.15
import QtQuick.Layouts 1.15

// Takes the free width and height of a layout.
Item {
    Layout.fillWidth: true
    Layout.fillHeight: true
}
