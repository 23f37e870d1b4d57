import QtQuick 2.15
import QtQuick.Controls 1.4 as C1

// The split view of the main column; its handle can be taken away.
C1.SplitView {
    id: splitView

    property bool handleVisible: true

    handleDelegate: Item {
        readonly property int thickness: splitView.handleVisible ? Math.round(10 * window.appScale) : 0

        width: splitView.orientation === Qt.Horizontal ? thickness : splitView.width
        height: splitView.orientation === Qt.Horizontal ? splitView.height : thickness
        visible: splitView.handleVisible

        Image {
            anchors.centerIn: parent
            rotation: splitView.orientation === Qt.Horizontal ? 90 : 0
            source: "qrc:///images/ui/splitHandler.png"
        }
    }
}
