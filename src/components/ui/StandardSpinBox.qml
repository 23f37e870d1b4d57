import QtQuick 2.15
import QtQuick.Controls 1.4 as C1
import QtQuick.Controls.Styles 1.4 as S1

// The number field of the scale settings: 0.5 to 2.5 in steps of 0.1.
C1.SpinBox {
    id: spinBox

    readonly property QtObject colours: window.currentStyle.spinBox

    decimals: 2
    minimumValue: 0.5
    maximumValue: 2.5
    value: 1.0
    stepSize: 0.1
    horizontalAlignment: Qt.AlignHCenter
    font.family: fontRegular.name
    font.pixelSize: Math.round(14 * window.appScale)

    style: S1.SpinBoxStyle {
        textColor: control.enabled ? spinBox.colours.textColor : spinBox.colours.textDisabledColor
        selectionColor: window.currentStyle.general.linkColor
        selectedTextColor: "#FFFFFF"
        horizontalAlignment: Qt.AlignHCenter
        padding.left: Math.round(24 * window.appScale)
        padding.right: Math.round(24 * window.appScale)
        padding.top: 0
        padding.bottom: 0

        background: Rectangle {
            implicitWidth: Math.round(100 * window.appScale)
            implicitHeight: Math.round(24 * window.appScale)
            color: spinBox.colours.backgroundColor
            border.width: 1
            border.color: spinBox.colours.borderColor
        }

        incrementControl: Item {
            implicitWidth: Math.round(24 * window.appScale)
            implicitHeight: Math.round(12 * window.appScale)

            FontImage {
                anchors.centerIn: parent
                image: "dropIndicatorIcon"
                rotation: 180
                size: Math.round(8 * window.appScale)
                color: control.enabled ? spinBox.colours.iconColor : spinBox.colours.iconDisabledColor
            }
        }

        decrementControl: Item {
            implicitWidth: Math.round(24 * window.appScale)
            implicitHeight: Math.round(12 * window.appScale)

            FontImage {
                anchors.centerIn: parent
                image: "dropIndicatorIcon"
                size: Math.round(8 * window.appScale)
                color: control.enabled ? spinBox.colours.iconColor : spinBox.colours.iconDisabledColor
            }
        }
    }
}
