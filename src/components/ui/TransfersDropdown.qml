import QtQuick 2.15

// The transfer button beside a contact: it opens the contact's numbers, each
// with both kinds of transfer of the current call.
TipArea {
    id: dropdown

    property int currentIndex: -1
    property bool isAdditional: false
    property bool expanded: false
    property bool leftBorderLineVisible: false
    property string image: "transferIcon"
    property int imageSize: Math.round(16 * window.appScale)
    property var model
    property int itemsCount: !model ? 0 : model.count !== undefined ? model.count : model.length !== undefined ? model.length : 0
    property var view: null
    readonly property QtObject colours: window.currentStyle.transferAccordions

    function hide() {
        if (panel.item)
            panel.item.closeAccordions();
        expanded = false;
    }

    function containsPoint(px, py) {
        if (px >= 0 && py >= 0 && px <= width && py <= height)
            return true;
        if (!panel.visible || !panel.item)
            return false;
        var inX = px <= width && px >= width - panel.width;
        var inY = panel.item.flip ? (py < 0 && py >= -panel.height) : (py > height && py <= height + panel.height);
        return inX && inY;
    }

    function computeFlip() {
        if (!view || !panel.item)
            return;
        var top = dropdown.mapToItem(view, 0, 0).y;
        panel.item.flip = top + Math.round(30 * window.appScale) + panel.item.expandedHeight > view.height;
    }

    width: Math.round(30 * window.appScale)
    height: Math.round(30 * window.appScale)
    text: qsTr("Make a transfer")
    cursorShape: Qt.PointingHandCursor
    z: expanded ? 10 : 0

    onClicked: {
        if (expanded) {
            hide();
            return;
        }
        expanded = true;
        if (panel.item && panel.item.count > 0)
            panel.item.expandedIndex = 0;
    }

    onExpandedChanged: {
        if (expanded)
            window.currentItem = dropdown;
    }

    Rectangle {
        width: 1
        height: parent.height
        visible: dropdown.leftBorderLineVisible
        color: window.currentStyle.menuSeparator.lineColor
    }

    FontImage {
        anchors.centerIn: parent
        image: dropdown.image
        size: dropdown.imageSize
        color: dropdown.pressed || dropdown.expanded ? window.currentStyle.callTab.iconPressedColor
                                                     : dropdown.containsMouse ? window.currentStyle.callTab.iconHoveredColor
                                                                              : window.currentStyle.callTab.iconReleasedColor
    }

    // Made when first opened, as every row of the contact list has one and few
    // are ever opened; kept then, as its own buttons close it.
    Loader {
        id: panel
        // the panel's own "dropdown" hides this one's id inside the component
        readonly property Item host: dropdown
        active: dropdown.expanded || item !== null
        visible: dropdown.expanded
        x: dropdown.width - width
        y: item && item.flip ? -height + 1 : dropdown.height - 1
        onLoaded: dropdown.computeFlip()
        onVisibleChanged: {
            if (visible)
                dropdown.computeFlip();
        }

        sourceComponent: TransferAccordions {
            objectName: "transferAccordions"
            model: panel.host.model
            dropdown: panel.host
        }
    }
}
