import QtQuick 2.15

// The day header row of the record lists, with the toggle that folds the day.
Item {
    id: dayHeader

    property string name: ""
    property bool collapsed: false
    property color textColor: window.currentStyle.general.textColor1

    signal toggled()

    Text {
        objectName: "dayName"
        anchors.left: parent.left
        anchors.leftMargin: Math.round(4 * window.appScale)
        anchors.right: toggle.left
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        text: dayHeader.name
        font.family: fontRegular.name
        font.pixelSize: Math.round(12 * window.appFontScale)
        color: dayHeader.textColor
    }

    ToolButton {
        id: toggle
        objectName: "collapseButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        icon: "dropIndicatorIcon"
        iconRotation: dayHeader.collapsed ? 0 : 180
        iconNormalColor: window.currentStyle.listButton.iconReleasedColor
        iconHoveredColor: window.currentStyle.listButton.iconHoveredColor
        iconPressedColor: window.currentStyle.listButton.iconPressedColor
        onClicked: dayHeader.toggled()
    }
}
