import QtQuick 2.15

// A folding panel with a title bar: a click on the bar opens or closes it; OK
// (shown only while something was changed) confirms, the cross removes.
Rectangle {
    id: accordion

    property string title: ""
    property Component content
    property int contentHeight: 0
    property bool expanded: false
    property bool modified: false
    readonly property alias contentItem: loader.item
    readonly property QtObject colours: window.currentStyle.automationAccordion
    readonly property int headerHeight: Math.round(34 * window.appScale)

    signal removeClicked()
    signal editClicked()

    height: expanded ? contentHeight + headerHeight : headerHeight
    clip: true
    color: colours.backgroundColor
    border.width: 1
    border.color: colours.borderColor

    Behavior on height {
        NumberAnimation { duration: 140 }
    }

    Item {
        id: header
        objectName: "accordionHeader"
        width: parent.width
        height: accordion.headerHeight

        MouseArea {
            objectName: "headerArea"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: accordion.expanded = !accordion.expanded
        }
        FontImage {
            id: arrow
            x: Math.round(8 * window.appScale)
            anchors.verticalCenter: parent.verticalCenter
            image: "dropIndicatorIcon"
            size: Math.round(16 * window.appScale)
            rotation: accordion.expanded ? 180 : 0
            color: accordion.colours.textColor
        }
        Text {
            objectName: "title"
            anchors.left: arrow.right
            anchors.leftMargin: Math.round(8 * window.appScale)
            anchors.right: okButton.left
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: accordion.title
            font.family: fontRegular.name
            font.pixelSize: Math.round(14 * window.appFontScale)
            color: accordion.colours.textColor
        }
        ToolButton {
            id: okButton
            objectName: "okButton"
            anchors.right: removeButton.left
            anchors.verticalCenter: parent.verticalCenter
            width: Math.round(30 * window.appScale)
            height: width
            visible: accordion.modified
            icon: "okIcon2"
            tip: qsTr("Save")
            iconNormalColor: accordion.colours.textColor
            onClicked: {
                accordion.modified = false;
                accordion.editClicked();
            }
        }
        ToolButton {
            id: removeButton
            objectName: "removeButton"
            anchors.right: parent.right
            anchors.rightMargin: Math.round(4 * window.appScale)
            anchors.verticalCenter: parent.verticalCenter
            width: Math.round(30 * window.appScale)
            height: width
            icon: "removeIcon2"
            tip: qsTr("Remove")
            iconNormalColor: accordion.colours.textColor
            onClicked: accordion.removeClicked()
        }
    }

    Loader {
        id: loader
        objectName: "accordionContent"
        y: accordion.headerHeight
        width: parent.width
        height: accordion.contentHeight
        sourceComponent: accordion.content
    }
}
